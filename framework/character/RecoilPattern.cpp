/*
 * Builds the default camera shake of a pattern and registers the pattern's fields for reflection.
 * The constructor sets only the shake, because the other members take their defaults from the
 * class definition.
 */
#include "framework/character/RecoilPattern.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

// Both shake properties use 0.15 and an ease curve from 0 to 1; they differ in their first two
// arguments, 0.25 and 7.5 against 2 and 17.5.
RecoilPattern::RecoilPattern()
    : shake(CameraShake::Shake::Target::Both,
            CameraShake::ShakeProperty(0.25f, 7.5f, 0.15f,
                                       engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)),
            CameraShake::ShakeProperty(2.0f, 17.5f, 0.15f,
                                       engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f))) {
}

void RecoilPattern::Register() {
    // Each text is tied to a member pointer by hand, so renaming a member leaves its registered
    // name as it was.
    engine::TypeBuilder<RecoilPattern>("RecoilPattern")
        .Field("verticalBulletSpread", &RecoilPattern::verticalBulletSpread)
        .Field("horizontalBulletSpread", &RecoilPattern::horizontalBulletSpread)
        .Field("verticalRecoilImpulse", &RecoilPattern::verticalRecoilImpulse)
        .Field("horizontalRecoilImpulse", &RecoilPattern::horizontalRecoilImpulse)
        .Field("clampVerticalRecoil", &RecoilPattern::clampVerticalRecoil)
        .Field("clampHorizontalRecoil", &RecoilPattern::clampHorizontalRecoil)
        .Field("impulseInputCompensate", &RecoilPattern::impulseInputCompensate)
        .Field("speedApplyImpulse", &RecoilPattern::speedApplyImpulse)
        .Field("speedReturnImpulse", &RecoilPattern::speedReturnImpulse)
        .Field("autoReturn", &RecoilPattern::autoReturn)
        .Field("randomVerticalCameraRecoil", &RecoilPattern::randomVerticalCameraRecoil)
        .Field("randomHorizontalCameraRecoil", &RecoilPattern::randomHorizontalCameraRecoil)
        .Field("weaponKickbackProperty", &RecoilPattern::weaponKickbackProperty)
        .Field("shake", &RecoilPattern::shake);
}

} // namespace VeltraFPSRuntime
