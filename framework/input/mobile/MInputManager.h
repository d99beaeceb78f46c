#pragma once

#include "engine/core/Ref.h"
#include "framework/core/MobileSingleton.h"

#include <string>
#include <unordered_map>

namespace VeltraFPSRuntime::Mobile {

class ButtonHandler;
class JoystickHandler;

/// The registry of the touch controls: the active joysticks by both their axis names and the active
/// buttons by their action names, found when the manager is created (the first registration of a name
/// stays). Controls added later are not registered; when a registered control has gone (its scene was
/// unloaded), the registry is filled again from the loaded scenes.
class MInputManager final : public Mobile::Singleton<MInputManager> {
public:
    static void Register();

    /// The joystick registered under an axis name, or null.
    JoystickHandler* GetAxis(const std::string& axisName);
    /// The button registered under an action name, or null.
    ButtonHandler* GetButton(const std::string& buttonName);

    const std::unordered_map<std::string, engine::Ref<JoystickHandler>>& GetJoysticks() const {
        return joysticks;
    }

    const std::unordered_map<std::string, engine::Ref<ButtonHandler>>& GetButtons() const { return buttons; }

    int GetJoystickCount() const { return static_cast<int>(joysticks.size()); }

    int GetButtonCount() const { return static_cast<int>(buttons.size()); }

    /// Fills the registry from the active controls of the loaded scenes.
    void RegisterControls();

protected:
    void OnCreate() override;

private:
    std::unordered_map<std::string, engine::Ref<JoystickHandler>> joysticks;
    std::unordered_map<std::string, engine::Ref<ButtonHandler>> buttons;
};

} // namespace VeltraFPSRuntime::Mobile
