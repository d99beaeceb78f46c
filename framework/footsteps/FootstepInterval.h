#pragma once

#include <vector>

namespace VeltraFPSRuntime {

/// How often steps sound in a band of speeds.
struct FootstepInterval {
    /// Seconds between steps.
    float rate = 0.0f;
    /// Lower bound of the band, compared with the squared speed (m²/s²).
    float minVelocity = 0.0f;
    /// Upper bound of the band, compared with the squared speed (m²/s²).
    float maxVelocity = 0.0f;

    /// The intervals a footstep system starts with: steps every 1.5 s at squared speeds 1.5 to 3.5,
    /// then three bands that the first one already covers.
    static const std::vector<FootstepInterval>& Default();

    static void Register();
};

} // namespace VeltraFPSRuntime
