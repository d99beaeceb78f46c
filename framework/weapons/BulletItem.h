#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/weapons/DecalMapping.h"
#include "framework/weapons/SceneItem.h"

namespace VeltraFPSRuntime {

/// The ammunition a hit-scan weapon or a projectile deals: damage and impulse per ball, balls per shot
/// and their spread.
class BulletItem : public SceneItem {
public:
    BulletItem() = default;

    /// With a spread above 0, x and then y are drawn uniformly within +-`ballsVariance` degrees of the
    /// given local euler angles; z, and every angle without spread, come back unchanged.
    engine::Vector3 GetRandomVarianceDirection(engine::Vector3 eulerAngles) const;

    int GetDamage() const { return damage; }

    void SetDamage(int value) { damage = value; }

    float GetImpulse() const { return impulse; }

    void SetImpulse(float value) { impulse = value; }

    float GetBallsVariance() const { return ballsVariance; }

    void SetBallsVariance(float value) { ballsVariance = value; }

    int GetBallsNumber() const { return ballsNumber; }

    void SetBallsNumber(int value) { ballsNumber = value; }

    /// Impact decals by surface; null for none.
    DecalMapping* GetDecalMapping() const { return decalMapping.Get(); }

    void SetDecalMapping(DecalMapping* value) { decalMapping = value; }

    static void Register();

private:
    int damage = 5;
    float impulse = 1.75f;
    /// Degrees.
    float ballsVariance = 0.0f;
    int ballsNumber = 1;
    engine::Ref<DecalMapping> decalMapping;
};

} // namespace VeltraFPSRuntime
