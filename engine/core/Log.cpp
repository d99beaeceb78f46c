/*
 * Stores each log line in memory with its frame number and, while echo is on, also prints it to
 * stderr. Captured lines accumulate until ClearCapture.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    std::function<long long()> frameSource;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    // Lines written before a frame source is set carry frame 0.
    const long long frame = state.frameSource ? state.frameSource() : 0;
    state.lines.push_back(LogLine{frame, level, std::string(text)});
    if (state.echo) {
        // The length is passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}

void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}

void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// Refers to the live list: a later Write may reallocate it, so iterators and element references do
// not survive further logging.
const std::vector<LogLine>& Captured() {
    return State().lines;
}

void ClearCapture() {
    State().lines.clear();
}

void SetEcho(bool echo) {
    State().echo = echo;
}

void SetFrameSource(std::function<long long()> source) {
    State().frameSource = std::move(source);
}

} // namespace engine::Log
