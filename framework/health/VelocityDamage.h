/*
 * Pairs a damage amount with a closed range of speeds, as a small value type that can be compared
 * and hashed. Neither the constructor nor the setters order the two limits, and a minimum above
 * the maximum makes a band that contains no speed.
 */
#pragma once

#include "framework/health/detail/HashCombine.h"

#include <cstddef>
#include <functional>

namespace VeltraFPSRuntime {

/// A damage band of falls and impacts: `damage` for every speed in [minVelocity, maxVelocity] (m/s).
class VelocityDamage {
public:
    VelocityDamage() = default;

    // A band of (20, 10, 15) contains 10, 12.5 and 15, but not 15.1.
    VelocityDamage(int damageValue, float minimum, float maximum)
        : damage(damageValue), minVelocity(minimum), maxVelocity(maximum) {}

    int GetDamage() const { return damage; }

    void SetDamage(int value) { damage = value; }

    float GetMinVelocity() const { return minVelocity; }

    void SetMinVelocity(float value) { minVelocity = value; }

    float GetMaxVelocity() const { return maxVelocity; }

    void SetMaxVelocity(float value) { maxVelocity = value; }

    /// Both ends included.
    bool Contains(float velocity) const { return minVelocity <= velocity && velocity <= maxVelocity; }

    friend bool operator==(const VelocityDamage&, const VelocityDamage&) = default;

    static void Register();

private:
    // The defaults form a band that contains only speed 0 and deals no damage.
    int damage = 0;
    float minVelocity = 0.0f;
    float maxVelocity = 0.0f;
};

} // namespace VeltraFPSRuntime

// Hashes the same three fields that equality compares, so equal bands get equal hashes.
template <> struct std::hash<VeltraFPSRuntime::VelocityDamage> {
    std::size_t operator()(const VeltraFPSRuntime::VelocityDamage& band) const noexcept {
        std::size_t seed = 0;
        VeltraFPSRuntime::detail::HashCombine(seed, band.GetDamage());
        VeltraFPSRuntime::detail::HashCombine(seed, band.GetMinVelocity());
        VeltraFPSRuntime::detail::HashCombine(seed, band.GetMaxVelocity());
        return seed;
    }
};
