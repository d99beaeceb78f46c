#pragma once

#include <algorithm>

#include <cstdint>
#include <limits>

namespace VeltraFPSRuntime::detail {

/// A widened health sum brought back into the int range.
inline int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace VeltraFPSRuntime::detail
