/*
 * Keeps the physics world in step with edits to a joint. Setters store the new value and then tell
 * the current world, if there is one, with a flag that says whether the joint must be re-anchored.
 * A new axis or partner also discards the captured rest pose first. Enabling adds the joint to the
 * world; disabling and destruction take it out.
 */
#include "engine/physics/Joint.h"

#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/World.h"

namespace engine {

namespace {

void NotifyWorld(Joint& joint, bool reanchor) {
    if (bullet::World* world = bullet::World::Current()) {
        world->JointChanged(joint, reanchor);
    }
}

} // namespace

Joint::Joint() = default;

// The derived part is already gone here, so RemoveJoint must not call BuildConstraint. A joint
// that was disabled earlier is removed a second time, which RemoveJoint has to accept.
Joint::~Joint() {
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveJoint(*this);
    }
}

Rigidbody* Joint::GetConnectedBody() const {
    return connectedBody.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody = body;
    Reconnect();
}

void Joint::SetAnchor(const Vector3& value) {
    anchor = value;
    NotifyWorld(*this, true);
}

void Joint::SetConnectedAnchor(const Vector3& value) {
    connectedAnchor = value;
    NotifyWorld(*this, false);
}

void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor = value;
    // Turning the option on asks for re-anchoring; turning it off passes false, so no re-anchoring
    // is requested.
    NotifyWorld(*this, value);
}

void Joint::SetAxis(const Vector3& value) {
    axis = value;
    Reconnect();
}

void Joint::SetEnableCollision(bool value) {
    enableCollision = value;
    NotifyWorld(*this, false);
}

void Joint::SettingsChanged() {
    NotifyWorld(*this, false);
}

void Joint::Reconnect() {
    // New axes or a new partner: the rest pose is taken again from the current poses.
    if (state != nullptr) {
        // Cleared before NotifyWorld, so the world already sees the old pose as stale when it is
        // told.
        state->framesTaken = false;
    }
    NotifyWorld(*this, true);
}

void Joint::DriveStep(bullet::JointContext&) const {
}

Vector3 Joint::SecondaryAxis() const {
    return Vectors::Up;
}

void Joint::OnEnable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->AddJoint(*this);
    }
}

void Joint::OnDisable() {
    if (bullet::World* world = bullet::World::Current()) {
        world->RemoveJoint(*this);
    }
}

void Joint::Register() {
    TypeBuilder<Joint>("Joint")
        .Base<Component>()
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("connectedAnchor", &Joint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .Field("axis", &Joint::axis)
        .Field("breakForce", &Joint::breakForce)
        .Field("breakTorque", &Joint::breakTorque)
        .Field("enableCollision", &Joint::enableCollision);
}

} // namespace engine
