#pragma once

#include "engine/core/Math.h"

namespace VeltraFPSRuntime {

/// The four corners of a camera's near clip plane in world space.
struct ClipPlanePoints {
    engine::Vector3 UpperLeft{0.0f};
    engine::Vector3 UpperRight{0.0f};
    engine::Vector3 LowerLeft{0.0f};
    engine::Vector3 LowerRight{0.0f};
};

} // namespace VeltraFPSRuntime
