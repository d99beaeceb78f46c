#pragma once

#include <string>

namespace VeltraFPSRuntime::Mobile {

class MInputManager;

/// Static queries of the touch controls by name, through the touch-controls registry (created on first
/// use when the scene has none; looked up again once the one held is gone). Names no control carries
/// read 0 or false.
class MInput {
public:
    MInput() = delete;

    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    /// Sets the button's long-press time (seconds) for its next press; true when a long press has just
    /// completed.
    static bool GetButtonLongPress(const std::string& name, float time);

    /// The registry queries go to, or null once it cannot be had (the application is quitting).
    static MInputManager* InputManagerInstance();
};

} // namespace VeltraFPSRuntime::Mobile
