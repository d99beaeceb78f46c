#pragma once

namespace VeltraFPSRuntime {

/// Which moment of a button an input wait waits for.
enum class InputEvent {
    /// The frame it goes down.
    Pressed = 0,
    /// Any frame it is held.
    Hold = 1,
    /// The frame it goes up.
    Released = 2,
};

} // namespace VeltraFPSRuntime
