/*
 * Runs the registration of each footstep type in one call: first the interval and sound records,
 * then the mapping, then the sound systems, with FootstepSoundSystem ahead of the FP and AI ones.
 */
#include "framework/footsteps/FootstepTypes.h"

#include "framework/footsteps/AIFootstepSoundSystem.h"
#include "framework/footsteps/FPFootstepSoundSystem.h"
#include "framework/footsteps/FootstepInterval.h"
#include "framework/footsteps/FootstepMapping.h"
#include "framework/footsteps/FootstepSoundSystem.h"
#include "framework/footsteps/FootstepSounds.h"

namespace VeltraFPSRuntime {

void RegisterFootstepTypes() {
    FootstepInterval::Register();
    FootstepSounds::Register();
    FootstepMapping::Register();
    FootstepSoundSystem::Register();
    FPFootstepSoundSystem::Register();
    AIFootstepSoundSystem::Register();
}

} // namespace VeltraFPSRuntime
