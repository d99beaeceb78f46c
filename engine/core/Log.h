#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    long long frame = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The debug log. Every line goes to standard error and to an in-memory capture
/// that tests and the dump read.
namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

/// Lines written since start-up or since the last ClearCapture().
const std::vector<LogLine>& Captured();
void ClearCapture();
/// Whether lines are echoed to standard error (on by default).
void SetEcho(bool echo);
/// The frame number stamped on each line; the engine loop supplies it.
void SetFrameSource(std::function<long long()> source);
const char* LevelName(LogLevel level);
} // namespace Log

} // namespace engine
