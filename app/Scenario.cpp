#include "app/Scenario.h"

#include "app/Dump.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/data/EventList.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <fmt/format.h>

namespace veltra {
namespace {

constexpr const char* kActions[] = {"key", "axis", "touch", "click", "call", "snapshot"};

std::optional<std::string> CheckStep(const engine::Value& step) {
    const engine::Value* frame = step.Find("frame");
    if (frame == nullptr || !frame->IsInt() || frame->AsInt() < 0) {
        return "needs \"frame\", a whole number 0 or more";
    }
    int actions = 0;
    for (const char* action : kActions) {
        actions += step.Find(action) != nullptr ? 1 : 0;
    }
    if (actions != 1) {
        return "needs exactly one action: key, axis, touch, click, call or snapshot";
    }
    if (const engine::Value* key = step.Find("key")) {
        const engine::Value* down = step.Find("down");
        if (!(key->IsString() || key->IsInt()) || down == nullptr || !down->IsBool()) {
            return "a key step needs \"key\" (a name or number) and \"down\" (true or false)";
        }
    }
    if (const engine::Value* axis = step.Find("axis")) {
        const engine::Value* value = step.Find("value");
        if (!axis->IsString() || value == nullptr || !value->IsNumber()) {
            return "an axis step needs \"axis\" (a name) and \"value\" (a number)";
        }
    }
    if (const engine::Value* call = step.Find("call")) {
        const engine::Value* object = call->Find("object");
        const engine::Value* operation = call->Find("operation");
        if (object == nullptr || !object->IsString() || operation == nullptr || !operation->IsString()) {
            return "a call step needs \"object\" (a path) and \"operation\" (a name)";
        }
    }
    if (const engine::Value* click = step.Find("click"); click != nullptr && !click->IsString()) {
        return "a click step needs the object path of an interface element";
    }
    if (const engine::Value* touch = step.Find("touch")) {
        const engine::Value* finger = touch->Find("finger");
        const engine::Value* phase = touch->Find("phase");
        const engine::Value* x = touch->Find("x");
        const engine::Value* y = touch->Find("y");
        if (finger == nullptr || !finger->IsInt() || phase == nullptr || !phase->IsString() ||
            !engine::TouchPhaseFromName(phase->AsString()) || x == nullptr || !x->IsNumber() ||
            y == nullptr || !y->IsNumber()) {
            return "a touch step needs \"finger\", \"phase\" (began, moved, stationary, ended or cancelled), "
                   "\"x\" and \"y\"";
        }
    }
    if (const engine::Value* name = step.Find("snapshot"); name != nullptr && !name->IsString()) {
        return "a snapshot step needs a name";
    }
    return std::nullopt;
}

} // namespace

engine::Result<Scenario> Scenario::Load(const std::filesystem::path& file) {
    const std::string shown = file.string();
    engine::Result<engine::Value> document = engine::ReadJsonFile(file, shown);
    if (!document) {
        return engine::Result<Scenario>::Failure(document.Problems());
    }
    const engine::Value* steps = document->Find("steps");
    if (steps == nullptr || !steps->IsArray()) {
        return engine::Result<Scenario>::Failure(
            fmt::format("{}: expected an object with a list \"steps\"", shown));
    }
    Scenario scenario;
    std::vector<std::string> problems;
    int index = 0;
    for (const engine::Value& step : steps->AsArray()) {
        if (auto problem = CheckStep(step)) {
            problems.push_back(fmt::format("{}: step {}: {}", shown, index, *problem));
        } else {
            scenario.steps.push_back({step.Find("frame")->AsInt(), step});
        }
        ++index;
    }
    if (!problems.empty()) {
        return engine::Result<Scenario>::Failure(std::move(problems));
    }
    std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return scenario;
}

long long Scenario::LastFrame() const {
    return steps.empty() ? -1 : steps.back().frame;
}

void Scenario::Apply(long long frame) {
    while (next < steps.size() && steps[next].frame <= frame) {
        Run(steps[next]);
        ++next;
    }
}

void Scenario::Run(const Step& step) {
    const engine::Value& action = step.action;
    auto fail = [&](const std::string& problem) {
        engine::Log::Error(fmt::format("scenario frame {}: {}", step.frame, problem));
    };
    if (const engine::Value* key = action.Find("key")) {
        const std::string name = key->IsString() ? key->AsString() : std::to_string(key->AsInt());
        const auto code = engine::KeyCodeFromName(name);
        if (!code) {
            fail(fmt::format("no key '{}'", name));
            return;
        }
        engine::Input::SetKeyState(*code, action.Find("down")->AsBool());
    } else if (const engine::Value* axis = action.Find("axis")) {
        engine::Input::SetAxisState(axis->AsString(), static_cast<float>(action.Find("value")->AsNumber()));
    } else if (const engine::Value* call = action.Find("call")) {
        const std::string& path = call->Find("object")->AsString();
        engine::SceneObject* object = engine::FindByPath(path);
        if (object == nullptr) {
            fail(fmt::format("no object '{}'", path));
            return;
        }
        const engine::Value* argument = call->Find("argument");
        if (!engine::CallOperation(*object, call->Find("operation")->AsString(),
                                   argument != nullptr ? *argument : engine::Value())) {
            fail(fmt::format("'{}' has no operation '{}'", path, call->Find("operation")->AsString()));
        }
    } else if (const engine::Value* name = action.Find("snapshot")) {
        snapshots[name->AsString()] = MakeSnapshot();
    } else if (const engine::Value* click = action.Find("click")) {
        if (!engine::EventSystem::ClickByPath(click->AsString())) {
            fail(fmt::format("the click on '{}' was not delivered", click->AsString()));
        }
    } else if (const engine::Value* touch = action.Find("touch")) {
        const auto phase = engine::TouchPhaseFromName(touch->Find("phase")->AsString());
        const engine::Vector2 position{static_cast<float>(touch->Find("x")->AsNumber()),
                                       static_cast<float>(touch->Find("y")->AsNumber())};
        const engine::Result<bool> touched =
            engine::Input::ScriptTouch(static_cast<int>(touch->Find("finger")->AsInt()), *phase, position);
        if (!touched) {
            fail(touched.Message());
        }
    }
}

} // namespace veltra
