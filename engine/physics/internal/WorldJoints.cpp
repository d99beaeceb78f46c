/*
 * Connects Joint components to Bullet constraints, drives them in every step and breaks them under
 * load. AddJoint and JointChanged only set flags; ConnectJoint runs from Flush once the bodies are
 * rebuilt, works out the joint frame on both sides and lets the Joint build its constraint.
 * DriveJoints clears the measured loads and collects the drive forces, and CheckJointBreaks adds
 * those to the constraint's feedback, so the simulation has to run between the two.
 */
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

#include <glm/gtc/quaternion.hpp>

namespace engine::bullet {

namespace {

btTransform PoseOf(const Transform& transform) {
    return ToBt(transform.GetPosition(), transform.GetRotation());
}

/// The joint frame in world space: x along `axis`, y along `secondary` made orthogonal.
Quaternion FrameRotation(const Vector3& axis, const Vector3& secondary) {
    Vector3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vectors::Right;
    Vector3 y = secondary - x * glm::dot(x, secondary);
    // `secondary` is parallel to the axis or zero, so another direction is needed. Up serves
    // unless the axis is nearly vertical: for an axis of (0, 1, 0), x.y is 1 and Forward is taken.
    // Subtracting the part along x keeps y perpendicular.
    if (glm::length(y) < 1e-4f) {
        y = std::abs(x.y) < 0.9f ? Vectors::Up - x * x.y : Vectors::Forward - x * x.z;
    }
    y = glm::normalize(y);
    const Vector3 z = glm::cross(x, y);
    return glm::quat_cast(glm::mat3(x, y, z));
}

Rigidbody* OwnBody(const Joint& joint) {
    for (Rigidbody* body : joint.GetSceneObject().GetComponents<Rigidbody>()) {
        if (body->IsActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

} // namespace

void World::AddJoint(Joint& joint) {
    if (joint.state != nullptr) {
        return;
    }
    auto state = std::make_unique<JointState>();
    state->joint = &joint;
    state->index = joints.size();
    joint.state = state.get();
    joints.push_back(std::move(state));
    jointsDirty = true;
}

void World::RemoveJoint(Joint& joint) {
    JointState* state = joint.state;
    if (state == nullptr) {
        return;
    }
    // Bullet must drop the constraint before the record that owns it is freed.
    DisconnectJoint(*state);
    joint.state = nullptr;
    const std::size_t index = state->index;
    if (index + 1 != joints.size()) {
        joints[index] = std::move(joints.back());
        joints[index]->index = index;
    }
    joints.pop_back();
}

void World::JointChanged(Joint& joint, bool reanchor) {
    if (joint.state == nullptr) {
        return;
    }
    joint.state->dirty = true;
    // Kept until the next connection, so a later change of limits alone does not cancel a pending
    // re-anchoring.
    joint.state->reanchor = joint.state->reanchor || reanchor;
    jointsDirty = true;
}

void World::DisconnectJoint(JointState& state) {
    if (state.constraint != nullptr) {
        dynamics->removeConstraint(state.constraint.get());
        state.constraint.reset();
    }
    // Takes back only an exception this joint set itself. It needs both body pointers, so this
    // must run before they are cleared or the bodies freed.
    if (state.ignoresPair && state.bodyA != nullptr && state.bodyB != nullptr) {
        state.bodyA->body->setIgnoreCollisionCheck(state.bodyB->body.get(), false);
    }
    state.ignoresPair = false;
    state.connected = false;
}

void World::DisconnectJointsOf(const BodyState& body) {
    for (auto& joint : joints) {
        if (joint->bodyA == &body || joint->bodyB == &body) {
            DisconnectJoint(*joint);
            joint->dirty = true;
            jointsDirty = true;
        }
    }
}

void World::ConnectJoint(JointState& state) {
    // Uses the old body pointers, which are cleared just below.
    DisconnectJoint(state);
    state.dirty = false;
    state.bodyA = nullptr;
    state.bodyB = nullptr;
    Joint& joint = *state.joint;
    // Keeps a later Flush from connecting a joint again after it has snapped.
    if (joint.broken) {
        return;
    }
    Rigidbody* own = OwnBody(joint);
    if (own == nullptr) {
        // The flag stops the message from repeating, as an unconnected joint is tried again on
        // later flushes.
        if (!state.warnedNoBody) {
            state.warnedNoBody = true;
            Log::Warning(ObjectPath(joint.GetSceneObject()) +
                         ": a joint needs a rigid body on its own object");
        }
        return;
    }
    Rigidbody* other = joint.GetConnectedBody();
    if (other == own) {
        if (!state.warnedNoBody) {
            state.warnedNoBody = true;
            Log::Warning(ObjectPath(joint.GetSceneObject()) + ": a joint cannot connect a body to itself");
        }
        return;
    }
    // Wait until both bodies are in the world.
    if (own->state == nullptr || !own->state->inWorld ||
        (other != nullptr && (other->state == nullptr || !other->state->inWorld))) {
        // Nothing needs to be queued here: RebuildBody sets jointsDirty when a body enters the
        // world, and Flush then takes up joints that are not connected.
        return;
    }
    BodyState& a = *own->state;
    BodyState* b = other ? other->state : nullptr;
    const Transform& transformA = own->GetTransform();
    // The frames are taken on the first connection and reused later, so that pose remains the
    // joint's rest pose. A hinge turned by 30 degrees when its body is rebuilt still reads 30, not
    // zero. Without a second body, frameInB is in world space.
    if (!state.framesTaken) {
        const Quaternion frame = FrameRotation(transformA.TransformDirection(joint.axis),
                                               transformA.TransformDirection(joint.SecondaryAxis()));
        state.frameInA = glm::inverse(transformA.GetRotation()) * frame;
        state.frameInB = other ? glm::inverse(other->GetTransform().GetRotation()) * frame : frame;
        state.framesTaken = true;
    }
    const Vector3 anchorWorld = transformA.TransformPoint(joint.anchor);
    // For an anchor at (2, 1, 0) in the world and an unrotated, unscaled other body at (5, 0, 0),
    // the connected anchor becomes (-3, 1, 0). Without another body it is the world point itself.
    if (state.reanchor && joint.autoConfigureConnectedAnchor) {
        joint.connectedAnchor =
            other ? other->GetTransform().InverseTransformPoint(anchorWorld) : anchorWorld;
    }
    state.reanchor = false;
    const btTransform worldA(ToBt(transformA.GetRotation() * state.frameInA), ToBt(anchorWorld));
    btTransform worldB(ToBt(state.frameInB), ToBt(joint.connectedAnchor));
    if (other != nullptr) {
        const Transform& transformB = other->GetTransform();
        worldB = btTransform(ToBt(transformB.GetRotation() * state.frameInB),
                             ToBt(transformB.TransformPoint(joint.connectedAnchor)));
    }
    JointContext context;
    context.bodyA = a.body.get();
    context.bodyB = b ? b->body.get() : &btTypedConstraint::getFixedBody();
    // Bullet measures constraint frames from the centre of mass, so `principal` is applied on top
    // of the object's pose. The fixed body sits at the world origin, which is why worldB can be
    // used as it is.
    context.frameA = (PoseOf(transformA) * a.principal).inverse() * worldA;
    context.frameB = b ? (PoseOf(other->GetTransform()) * b->principal).inverse() * worldB : worldB;
    joint.BuildConstraint(context);
    state.bodyA = &a;
    state.bodyB = b;
    state.revisionA = a.revision;
    state.revisionB = b ? b->revision : -1;
    state.bodyFrameA = context.frameA;
    state.bodyFrameB = context.frameB;
    if (context.constraint != nullptr) {
        // The constraint keeps this pointer and writes the step's loads through it, so the
        // feedback must live as long as the constraint; the record holds both.
        context.constraint->setJointFeedback(&state.feedback);
        context.constraint->enableFeedback(true);
        dynamics->addConstraint(context.constraint.get(), !joint.enableCollision);
        state.constraint = std::move(context.constraint);
    } else if (b != nullptr && !joint.enableCollision) {
        // With no constraint, addConstraint cannot switch off collision between the two bodies, so
        // it is done on the body and remembered for DisconnectJoint.
        a.body->setIgnoreCollisionCheck(b->body.get(), true);
        state.ignoresPair = true;
    }
    state.connected = true;
    // A sleeping body would not respond to the new joint until something else woke it.
    a.body->activate(true);
    if (b != nullptr) {
        b->body->activate(true);
    }
}

void World::DriveJoints(float dt) {
    for (auto& state : joints) {
        // Joints between sleeping bodies are not solved and would keep showing old loads. The
        // empty parentheses matter: they zero the members, which btVector3's own default
        // constructor does not.
        state->feedback = btJointFeedback();
        state->driveForce = btVector3(0, 0, 0);
        state->driveTorque = btVector3(0, 0, 0);
        if (!state->connected || state->bodyA == nullptr) {
            continue;
        }
        JointContext context;
        context.bodyA = state->bodyA->body.get();
        context.bodyB = state->bodyB ? state->bodyB->body.get() : &btTypedConstraint::getFixedBody();
        context.frameA = state->bodyFrameA;
        context.frameB = state->bodyFrameB;
        context.current = state->constraint.get();
        context.deltaTime = dt;
        state->joint->DriveStep(context);
        state->driveForce = context.driveForce;
        state->driveTorque = context.driveTorque;
    }
}

void World::CheckJointBreaks(float) {
    for (std::size_t i = 0; i < joints.size(); ++i) {
        JointState& state = *joints[i];
        Joint& joint = *state.joint;
        if (!state.connected || state.bodyA == nullptr) {
            continue;
        }
        const btRigidBody& bodyA = *state.bodyA->body;
        const btVector3 force = state.feedback.m_appliedForceBodyA + state.driveForce;
        // The anchor in world space serves as the lever arm below. A force of 10 along y at an
        // anchor 2 m along x from the centre of mass shows up in Bullet's torque as 20 about z;
        // subtracting 2 x 10 leaves 0, so a plain pull does not count as twisting.
        const btVector3 anchor = bodyA.getWorldTransform() * state.bodyFrameA.getOrigin();
        // Bullet reports torque about the centre of mass; the joint's own torque is about its anchor.
        const btVector3 torque =
            state.feedback.m_appliedTorqueBodyA + state.driveTorque -
            (anchor - bodyA.getCenterOfMassPosition()).cross(state.feedback.m_appliedForceBodyA);
        joint.currentForce = ToVector(force);
        joint.currentTorque = ToVector(torque);
        // A limit of kUnbreakable or more turns the check off, and a load exactly at the limit
        // still holds.
        const bool overForce = joint.breakForce < kUnbreakable && force.length() > joint.breakForce;
        const bool overTorque = joint.breakTorque < kUnbreakable && torque.length() > joint.breakTorque;
        if (overForce || overTorque) {
            // Takes effect at once, so the joint no longer acts even if the component itself lives
            // a little longer.
            DisconnectJoint(state);
            joint.broken = true;
            Destroy(&joint);
        }
    }
}

} // namespace engine::bullet
