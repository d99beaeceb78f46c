#pragma once

namespace VeltraFPSRuntime {

/// What the inventory asks of a weapon's animation while drawing and holstering it.
class IWeaponAnimationSystem {
public:
    virtual ~IWeaponAnimationSystem() = default;
    /// Seconds of scaled time the draw takes.
    virtual float GetTakeInTime() const = 0;
    /// Seconds of scaled time the holstering takes.
    virtual float GetTakeOutTime() const = 0;
    virtual void PlayTakeOutAnimation() = 0;
};

} // namespace VeltraFPSRuntime
