#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace VeltraFPSRuntime {

/// A float range [min, max] whose bounds can be moved through SetMin/SetMax only as far as its limits.
class RangedFloat {
public:
    RangedFloat() = default;

    /// Limits one below `min` and one above `max`.
    RangedFloat(float lower, float upper)
        : min(lower), max(upper), minLimit(lower - 1.0f), maxLimit(upper + 1.0f) {}

    RangedFloat(float lower, float upper, float lowerLimit, float upperLimit)
        : min(lower), max(upper), minLimit(lowerLimit), maxLimit(upperLimit) {}

    float GetMin() const { return min; }

    float GetMax() const { return max; }

    float GetMinLimit() const { return minLimit; }

    float GetMaxLimit() const { return maxLimit; }

    /// `min` becomes `value`, but not below the lower limit.
    void SetMin(float value);
    /// `max` becomes `value`, but not above the upper limit.
    void SetMax(float value);

    void SetMinLimit(float value) { minLimit = value; }

    void SetMaxLimit(float value) { maxLimit = value; }

    /// "Min: 2, Max: 5, Min Limit: 1, Max Limit: 6".
    std::string ToString() const;

    /// Compares the bounds only; the limits are ignored.
    friend bool operator==(const RangedFloat& a, const RangedFloat& b) {
        return a.min == b.min && a.max == b.max;
    }

    static void Register();

private:
    float min = 0.0f;
    float max = 0.0f;
    float minLimit = 0.0f;
    float maxLimit = 0.0f;
};

} // namespace VeltraFPSRuntime

/// Combines the bounds, as equality does.
template <> struct std::hash<VeltraFPSRuntime::RangedFloat> {
    std::size_t operator()(const VeltraFPSRuntime::RangedFloat& range) const noexcept {
        const std::size_t low = std::hash<float>{}(range.GetMin());
        return low ^ (std::hash<float>{}(range.GetMax()) + 0x9e3779b97f4a7c15ull + (low << 6) + (low >> 2));
    }
};
