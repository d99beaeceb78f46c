/*
 * Stores which engine axis or key each action name stands for, in two separate dictionaries, and
 * offers lookups and edits on them. A new mapping starts with a keyboard and mouse layout. Either
 * dictionary may be null: reads and removals then report nothing found, while adding or setting
 * creates it first. The editing methods for axes and for buttons follow the same pattern, so a
 * change to one side usually belongs on the other.
 */
#include "framework/input/DefaultInputMapping.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

namespace VeltraFPSRuntime {

using engine::KeyCode;

// The left strings are the action names callers ask for, and the right side is what the engine is
// asked: "Character Vertical" reads the axis "Vertical", and "Jump" reads the space key. Changing
// a left string breaks every query that still uses the old name.
DefaultInputMapping::DefaultInputMapping()
    : axes(std::make_unique<AxisDictionary>(AxisDictionary{
          {"Character Horizontal", "Horizontal"},
          {"Character Vertical", "Vertical"},
          {"Camera Horizontal", "Mouse X"},
          {"Camera Vertical", "Mouse Y"},
          {"Mouse ScrollWheel", "Mouse ScrollWheel"},
      })),
      buttons(std::make_unique<ButtonDictionary>(ButtonDictionary{
          {"Sprint", KeyCode::LeftShift},
          {"Light Walk", KeyCode::LeftAlt},
          {"Jump", KeyCode::Space},
          {"Crouch", KeyCode::LeftControl},
          {"Fire", KeyCode::Mouse0},
          {"Zoom", KeyCode::Mouse1},
          {"Change Fire Mode", KeyCode::V},
          {"Reload", KeyCode::R},
          {"Grab", KeyCode::F},
          {"Drop", KeyCode::G},
          {"Left Tilt", KeyCode::Q},
          {"Right Tilt", KeyCode::E},
      })) {
}

void DefaultInputMapping::Register() {
    engine::TypeBuilder<DefaultInputMapping>("DefaultInputMapping")
        .Base<ScriptableMapping>()
        .Field("axes", &DefaultInputMapping::axes)
        .Field("buttons", &DefaultInputMapping::buttons);
}

// Refuses a duplicate instead of remapping it: adding "Camera Vertical" to the default mapping
// logs a warning and returns false. Use SetAxis to assign without that check.
bool DefaultInputMapping::AddAxis(const std::string& key, const std::string& value) {
    if (!axes) {
        axes = std::make_unique<AxisDictionary>();
    }
    if (!axes->Add(key, value)) {
        engine::Log::Warning(
            fmt::format("DefaultInputMapping '{}': the axis action '{}' is already mapped", GetName(), key));
        return false;
    }
    return true;
}

bool DefaultInputMapping::RemoveAxis(const std::string& key) {
    return axes && axes->Remove(key);
}

bool DefaultInputMapping::ContainAxis(const std::string& key) const {
    return axes && axes->ContainsKey(key);
}

// For callers that expect the action to exist: a miss is logged as an error, and without a
// dictionary the result is an empty string. TryGetAxis does the same lookup without logging.
std::string DefaultInputMapping::GetAxis(const std::string& key) const {
    std::string value;
    if (!TryGetAxis(key, value)) {
        engine::Log::Error(
            fmt::format("DefaultInputMapping '{}': the axis action '{}' is not mapped", GetName(), key));
    }
    return value;
}

// The result has to be tested before `value` is used, because without a dictionary `value` is left
// untouched.
bool DefaultInputMapping::TryGetAxis(const std::string& key, std::string& value) const {
    return axes && axes->TryGetValue(key, value);
}

void DefaultInputMapping::SetAxis(const std::string& key, const std::string& value) {
    if (!axes) {
        axes = std::make_unique<AxisDictionary>();
    }
    axes->Set(key, value);
}

// Only the action name has to be unique; nothing here checks whether another action already uses
// the same key code.
bool DefaultInputMapping::AddButtons(const std::string& key, KeyCode code) {
    if (!buttons) {
        buttons = std::make_unique<ButtonDictionary>();
    }
    if (!buttons->Add(key, code)) {
        engine::Log::Warning(fmt::format("DefaultInputMapping '{}': the button action '{}' is already mapped",
                                         GetName(), key));
        return false;
    }
    return true;
}

bool DefaultInputMapping::RemoveButton(const std::string& key) {
    return buttons && buttons->Remove(key);
}

bool DefaultInputMapping::ContainButton(const std::string& key) const {
    return buttons && buttons->ContainsKey(key);
}

// Starts from KeyCode::None, which is what the caller gets, along with a logged error, when there
// is no button dictionary.
KeyCode DefaultInputMapping::GetButton(const std::string& key) const {
    KeyCode code = KeyCode::None;
    if (!TryGetButton(key, code)) {
        engine::Log::Error(
            fmt::format("DefaultInputMapping '{}': the button action '{}' is not mapped", GetName(), key));
    }
    return code;
}

bool DefaultInputMapping::TryGetButton(const std::string& key, KeyCode& code) const {
    return buttons && buttons->TryGetValue(key, code);
}

// Reports neither a duplicate nor a result, unlike AddButtons.
void DefaultInputMapping::SetButton(const std::string& key, KeyCode code) {
    if (!buttons) {
        buttons = std::make_unique<ButtonDictionary>();
    }
    buttons->Set(key, code);
}

int DefaultInputMapping::GetMappingLength() const {
    if (axes) {
        return axes->Count();
    }
    return buttons ? buttons->Count() : 0;
}

} // namespace VeltraFPSRuntime
