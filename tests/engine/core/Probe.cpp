/*
 * Records what test components see as text lines in one shared log and runs the test's own action
 * inside each hook. The log, its frame origin and a label waiting for the next probe live in
 * function-local statics, so they carry over from one test to the next until they are reset.
 */
#include "tests/engine/core/Probe.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

#include <utility>

namespace veltra::test {
namespace {

struct LogState {
    std::vector<std::string> lines;
    long long origin = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string& PendingLabel() {
    static std::string label;
    return label;
}

} // namespace

void HookLog::Clear() {
    State().lines.clear();
    State().origin = engine::Time::FrameCount();
}

void HookLog::Add(std::string_view who, std::string_view what) {
    State().lines.push_back(fmt::format("{} {}.{}", Frame(), who, what));
}

const std::vector<std::string>& HookLog::Lines() {
    return State().lines;
}

long long HookLog::Frame() {
    return engine::Time::FrameCount() - State().origin;
}

std::vector<std::string> HookLog::LinesOfFrame(long long frame) {
    // The space closes the number, so asking for frame 1 does not match lines of frame 12.
    const std::string prefix = std::to_string(frame) + " ";
    std::vector<std::string> result;
    for (const std::string& line : State().lines) {
        if (line.starts_with(prefix)) {
            result.push_back(line);
        }
    }
    return result;
}

// Takes the label and empties the slot in one step, so a later probe built without a label gets
// none.
Probe::Probe() : label(std::exchange(PendingLabel(), {})) {
}

std::string Probe::Who() const {
    const std::string& objectName = GetSceneObject().GetName();
    return label.empty() ? objectName : objectName + ":" + label;
}

void Probe::Record(std::string_view what) const {
    HookLog::Add(Who(), what);
}

void Probe::Run(std::string_view hook, const std::function<void(Probe&)>& action) {
    // The line goes in before the action, so marks the action makes follow their hook.
    if (recordHooks) {
        Record(hook);
    }
    if (action) {
        action(*this);
    }
}

void RegisterProbe() {
    engine::TypeBuilder<Probe>("CoreTestProbe")
        .Base<engine::Component>()
        .Field("label", &Probe::label)
        .Operation("Ping", &Probe::Ping);
}

void SetNextProbeLabel(std::string label) {
    PendingLabel() = std::move(label);
}

} // namespace veltra::test
