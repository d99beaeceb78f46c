/*
 * Ties the input module into the engine's frame: each poll pumps the real devices, if there are
 * any, and then latches what they and the scripted device wrote.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/detail/InputState.h"
#include "engine/input/detail/SdlDevices.h"

namespace engine::Input {
namespace {

class InputSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "input"; }

    explicit InputSystem(const InputSystemOptions& options) {
        if (options.devices) {
            devices = std::make_unique<detail::SdlDevices>();
            // If the devices fail to open they are dropped, and the system carries on with
            // scripted input only.
            if (!devices->Open()) {
                devices.reset();
            }
        }
    }

    void PollDevices() override {
        if (devices != nullptr) {
            devices->Pump();
        }
        // Latching comes after pumping, so events just pumped count in this frame. Unscaled time
        // keeps axis smoothing independent of the game's time scale.
        detail::LatchFrame(Time::UnscaledDeltaTime());
    }

private:
    std::unique_ptr<detail::SdlDevices> devices;
};

} // namespace

std::shared_ptr<EngineSystem> CreateInputSystem(const InputSystemOptions& options) {
    ResetState();
    SetAxisTable(DefaultInputAxes());
    SetMouseAsTouch(options.mouseAsTouch);
    Cursor::SetLockState(CursorLockMode::None);
    Cursor::SetVisible(true);
    return std::make_shared<InputSystem>(options);
}

} // namespace engine::Input
