/*
 * Clamps each bound against its own limit when set, and exposes the four floats as text and to
 * reflection.
 */
#include "framework/core/RangedFloat.h"

#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>

namespace VeltraFPSRuntime {

void RangedFloat::SetMin(float value) {
    // With a lower limit of 1, setting 0 stores 1 and setting 3 stores 3.
    min = std::max(minLimit, value);
}

void RangedFloat::SetMax(float value) {
    max = std::min(value, maxLimit);
}

std::string RangedFloat::ToString() const {
    return fmt::format("Min: {}, Max: {}, Min Limit: {}, Max Limit: {}", min, max, minLimit, maxLimit);
}

void RangedFloat::Register() {
    // The fields bind to the members directly, so loaded values do not pass through the clamping
    // setters.
    engine::TypeBuilder<RangedFloat>("RangedFloat")
        .Field("min", &RangedFloat::min)
        .Field("max", &RangedFloat::max)
        .Field("minLimit", &RangedFloat::minLimit)
        .Field("maxLimit", &RangedFloat::maxLimit);
}

} // namespace VeltraFPSRuntime
