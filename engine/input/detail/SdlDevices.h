#pragma once

#include <memory>

namespace engine::detail {

/// The SDL backend: keyboard, mouse, touch screen and game controllers, and the event pump that also
/// hands window events to WindowEvents. The window itself belongs to the renderer.
class SdlDevices {
public:
    SdlDevices();
    ~SdlDevices();
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    /// Starts SDL's event and game-controller subsystems; false, with a warning, when SDL refuses.
    bool Open();
    /// Applies cursor changes, then takes every pending event into the input state.
    void Pump();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine::detail
