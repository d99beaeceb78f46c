#pragma once

namespace VeltraFPSRuntime {

/// Anything that can be hurt. All damage enters through TakeDamage.
class IHealth {
public:
    virtual ~IHealth() = default;

    virtual int GetHealth() const = 0;

    /// Applies the absolute value of `amount` as damage.
    virtual void TakeDamage(int amount) = 0;

    /// Health above 0.
    virtual bool IsAlive() const = 0;
};

} // namespace VeltraFPSRuntime
