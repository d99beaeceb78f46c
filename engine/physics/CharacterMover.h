#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

namespace engine {

/// An upright capsule moved by Move() rather than by forces: it slides along what it hits, climbs steps up to
/// stepOffset and slopes up to slopeLimit, and keeps skinWidth away from other colliders. Writing the
/// transform teleports it. In the world it is a solid (kinematic) collider for queries and dynamic bodies,
/// and it enters, stays in and leaves trigger volumes like a body, with no rigid body of its own. The capsule
/// ignores the transform's rotation and scale; `center` is in the object's (rotated) space.
class CharacterMover : public Collider {
public:
    /// Moves by `displacement` (world metres), sliding along obstacles. OnControllerHit runs on this object's
    /// components, inside this call, for each collider touched. A move shorter than minMoveDistance does
    /// nothing. Returns where the capsule touched during this move.
    CollisionFlags Move(const Vector3& displacement);

    /// Touched something below during the last move.
    bool IsGrounded() const { return HasAny(collisionFlags, CollisionFlags::Below); }

    CollisionFlags GetCollisionFlags() const { return collisionFlags; }

    /// Displacement of the last move divided by that frame's delta time (m/s).
    Vector3 GetVelocity() const { return velocity; }

    float GetHeight() const { return height; }

    /// End to end, caps included; kept at least twice the radius. Takes effect at once (crouching).
    void SetHeight(float value);

    float GetRadius() const { return radius; }

    void SetRadius(float value);

    Vector3 GetCenter() const { return center; }

    void SetCenter(const Vector3& value);

    float GetStepOffset() const { return stepOffset; }

    /// Metres of a step the mover climbs without a jump.
    void SetStepOffset(float value);

    float GetSlopeLimit() const { return slopeLimit; }

    /// Degrees; steeper surfaces block like walls.
    void SetSlopeLimit(float degrees);

    float GetSkinWidth() const { return skinWidth; }

    void SetSkinWidth(float value);

    float GetMinMoveDistance() const { return minMoveDistance; }

    void SetMinMoveDistance(float value);

    /// The capsule's centre in world space.
    Vector3 GetWorldCenter() const;

    static void Register();

protected:
    void BuildShape(bullet::ShapeBuild& build) const override;

private:
    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center{0.0f};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    CollisionFlags collisionFlags = CollisionFlags::None;
    Vector3 velocity{0.0f};
};

} // namespace engine
