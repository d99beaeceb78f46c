#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class CharacterMover;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

/// One contact of a collision, as seen by the receiving collider.
struct ContactPoint {
    Vector3 point{0.0f};
    /// Points out of the other collider, towards the receiving one.
    Vector3 normal{0.0f};
    /// Negative while the shapes penetrate (metres).
    float separation = 0.0f;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// A collision reported to OnCollisionEnter/Stay/Exit of the components on one side. Exit carries no
/// contacts.
struct Collision {
    /// The other side's collider, its rigid body (null when static), transform (the body's when it has one)
    /// and scene object.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    Ref<SceneObject> sceneObject;
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side relative to this one before the step (m/s).
    Vector3 relativeVelocity{0.0f};
    /// Total impulse the contacts applied to this side during the step (N s).
    Vector3 impulse{0.0f};
};

/// A collider the character mover touched while moving, reported to OnControllerHit inside Move.
struct ControllerHit {
    Ref<CharacterMover> controller;
    Ref<Collider> collider;
    /// The touched collider's rigid body, or null.
    Ref<Rigidbody> rigidbody;
    /// The touched collider's transform.
    Ref<Transform> transform;
    Vector3 point{0.0f};
    /// Surface normal at the point, facing the mover.
    Vector3 normal{0.0f};
    /// Unit direction of the part of the move that touched.
    Vector3 moveDirection{0.0f};
    /// Metres moved in that part before touching.
    float moveLength = 0.0f;
};

} // namespace engine
