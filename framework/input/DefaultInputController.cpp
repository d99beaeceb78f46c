/*
 * Answers queries for named actions by translating them and asking the engine's input. An action
 * name is looked up in the mapping asset, giving an axis name or a key code, and that result is
 * read from the engine in the same call. Nothing is cached between queries but the key buffer, so
 * a changed mapping takes effect on the next query.
 */
#include "framework/input/DefaultInputController.h"

#include "engine/data/Reflection.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "framework/input/DefaultInputMapping.h"

#include <string>

namespace VeltraFPSRuntime {
namespace {

/// The action name as a dictionary key. Several action names are longer than a string holds inline,
/// and input is read many times a frame: one buffer keeps the lookups from allocating.
const std::string& LookupKey(std::string_view action) {
    // The returned reference shows the latest action only: a second call on the same thread
    // overwrites it, so use it before calling again. Being thread_local, the buffer is not shared
    // between threads.
    static thread_local std::string key;
    key.assign(action);
    return key;
}

// Null stands for no mapping, no axis dictionary or an unmapped action alike, so callers need a
// single test.
const std::string* MappedAxis(const DefaultInputMapping* mapping, std::string_view action) {
    if (mapping == nullptr || mapping->GetAxes() == nullptr) {
        return nullptr;
    }
    return mapping->GetAxes()->Find(LookupKey(action));
}

const engine::KeyCode* MappedKey(const DefaultInputMapping* mapping, std::string_view action) {
    if (mapping == nullptr || mapping->GetButtons() == nullptr) {
        return nullptr;
    }
    return mapping->GetButtons()->Find(LookupKey(action));
}

} // namespace

void DefaultInputController::Register() {
    engine::TypeBuilder<DefaultInputController>("DefaultInputController")
        .Base<InputController>()
        .Field("inputMapping", &DefaultInputController::inputMapping)
        .Field("lockCursorOnStart", &DefaultInputController::lockCursorOnStart);
}

// With the default mapping, "Camera Horizontal" becomes the engine axis "Mouse X".
float DefaultInputController::GetAxis(std::string_view axisName) {
    const std::string* axis = MappedAxis(inputMapping.Get(), axisName);
    return axis != nullptr ? engine::Input::GetAxis(*axis) : 0.0f;
}

float DefaultInputController::GetAxisRaw(std::string_view axisName) {
    const std::string* axis = MappedAxis(inputMapping.Get(), axisName);
    return axis != nullptr ? engine::Input::GetAxisRaw(*axis) : 0.0f;
}

// The mapping holds one key code per action, so a button query reads just that key.
bool DefaultInputController::GetButtonDown(std::string_view buttonName) {
    const engine::KeyCode* key = MappedKey(inputMapping.Get(), buttonName);
    return key != nullptr && engine::Input::GetKeyDown(*key);
}

bool DefaultInputController::GetButton(std::string_view buttonName) {
    const engine::KeyCode* key = MappedKey(inputMapping.Get(), buttonName);
    return key != nullptr && engine::Input::GetKey(*key);
}

bool DefaultInputController::GetButtonUp(std::string_view buttonName) {
    const engine::KeyCode* key = MappedKey(inputMapping.Get(), buttonName);
    return key != nullptr && engine::Input::GetKeyUp(*key);
}

void DefaultInputController::OnStart() {
    if (lockCursorOnStart) {
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
    }
}

} // namespace VeltraFPSRuntime
