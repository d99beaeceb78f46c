#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"

namespace engine {

class PhysicsMaterial;
class Rigidbody;

namespace bullet {
class World;
struct ColliderState;
struct ShapeBuild;
} // namespace bullet

/// Base of every collision shape. A collider is part of the physics world while it is enabled on an active
/// object. Without a rigid body on its object or an ancestor it is static geometry; with one it moves with
/// that body. A trigger collider (isTrigger) is a volume that reports what enters, stays in and leaves it
/// instead of blocking. Transform changes reach the world at the next physics step (or
/// Physics::SyncTransforms).
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger; }

    void SetTrigger(bool value);

    /// The surface material, or null for the default (friction 0.6, no bounce).
    PhysicsMaterial* GetMaterial() const;
    void SetMaterial(PhysicsMaterial* value);

    /// The rigid body this collider moves with (on its own object or the nearest ancestor), or null.
    Rigidbody* GetAttachedRigidbody() const;

    /// The collider's world axis-aligned box; a zero box at the transform while it is not in a physics world.
    Bounds GetBounds() const;

    /// Whether the collider currently takes part in a physics world.
    bool IsInWorld() const { return state != nullptr; }

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Fills `build` with the shape for the current parameters at the world scale `build` carries.
    virtual void BuildShape(bullet::ShapeBuild& build) const = 0;

    /// Call after changing a parameter the shape depends on; the world rebuilds it before its next use.
    void ShapeChanged();

    bullet::ColliderState* PhysicsState() const { return state; }

private:
    friend class bullet::World;

    bool isTrigger = false;
    Ref<PhysicsMaterial> material;
    bullet::ColliderState* state = nullptr;
};

} // namespace engine
