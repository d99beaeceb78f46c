#pragma once

#include "engine/input/KeyCode.h"
#include "framework/core/DictionaryStringToString.h"
#include "framework/core/ScriptableMapping.h"
#include "framework/input/detail/DictionaryStringToKeyCode.h"

#include <memory>
#include <string>
#include <string_view>

namespace VeltraFPSRuntime {

/// The keyboard mapping of DefaultInputController: action names to axis names of the input package and
/// to key codes. A new mapping holds the standard table ("Character Horizontal" -> "Horizontal", "Sprint"
/// -> Left Shift, "Fire" -> left mouse button, ...). Either dictionary may be absent (null in data).
class DefaultInputMapping final : public ScriptableMapping {
public:
    using AxisDictionary = Serialization::Collections::DictionaryStringToString;
    using ButtonDictionary = Serialization::Collections::DictionaryStringToKeyCode;

    DefaultInputMapping();

    static void Register();

    /// Adds an axis entry; a key already mapped is refused with a warning (false).
    bool AddAxis(const std::string& key, const std::string& value);
    /// True if the entry was there.
    bool RemoveAxis(const std::string& key);
    bool ContainAxis(const std::string& key) const;
    /// The mapped axis name; empty, with an error, when the key is not mapped.
    std::string GetAxis(const std::string& key) const;
    bool TryGetAxis(const std::string& key, std::string& value) const;
    /// Adds or replaces.
    void SetAxis(const std::string& key, const std::string& value);

    /// Null when the mapping has no axis dictionary.
    AxisDictionary* GetAxes() const { return axes.get(); }

    void SetAxes(std::unique_ptr<AxisDictionary> dictionary) { axes = std::move(dictionary); }

    bool AddButtons(const std::string& key, engine::KeyCode code);
    bool RemoveButton(const std::string& key);
    bool ContainButton(const std::string& key) const;
    /// The mapped key; KeyCode::None, with an error, when the key is not mapped.
    engine::KeyCode GetButton(const std::string& key) const;
    bool TryGetButton(const std::string& key, engine::KeyCode& code) const;
    void SetButton(const std::string& key, engine::KeyCode code);

    ButtonDictionary* GetButtons() const { return buttons.get(); }

    void SetButtons(std::unique_ptr<ButtonDictionary> dictionary) { buttons = std::move(dictionary); }

    /// The number of axis entries when there is an axis dictionary; else the number of button entries
    /// when there is a button dictionary; else 0.
    int GetMappingLength() const override;

private:
    std::unique_ptr<AxisDictionary> axes;
    std::unique_ptr<ButtonDictionary> buttons;
};

} // namespace VeltraFPSRuntime
