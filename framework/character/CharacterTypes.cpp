/*
 * Gathers the reflection setup of the character types behind a single call. Each class describes
 * its own fields in its static Register, and the function here only decides which classes take
 * part and in what order. A new character type needs both its include and a line in the function.
 */
#include "framework/character/CharacterTypes.h"

#include "framework/character/CameraControl.h"
#include "framework/character/CameraDuplicator.h"
#include "framework/character/CameraHeadBobEffect.h"
#include "framework/character/CameraLandingEffect.h"
#include "framework/character/CameraShake.h"
#include "framework/character/CameraSideSway.h"
#include "framework/character/ControllerBase.h"
#include "framework/character/CustomLocomotion.h"
#include "framework/character/DeathCameraProperties.h"
#include "framework/character/FOVAnimationSettings.h"
#include "framework/character/FPCController.h"
#include "framework/character/FPController.h"
#include "framework/character/HeadBob.h"
#include "framework/character/HeadBobSettings.h"
#include "framework/character/KickbackProperty.h"
#include "framework/character/LerpControlledBob.h"
#include "framework/character/RecoilMapping.h"
#include "framework/character/RecoilPattern.h"
#include "framework/character/ShakeMapping.h"

namespace VeltraFPSRuntime {

void RegisterCharacterTypes() {
    // Also registers the controller state and input handle enums, which is why neither has a line
    // of its own here. The contract goes first and the controllers come at the end.
    ControllerBase::Register();
    // Covers the nested ShakeProperty and Shake types as well, ahead of the component itself.
    CameraShake::Register();
    LerpControlledBob::Register();
    ShakeMapping::Register();
    KickbackProperty::Register();
    RecoilPattern::Register();
    RecoilMapping::Register();
    FOVAnimationSettings::Register();
    CameraSideSway::Register();
    CameraControl::Register();
    HeadBobSettings::Register();
    CameraHeadBobEffect::Register();
    CameraLandingEffect::Register();
    CameraDuplicator::Register();
    DeathCameraProperties::Register();
    HeadBob::Register();
    CustomLocomotion::Register();
    FPController::Register();
    FPCController::Register();
}

} // namespace VeltraFPSRuntime
