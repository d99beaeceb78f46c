/*
 * Connects the component to its Bullet body, which the current physics world builds and the shared
 * body state holds. Enabling registers the component and disabling or destroying it unregisters
 * it; setters store the value first and then tell the world. Force calls go through LiveBody,
 * which flushes pending work so that a newly added body can be pushed at once. Velocity and pose
 * getters do not flush: they read the body if it exists and otherwise the stored velocity or the
 * transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

namespace engine {

namespace {

using bullet::ToBt;
using bullet::ToVector;

/// The Bullet body of a registered component, built if it is still pending; null otherwise.
btRigidBody* LiveBody(bullet::BodyState* state) {
    if (state == nullptr) {
        return nullptr;
    }
    // A dirty state is flushed even when a body exists, so callers do not push one built from
    // outdated settings. The flush may still leave the body null, which is why callers test the
    // result.
    if (state->body == nullptr || state->dirty) {
        if (bullet::World* world = bullet::World::Current()) {
            world->Flush();
        }
    }
    return state->body.get();
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Removal is repeated here for a component destroyed without a disable call; the world may
    // already be gone, hence the null test.
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->AddBody(*this);
    }
}

void Rigidbody::OnDisable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody::PropertiesChanged() {
    if (bullet::World* world = bullet::World::Current()) {
        world->BodyChanged(*this, false);
    }
}

void Rigidbody::SetMass(float value) {
    mass = std::max(value, 1e-4f);
    // Mass and kinematic changes pass true to BodyChanged, while the other settings pass false
    // through PropertiesChanged.
    if (bullet::World* world = bullet::World::Current()) {
        world->BodyChanged(*this, true);
    }
}

void Rigidbody::SetDrag(float value) {
    drag = std::max(value, 0.0f);
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = std::max(value, 0.0f);
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity = value;
    PropertiesChanged();
}

void Rigidbody::SetKinematic(bool value) {
    // Returning early on an unchanged value spares the world a needless body change.
    if (isKinematic == value) {
        return;
    }
    isKinematic = value;
    if (bullet::World* world = bullet::World::Current()) {
        world->BodyChanged(*this, true);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    PropertiesChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    collisionDetection = value;
    PropertiesChanged();
}

Vector3 Rigidbody::GetVelocity() const {
    const btRigidBody* body = state ? state->body.get() : nullptr;
    return body ? ToVector(body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    // The value is stored even without a body, so the getter can return it before one is built. A
    // kinematic body keeps its Bullet velocity untouched.
    velocity = value;
    if (btRigidBody* body = state ? state->body.get() : nullptr; body != nullptr && !isKinematic) {
        body->setLinearVelocity(ToBt(value));
        body->activate(true);
    }
}

Vector3 Rigidbody::GetAngularVelocity() const {
    const btRigidBody* body = state ? state->body.get() : nullptr;
    return body ? ToVector(body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    angularVelocity = value;
    if (btRigidBody* body = state ? state->body.get() : nullptr; body != nullptr && !isKinematic) {
        body->setAngularVelocity(ToBt(value));
        body->activate(true);
    }
}

// With a body present the pose comes from ObjectTransform, not from Bullet's centre-of-mass
// transform, whose origin can differ from the object's.
Vector3 Rigidbody::GetPosition() const {
    if (state != nullptr && state->body != nullptr) {
        return ToVector(state->ObjectTransform().getOrigin());
    }
    return GetTransform().GetPosition();
}

Quaternion Rigidbody::GetRotation() const {
    if (state != nullptr && state->body != nullptr) {
        return bullet::ToQuaternion(state->ObjectTransform().getRotation());
    }
    return GetTransform().GetRotation();
}

Vector3 Rigidbody::GetWorldCenterOfMass() const {
    if (const btRigidBody* body = LiveBody(state)) {
        return ToVector(body->getCenterOfMassPosition());
    }
    return GetTransform().GetPosition();
}

Vector3 Rigidbody::GetCenterOfMass() const {
    return GetTransform().InverseTransformPoint(GetWorldCenterOfMass());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (const btRigidBody* body = LiveBody(state)) {
        // Bullet expects the offset from the centre of mass in world axes and adds angular
        // velocity cross offset. Turning at (0, 2, 0) rad/s, a point 1 m along x gains (0, 0, -2)
        // m/s.
        return ToVector(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
    }
    return velocity;
}

void Rigidbody::MovePosition(const Vector3& position) {
    // A registered body only records the target here, and a later call before it is consumed
    // replaces it. Without a state the transform moves immediately.
    if (state != nullptr) {
        state->pendingPosition = position;
    } else {
        GetTransform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (state != nullptr) {
        state->pendingRotation = rotation;
    } else {
        GetTransform().SetRotation(rotation);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = LiveBody(state);
    if (body == nullptr || isKinematic) {
        return;
    }
    const btVector3 value = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        body->applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        // Bullet divides force by mass, so multiplying first cancels it: 5 m/s² on a mass of 2
        // becomes 10 N.
        body->applyCentralForce(value * mass);
        break;
    case ForceMode::Impulse:
        body->applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        // Setting a velocity directly bypasses the linear factor that Bullet applies to forces and
        // impulses, so it is applied here; an axis with factor 0 gains nothing.
        body->setLinearVelocity(body->getLinearVelocity() + value * body->getLinearFactor());
        break;
    }
    // A sleeping body is not integrated, so without waking it the push would have no visible
    // effect.
    body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(GetRotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = LiveBody(state);
    if (body == nullptr || isKinematic) {
        return;
    }
    const btVector3 value = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body->applyTorque(value);
        break;
    case ForceMode::Acceleration:
        // Inverting the world inverse inertia gives the inertia tensor, which turns the wanted
        // angular acceleration into a torque.
        body->applyTorque(body->getInvInertiaTensorWorld().inverse() * value);
        break;
    case ForceMode::Impulse:
        body->applyTorqueImpulse(value);
        break;
    case ForceMode::VelocityChange:
        body->setAngularVelocity(body->getAngularVelocity() + value * body->getAngularFactor());
        break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetRotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* body = LiveBody(state);
    if (body == nullptr || isKinematic) {
        return;
    }
    const btVector3 value = ToBt(force);
    // Bullet takes the lever arm from the centre of mass in world axes. A push straight through
    // the centre has a zero offset and causes no turning.
    const btVector3 offset = ToBt(position) - body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        body->applyForce(value, offset);
        break;
    case ForceMode::Acceleration:
        body->applyForce(value * mass, offset);
        break;
    case ForceMode::Impulse:
        body->applyImpulse(value, offset);
        break;
    case ForceMode::VelocityChange:
        // Sent as an impulse rather than a direct velocity change, so the offset also produces
        // spin; the mass factor makes the linear part independent of mass.
        body->applyImpulse(value * mass, offset);
        break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 center = GetWorldCenterOfMass();
    const float distance = glm::length(center - position);
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // With radius 4 and distance 1 the falloff is 0.75, so a force of 100 pushes with 75. At
    // exactly the radius it is 0.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // The lowered point changes only the direction; the falloff above keeps the true distance. A
    // modifier of 2 adds 2 to the y part of this vector before it is normalised.
    const Vector3 away = center - (position - Vectors::Up * upwardsModifier);
    const float length = glm::length(away);
    // When the centre sits on the lowered point there is no direction to normalise, so the push
    // goes straight up instead of dividing by zero.
    const Vector3 direction = length > 1e-6f ? away / length : Vectors::Up;
    AddForce(direction * (force * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* body = state ? state->body.get() : nullptr;
    return body != nullptr && !isKinematic && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* body = LiveBody(state);
    if (body == nullptr || isKinematic) {
        return;
    }
    // Velocities are cleared before sleeping so that the body does not resume its old motion when
    // something wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = LiveBody(state); body != nullptr && !isKinematic) {
        body->activate(true);
    }
}

void Rigidbody::Register() {
    EnumBuilder<RigidbodyInterpolation>("RigidbodyInterpolation")
        .Value("None", RigidbodyInterpolation::None)
        .Value("Interpolate", RigidbodyInterpolation::Interpolate)
        .Value("Extrapolate", RigidbodyInterpolation::Extrapolate);
    EnumBuilder<CollisionDetectionMode>("CollisionDetectionMode")
        .Value("Discrete", CollisionDetectionMode::Discrete)
        .Value("Continuous", CollisionDetectionMode::Continuous);
    TypeBuilder<Rigidbody>("Rigidbody")
        .Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetection)
        // A flag set: stored as its number (FreezeAll = 126).
        .Property<int>(
            "constraints", [](const Rigidbody& body) { return static_cast<int>(body.constraints); },
            [](Rigidbody& body, int value) {
                // The mask keeps bits 1 to 6, the ones the flags use, so a stored 255 becomes 126
                // and a stray bit 0 is dropped.
                body.constraints = static_cast<RigidbodyConstraints>(value & 0x7e);
            });
}

} // namespace engine
