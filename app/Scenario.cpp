/*
 * Plays a JSON list of steps against the running game, each at its frame number. Load checks and
 * sorts the steps; Apply, called once per frame with rising numbers before the frame runs,
 * executes the due ones through Run and then lets Aim turn the player towards a target by moving a
 * scripted finger. The position in the list and the aim state live in the Scenario, so one object
 * plays its script once. Run relies on the step shape that CheckStep has established, and problems
 * met while playing are logged without ending the scenario.
 */
#include "app/Scenario.h"

#include "app/Dump.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"
#include "engine/data/Json.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/character/CameraControl.h"
#include "framework/character/FPCController.h"

#include <algorithm>
#include <fmt/format.h>

#include <array>
#include <cmath>

namespace veltra {
namespace {

// A step must hold exactly one of these keys. A new action needs a name here, a check in CheckStep
// and a branch in Run.
constexpr const char* kActions[] = {"key", "axis", "touch", "click", "call", "snapshot", "aim"};

/// The look finger: a finger number scripts are unlikely to use, pressed on the right half of the
/// screen clear of the in-level buttons, and put down afresh before it wanders into them.
constexpr int kAimFinger = 9;
// Shares of the screen width and height: at 1280 by 720 the finger starts at x 704, y 561.6.
constexpr float kAimHomeX = 0.55f;
constexpr float kAimHomeY = 0.78f;
// In pixels. The finger moves at most one pixel per axis and frame, so a full diagonal swipe
// passes this distance after 85 frames.
constexpr float kAimWander = 120.0f;
/// Share of the remaining angle turned per frame: the look may answer a frame late, and a full
/// correction would then overshoot.
constexpr float kAimGain = 0.5f;

float WrapDegrees(float degrees) {
    // Gives the equivalent angle from -180 to 180, so a turn takes the short way round: from 350
    // to 10 the difference of -340 becomes 20.
    return std::remainder(degrees, 360.0f);
}

// Returns the first problem of a step, or nothing. Whether a key name or an object path exists is
// not tested until Run, when the scene is there.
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
        return "needs exactly one action: key, axis, touch, click, call, snapshot or aim";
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
        const engine::Value* on = touch->Find("on");
        // Either a pair of numbers or an element's path places the touch; Run prefers "on" if both
        // are given.
        const bool placed = (x != nullptr && x->IsNumber() && y != nullptr && y->IsNumber()) ||
                            (on != nullptr && on->IsString());
        if (finger == nullptr || !finger->IsInt() || phase == nullptr || !phase->IsString() ||
            !engine::TouchPhaseFromName(phase->AsString()) || !placed) {
            return "a touch step needs \"finger\", \"phase\" (began, moved, stationary, ended or cancelled), "
                   "and \"x\" and \"y\" or \"on\" (the path of an interface element to touch at its centre)";
        }
    }
    if (const engine::Value* name = step.Find("snapshot"); name != nullptr && !name->IsString()) {
        return "a snapshot step needs a name";
    }
    if (const engine::Value* only = step.Find("only")) {
        const bool paths =
            only->IsArray() && std::all_of(only->AsArray().begin(), only->AsArray().end(),
                                           [](const engine::Value& path) { return path.IsString(); });
        // Run reads "only" just for snapshots, so on another action it would be ignored without a
        // word.
        if (step.Find("snapshot") == nullptr || !paths) {
            return "\"only\" belongs to a snapshot step and lists object paths";
        }
    }
    if (const engine::Value* aim = step.Find("aim"); aim != nullptr && !aim->IsString()) {
        return "an aim step needs the object path to aim at (empty to stop aiming)";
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
        // Counts faulty steps as well, from 0, so the number in a message is the step's place in
        // the file.
        ++index;
    }
    if (!problems.empty()) {
        return engine::Result<Scenario>::Failure(std::move(problems));
    }
    // Apply and LastFrame need frame order; the stable sort keeps steps of the same frame in the
    // order of the script.
    std::stable_sort(scenario.steps.begin(), scenario.steps.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return scenario;
}

long long Scenario::LastFrame() const {
    return steps.empty() ? -1 : steps.back().frame;
}

void Scenario::Apply(long long frame) {
    // With steps at 0, 5, 5 and 9, the call for frame 5 runs both steps of 5 and leaves 9. Testing
    // for "at most" rather than "equal" lets steps of a skipped frame run late instead of blocking
    // the list.
    while (next < steps.size() && steps[next].frame <= frame) {
        Run(steps[next]);
        ++next;
    }
    // Follows the steps, so an aim step takes effect in its own frame.
    Aim(frame);
}

void Scenario::LiftAimFinger() {
    // Keeps a touch that never began from being ended. The end is sent at the last position, so
    // the finger does not jump.
    if (aimFingerDown) {
        aimFingerDown = false;
        (void)engine::Input::ScriptTouch(kAimFinger, engine::TouchPhase::Ended, aimFingerAt);
    }
}

// Makes one correction per frame. The finger is pressed in one frame and moved from the next on;
// the exits that stop or suspend aiming also lift it, so no touch is left hanging.
void Scenario::Aim(long long frame) {
    if (aimPath.empty()) {
        LiftAimFinger();
        return;
    }
    // Looked up afresh each frame, since the target may have gone since the last one.
    const engine::SceneObject* target = engine::FindByPath(aimPath);
    if (target == nullptr) {
        engine::Log::Info(fmt::format("scenario frame {}: '{}' is gone; aiming stops", frame, aimPath));
        aimPath.clear();
        LiftAimFinger();
        return;
    }
    // The player found earlier is kept while it is active; otherwise the search is repeated.
    if (!aimPlayer || !aimPlayer->GetSceneObject().ActiveInHierarchy()) {
        aimPlayer = engine::FindObjectOfType<VeltraFPSRuntime::FPCController>();
    }
    VeltraFPSRuntime::CameraControl* look = aimPlayer ? aimPlayer->GetCameraControl() : nullptr;
    const engine::Transform* camera = look != nullptr ? look->GetInstanceTransform() : nullptr;
    const float deltaTime = engine::Time::DeltaTime();
    // The aim path is kept, so aiming resumes by itself. deltaTime is a divisor below, so zero has
    // to leave here.
    if (camera == nullptr || deltaTime <= 0.0f) {
        // No player to turn yet (a cut-scene), or the game is paused.
        LiftAimFinger();
        return;
    }
    const engine::Vector3 toTarget = target->GetTransform().GetPosition() - camera->GetPosition();
    // Yaw is 0 along +z and 90 along +x; pitch is positive upwards. An offset of (3, 5, 4) gives
    // yaw 36.9 and, over the ground distance hypot(3, 4) = 5, pitch 45.
    const float yaw = std::atan2(toTarget.x, toTarget.z) * engine::kRad2Deg;
    const float pitch = std::atan2(toTarget.y, std::hypot(toTarget.x, toTarget.z)) * engine::kRad2Deg;
    const engine::Vector2 desired = look->GetDesiredVector();
    const engine::Vector2 sensitivity = look->GetSensitivity();
    // The look turns by (finger pixels this frame) x sensitivity x frame time, at most one pixel's worth.
    const engine::Vector2 swipe{
        std::clamp(kAimGain * WrapDegrees(yaw - desired.x) / (sensitivity.x * deltaTime), -1.0f, 1.0f),
        std::clamp(kAimGain * (pitch - desired.y) / (sensitivity.y * deltaTime), -1.0f, 1.0f)};
    const engine::Vector2 home{kAimHomeX * static_cast<float>(engine::Screen::Width()),
                               kAimHomeY * static_cast<float>(engine::Screen::Height())};
    // Lifting takes this frame and pressing the next, so the turn pauses for two frames before it
    // goes on from home.
    if (aimFingerDown && glm::length(aimFingerAt - home) > kAimWander) {
        LiftAimFinger();
        return;
    }
    if (!aimFingerDown) {
        aimFingerAt = home;
        // If the touch is refused the flag stays false, and the press is tried again next frame.
        aimFingerDown =
            static_cast<bool>(engine::Input::ScriptTouch(kAimFinger, engine::TouchPhase::Began, home));
        return;
    }
    aimFingerAt += swipe;
    (void)engine::Input::ScriptTouch(kAimFinger, engine::TouchPhase::Moved, aimFingerAt);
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
    } else if (const engine::Value* aim = action.Find("aim")) {
        // An empty path ends the aiming, and Aim lifts the finger right after the steps. A path
        // that is not found clears the aim too, so an earlier target is not kept.
        aimPath = aim->AsString();
        if (!aimPath.empty() && engine::FindByPath(aimPath) == nullptr) {
            fail(fmt::format("no object '{}' to aim at", aimPath));
            aimPath.clear();
        }
    } else if (const engine::Value* name = action.Find("snapshot")) {
        std::vector<std::string> only;
        if (const engine::Value* paths = action.Find("only")) {
            for (const engine::Value& path : paths->AsArray()) {
                // A missing object is reported but its path is still passed on, as MakeSnapshot
                // skips it. Dropping it could leave the list empty, and an empty list means a
                // snapshot of all live scenes.
                if (engine::FindByPath(path.AsString()) == nullptr) {
                    fail(fmt::format("no object '{}' to take into snapshot '{}'", path.AsString(),
                                     name->AsString()));
                }
                only.push_back(path.AsString());
            }
        }
        // A second snapshot of the same name replaces the first. It shows the state before this
        // frame runs.
        snapshots[name->AsString()] = MakeSnapshot(only);
    } else if (const engine::Value* click = action.Find("click")) {
        if (!engine::EventSystem::ClickByPath(click->AsString())) {
            fail(fmt::format("the click on '{}' was not delivered", click->AsString()));
        }
    } else if (const engine::Value* touch = action.Find("touch")) {
        const auto phase = engine::TouchPhaseFromName(touch->Find("phase")->AsString());
        engine::Vector2 position{0.0f, 0.0f};
        if (const engine::Value* on = touch->Find("on")) {
            const engine::SceneObject* element = engine::FindByPath(on->AsString());
            const engine::RectTransform* rect =
                element != nullptr ? element->GetComponent<engine::RectTransform>() : nullptr;
            if (rect == nullptr) {
                fail(fmt::format("no interface element '{}' to touch", on->AsString()));
                return;
            }
            const std::array<engine::Vector3, 4> corners = rect->GetWorldCorners();
            // Corners 0 and 2 are taken as diagonal opposites, so their midpoint is the centre:
            // (100, 50) and (300, 150) give (200, 100).
            position = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        } else {
            position = {static_cast<float>(touch->Find("x")->AsNumber()),
                        static_cast<float>(touch->Find("y")->AsNumber())};
        }
        const engine::Result<bool> touched =
            engine::Input::ScriptTouch(static_cast<int>(touch->Find("finger")->AsInt()), *phase, position);
        if (!touched) {
            fail(touched.Message());
        }
    }
}

} // namespace veltra
