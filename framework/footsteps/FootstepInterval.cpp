/*
 * Supplies the starting speed bands, built on the first call and shared by reference. Each
 * footstep system copies them on construction, so changing its own list leaves these untouched.
 */
#include "framework/footsteps/FootstepInterval.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

const std::vector<FootstepInterval>& FootstepInterval::Default() {
    static const std::vector<FootstepInterval> intervals{
        {1.5f, 1.5f, 3.5f}, {2.5f, 1.5f, 3.0f}, {6.5f, 1.5f, 2.0f}, {7.5f, 1.5f, 1.5f}};
    return intervals;
}

void FootstepInterval::Register() {
    engine::TypeBuilder<FootstepInterval>("FootstepInterval")
        .Field("rate", &FootstepInterval::rate)
        .Field("minVelocity", &FootstepInterval::minVelocity)
        .Field("maxVelocity", &FootstepInterval::maxVelocity);
}

} // namespace VeltraFPSRuntime
