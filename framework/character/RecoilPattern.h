#pragma once

#include "engine/core/Math.h"
#include "framework/character/CameraShake.h"
#include "framework/character/KickbackProperty.h"
#include "framework/core/RangedFloat.h"

namespace VeltraFPSRuntime {

/// What one shot does to the view and the weapon: bullet spread, the camera recoil impulse with its
/// clamping, input compensation and return, the weapon's kick and a camera shake. Angles in degrees.
class RecoilPattern {
public:
    RecoilPattern();

    static void Register();

    const RangedFloat& GetVerticalBulletSpread() const { return verticalBulletSpread; }

    void SetVerticalBulletSpread(RangedFloat value) { verticalBulletSpread = value; }

    const RangedFloat& GetHorizontalBulletSpread() const { return horizontalBulletSpread; }

    void SetHorizontalBulletSpread(RangedFloat value) { horizontalBulletSpread = value; }

    /// Degrees of pitch one shot adds: its maximum, or a random value in it.
    const RangedFloat& GetVerticalRecoilImpulse() const { return verticalRecoilImpulse; }

    void SetVerticalRecoilImpulse(RangedFloat value) { verticalRecoilImpulse = value; }

    const RangedFloat& GetHorizontalRecoilImpulse() const { return horizontalRecoilImpulse; }

    void SetHorizontalRecoilImpulse(RangedFloat value) { horizontalRecoilImpulse = value; }

    /// The range the accumulated vertical recoil is kept in.
    const RangedFloat& GetClampVerticalRecoil() const { return clampVerticalRecoil; }

    void SetClampVerticalRecoil(RangedFloat value) { clampVerticalRecoil = value; }

    const RangedFloat& GetClampHorizontalRecoil() const { return clampHorizontalRecoil; }

    void SetClampHorizontalRecoil(RangedFloat value) { clampHorizontalRecoil = value; }

    /// Factor of the look input that counters the recoil (x yaw, y pitch).
    engine::Vector2 GetImpulseInputCompensate() const { return impulseInputCompensate; }

    void SetImpulseInputCompensate(engine::Vector2 value) { impulseInputCompensate = value; }

    /// Rates at which the recoil is applied to the view.
    engine::Vector2 GetApplyImpulseSpeed() const { return speedApplyImpulse; }

    void SetApplyImpulseSpeed(engine::Vector2 value) { speedApplyImpulse = value; }

    /// Rates at which the view returns once the shots stop.
    engine::Vector2 GetReturnImpulseSpeed() const { return speedReturnImpulse; }

    void SetReturnImpulseSpeed(engine::Vector2 value) { speedReturnImpulse = value; }

    /// The view returns by itself; otherwise the recoil is dropped where it is.
    bool AutoReturn() const { return autoReturn; }

    void AutoReturn(bool value) { autoReturn = value; }

    bool RandomVerticalCameraRecoil() const { return randomVerticalCameraRecoil; }

    void RandomVerticalCameraRecoil(bool value) { randomVerticalCameraRecoil = value; }

    bool RandomHorizontalCameraRecoil() const { return randomHorizontalCameraRecoil; }

    void RandomHorizontalCameraRecoil(bool value) { randomHorizontalCameraRecoil = value; }

    const KickbackProperty& GetWeaponKickbackProperty() const { return weaponKickbackProperty; }

    void SetWeaponKickbackProperty(KickbackProperty value) { weaponKickbackProperty = value; }

    const CameraShake::Shake& GetShake() const { return shake; }

    void SetShake(CameraShake::Shake value) { shake = std::move(value); }

private:
    RangedFloat verticalBulletSpread{-1.0f, 1.0f, -10.0f, 10.0f};
    RangedFloat horizontalBulletSpread{-1.0f, 1.0f, -10.0f, 10.0f};
    RangedFloat verticalRecoilImpulse{-1.5f, 1.5f, -10.0f, 10.0f};
    RangedFloat horizontalRecoilImpulse{0.0f, 0.0f, -10.0f, 10.0f};
    RangedFloat clampVerticalRecoil{-5.0f, 5.0f, -180.0f, 180.0f};
    RangedFloat clampHorizontalRecoil{-2.0f, 2.0f, -180.0f, 180.0f};
    engine::Vector2 impulseInputCompensate{1.0f, 1.0f};
    engine::Vector2 speedApplyImpulse{1.0f, 1.0f};
    engine::Vector2 speedReturnImpulse{1.0f, 1.0f};
    bool autoReturn = true;
    bool randomVerticalCameraRecoil = false;
    bool randomHorizontalCameraRecoil = false;
    KickbackProperty weaponKickbackProperty;
    CameraShake::Shake shake;
};

} // namespace VeltraFPSRuntime
