#pragma once

#include "engine/core/Math.h"
#include "engine/physics/internal/Shapes.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class Joint;
class Rigidbody;
} // namespace engine

namespace engine::bullet {

struct BodyState;
struct ColliderState;

/// How a world object moves: not at all, posed by code (kinematic bodies, movers, colliders riding a body
/// that cannot be part of it), or by the simulation.
enum class Motion { Static, Kinematic, Dynamic };

enum class ObjectKind {
    Standalone, ///< one collider with its own collision object (static geometry, triggers, concave shapes)
    Body,       ///< a rigid body holding its solid colliders
    Mover,      ///< a character mover's capsule
};

/// One collision object in the Bullet world. Its user pointer leads back here.
struct WorldObject {
    ObjectKind kind = ObjectKind::Standalone;
    btCollisionObject* object = nullptr;
    /// The only collider, for standalone objects, movers and bodies with one collider.
    ColliderState* single = nullptr;
    BodyState* body = nullptr;
    Motion motion = Motion::Static;
    bool trigger = false;
    /// Bits of the layers of its colliders, and the layers any of them collides with.
    std::uint32_t layers = 0;
    std::uint32_t collidesWith = 0;

    /// The collider of compound child `index`, or the only collider.
    ColliderState* Part(int index) const;
    /// The rigid body this object moves with (its own, or the one a standalone collider rides).
    Rigidbody* AttachedBody() const;
    bool IsCompound() const;
};

/// The world's record of one collider.
struct ColliderState {
    Collider* collider = nullptr;
    std::size_t index = 0;
    ShapeBuild build;
    /// Where it lives: its own standalone object or a body. Null while waiting to be placed.
    WorldObject* home = nullptr;
    /// Child index in the home body's compound shape; -1 when the home holds only this collider.
    int part = -1;
    Rigidbody* attached = nullptr;
    BodyState* attachedState = nullptr;
    /// Standalone and mover objects (a btRigidBody for movers).
    std::unique_ptr<btCollisionObject> ownObject;
    WorldObject ownHome;
    std::uint64_t syncedVersion = 0;
    int layer = 0;
    bool dirty = false;
    bool warnedConcave = false;
    /// Pose of the shape in the body's transform frame, for body parts.
    btTransform poseInBody = btTransform::getIdentity();

    bool HasShape() const { return build.shape != nullptr; }

    /// The shape's current world transform.
    btTransform WorldTransform() const;
};

/// A pose of the object's transform (what interpolation blends).
struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The world's record of one rigid body.
struct BodyState {
    Rigidbody* rigidbody = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    WorldObject home;
    std::vector<ColliderState*> parts;
    btVector3 localInertia{0, 0, 0};
    /// The Bullet body's frame (centre of mass, principal axes) in the transform's frame.
    btTransform principal = btTransform::getIdentity();
    bool dirty = false;
    bool inWorld = false;
    /// Bumped whenever the Bullet body is rebuilt, so joints re-anchor.
    int revision = 0;
    std::uint64_t syncedVersion = 0;
    btVector3 stepVelocity{0, 0, 0};
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    Pose previousPose;
    Pose currentPose;
    bool showsBlendedPose = false;

    btTransform ObjectTransform() const { return body->getWorldTransform() * principal.inverse(); }

    bool IsDynamic() const;
};

/// The world's record of one joint.
struct JointState {
    Joint* joint = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    btJointFeedback feedback;
    BodyState* bodyA = nullptr;
    BodyState* bodyB = nullptr;
    int revisionA = -1;
    int revisionB = -1;
    bool connected = false;
    /// A joint without a constraint of its own keeps its bodies from colliding this way.
    bool ignoresPair = false;
    bool dirty = true;
    bool reanchor = true;
    bool framesTaken = false;
    /// The joint frame's rotation relative to each side's transform (world for an unconnected joint).
    Quaternion frameInA{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion frameInB{1.0f, 0.0f, 0.0f, 0.0f};
    /// The frames in the Bullet bodies' spaces, as connected.
    btTransform bodyFrameA = btTransform::getIdentity();
    btTransform bodyFrameB = btTransform::getIdentity();
    btVector3 driveForce{0, 0, 0};
    btVector3 driveTorque{0, 0, 0};
    bool warnedNoBody = false;
};

/// What a joint subclass builds from and drives: frames in each Bullet body's space.
struct JointContext {
    btRigidBody* bodyA = nullptr;
    /// The connected body, or Bullet's fixed body for a joint to the world.
    btRigidBody* bodyB = nullptr;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    /// Output of BuildConstraint (may stay null for joints that only drive).
    std::unique_ptr<btTypedConstraint> constraint;
    /// The connected constraint, for DriveStep.
    btTypedConstraint* current = nullptr;
    float deltaTime = 0.0f;
    /// Output of DriveStep: what the drive applied to body A, counted against the break limits.
    btVector3 driveForce{0, 0, 0};
    btVector3 driveTorque{0, 0, 0};
};

inline WorldObject* HomeOf(const btCollisionObject* object) {
    return object ? static_cast<WorldObject*>(object->getUserPointer()) : nullptr;
}

} // namespace engine::bullet
