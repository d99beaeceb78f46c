#pragma once

#include "engine/data/Asset.h"

namespace engine {

/// How two surfaces' values combine at a contact; when the two sides differ, the later entry wins.
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

/// Surface properties of a collider: friction and bounciness. Footsteps and decals key their lookups on
/// the material asset itself (its path), so two materials with the same values are still different surfaces.
class PhysicsMaterial : public DataAsset {
public:
    float GetFriction() const { return friction; }

    /// Coulomb friction coefficient, 0 = ice; negative values are clamped to 0.
    void SetFriction(float value);

    float GetBounciness() const { return bounciness; }

    /// 0 = no bounce, 1 = keeps all of the impact speed; clamped to [0, 1].
    void SetBounciness(float value);

    PhysicsMaterialCombine GetFrictionCombine() const { return frictionCombine; }

    void SetFrictionCombine(PhysicsMaterialCombine value) { frictionCombine = value; }

    PhysicsMaterialCombine GetBounceCombine() const { return bounceCombine; }

    void SetBounceCombine(PhysicsMaterialCombine value) { bounceCombine = value; }

    void OnLoaded() override;

    static void Register();

private:
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

/// Combines two surface values the way `mode` says.
float CombineSurfaceValues(float a, float b, PhysicsMaterialCombine mode);

} // namespace engine
