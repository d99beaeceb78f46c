/*
 * Turns a Rigidbody and the colliders riding it into one btRigidBody. Adding a body or changing
 * its structure only queues the record; Flush then calls RebuildBody, which builds the shape,
 * applies the properties and puts the body into the world. Bullet places a body by its centre of
 * mass and principal axes while the engine uses the object's origin, and `principal` holds the
 * step from one to the other. A rebuild raises `revision`, by which Flush finds the joints to
 * reconnect.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/Settings.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

#include <cmath>

namespace engine::bullet {

namespace {

// Position and rotation only; Place hands the scale to the shape builder instead.
btTransform PoseOf(const Transform& transform) {
    return ToBt(transform.GetPosition(), transform.GetRotation());
}

// Below these speeds (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;

} // namespace

void World::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.state != nullptr) {
        return;
    }
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &rigidbody;
    state->index = bodies.size();
    rigidbody.state = state.get();
    BodyState* raw = state.get();
    bodies.push_back(std::move(state));
    MarkDirty(*raw);
    // Colliders below may now ride this body.
    for (Collider* collider : rigidbody.GetSceneObject().GetComponentsInChildren<Collider>(true)) {
        if (collider->state != nullptr) {
            MarkDirty(*collider->state);
        }
    }
}

void World::RemoveBody(Rigidbody& rigidbody) {
    BodyState* state = rigidbody.state;
    if (state == nullptr) {
        return;
    }
    // Constraints and collision exceptions refer to the btRigidBody, so they are undone while it
    // still exists.
    DisconnectJointsOf(*state);
    if (state->body != nullptr) {
        // After a later AddBody there is no Bullet body to read from, and RebuildBody starts from
        // these velocities.
        rigidbody.velocity = ToVector(state->body->getLinearVelocity());
        rigidbody.angularVelocity = ToVector(state->body->getAngularVelocity());
    }
    TakeOutOfWorld(*state);
    // `home` points into the record that is about to be freed. Once it is null, Detach has nothing
    // to undo when the collider is placed again.
    for (ColliderState* part : state->parts) {
        part->home = nullptr;
        part->part = -1;
        MarkDirty(*part);
    }
    state->parts.clear();
    // Triggers and concave colliders ride the body without being parts, so they are found by
    // attachedState. Placing them again looks for another registered body further up.
    for (auto& collider : colliders) {
        if (collider->attachedState == state) {
            collider->attached = nullptr;
            collider->attachedState = nullptr;
            MarkDirty(*collider);
        }
    }
    // Flush would otherwise rebuild a freed record.
    dirtyBodies.erase(std::remove(dirtyBodies.begin(), dirtyBodies.end(), state), dirtyBodies.end());
    for (auto& joint : joints) {
        if (joint->bodyA == state) {
            joint->bodyA = nullptr;
        }
        if (joint->bodyB == state) {
            joint->bodyB = nullptr;
        }
    }
    rigidbody.state = nullptr;
    const std::size_t index = state->index;
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->index = index;
    }
    bodies.pop_back();
}

void World::BodyChanged(Rigidbody& rigidbody, bool rebuild) {
    BodyState* state = rigidbody.state;
    if (state == nullptr) {
        return;
    }
    // Only a body in the world can be updated in place; one still waiting for its first rebuild
    // has no Bullet body yet. Mass needs the rebuild because the inertia is computed with the
    // shape.
    if (rebuild || !state->inWorld) {
        MarkDirty(*state);
    } else {
        ApplyBodyProperties(*state);
    }
}

void World::BuildBodyShape(BodyState& state) {
    const btTransform toBody = PoseOf(state.rigidbody->GetTransform()).inverse();
    for (ColliderState* part : state.parts) {
        // With the body at x = 5, the collider's object at x = 7 and a shape offset of 1, all
        // unrotated, this gives x = 3. The pose is relative to the object's origin, not to
        // `principal`.
        part->poseInBody = toBody * PoseOf(part->collider->GetTransform()) * part->build.offset;
    }
    // Bullet treats zero mass as static, so a dynamic body needs a small positive minimum.
    const float mass = std::max(state.rigidbody->GetMass(), 1e-4f);
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    // A single part needs no compound: the body takes over the shape's own frame, and `principal`
    // is simply the part's pose.
    if (state.parts.size() == 1) {
        ColliderState& only = *state.parts.front();
        shape = only.build.shape.get();
        state.principal = only.poseInBody;
        shape->calculateLocalInertia(mass, state.localInertia);
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.parts.size()));
        if (state.parts.empty()) {
            state.principal = btTransform::getIdentity();
            // A body without colliders turns like a 1 m ball.
            state.localInertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            float volume = 0.0f;
            for (const ColliderState* part : state.parts) {
                volume += part->build.volume;
            }
            std::vector<btScalar> masses;
            for (ColliderState* part : state.parts) {
                compound->addChildShape(part->poseInBody, part->build.shape.get());
                // Mass is split by volume: 10 kg over volumes 3 and 1 gives 7.5 and 2.5. If the
                // total volume is zero, the parts share equally.
                const float share = volume > 0.0f ? part->build.volume / volume
                                                  : 1.0f / static_cast<float>(state.parts.size());
                masses.push_back(std::max(mass * share, 1e-6f));
            }
            // Bullet wants the centre of mass at the body's origin and a diagonal inertia. This
            // call only computes such a frame; the loop below moves the children into it, leaving
            // the bounding box to one recalculation at the end.
            compound->calculatePrincipalAxisTransform(masses.data(), state.principal, state.localInertia);
            const btTransform toPrincipal = state.principal.inverse();
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
            }
            compound->recalculateLocalAabb();
        }
        shape = compound.get();
    }
    if (state.body == nullptr) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, state.localInertia);
        state.body = std::make_unique<btRigidBody>(info);
    } else {
        state.body->setCollisionShape(shape);
    }
    // The body now points at the new shape; the old compound can go.
    state.compound = std::move(compound);
    state.home.kind = ObjectKind::Body;
    state.home.object = state.body.get();
    state.home.body = &state;
    state.home.single = state.parts.size() == 1 ? state.parts.front() : nullptr;
    state.home.trigger = false;
    for (std::size_t i = 0; i < state.parts.size(); ++i) {
        state.parts[i]->home = &state.home;
        // Children were added in the order of `parts`, so i is also the child index; -1 means the
        // shape is used without a compound.
        state.parts[i]->part = state.compound ? static_cast<int>(i) : -1;
        state.parts[i]->attached = state.rigidbody;
        state.parts[i]->attachedState = &state;
    }
    state.body->setUserPointer(&state.home);
}

// Applies what needs no new shape, both to a freshly built body and to one already in the world.
// Mass is set before gravity because Bullet turns the acceleration into a force with it. A drag of
// 1 becomes a damping of 1 - 1/e = 0.632, and a step of 0.02 s then keeps e^-0.02, about 98 %, of
// the velocity.
void World::ApplyBodyProperties(BodyState& state) {
    const Rigidbody& rigidbody = *state.rigidbody;
    btRigidBody& body = *state.body;
    const bool kinematic = rigidbody.IsKinematic();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Zero mass makes Bullet set the static flag by itself, which is why setCollisionFlags
        // comes after both branches.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(std::max(rigidbody.GetMass(), 1e-4f), state.localInertia);
        // Left from a time as a kinematic body. The plain setActivationState cannot leave this
        // state, hence the forced change.
        if (body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    state.home.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    // Our drag is a rate per second; Bullet's damping is the fraction lost per second.
    body.setDamping(1.0f - std::exp(-rigidbody.GetDrag()), 1.0f - std::exp(-rigidbody.GetAngularDrag()));
    if (rigidbody.GetUseGravity() && !kinematic) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(CurrentSettings().gravity));
    } else {
        // The zero vector alone would not last: addRigidBody and the world's setGravity hand out
        // world gravity to bodies without this flag.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const RigidbodyConstraints frozen = rigidbody.GetConstraints();
    auto factor = [frozen](RigidbodyConstraints axis) {
        return HasAny(frozen, axis) ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    if (rigidbody.GetCollisionDetectionMode() == CollisionDetectionMode::Continuous && !kinematic) {
        btVector3 min;
        btVector3 max;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 extent = (max - min) * 0.5f;
        // A local box of 1 x 0.2 x 2 has a smallest half extent of 0.1, so sweeping starts above
        // 0.05 m of motion in a step, with a sphere of radius 0.04. The minimum keeps a flat shape
        // from giving a threshold of zero, which would switch sweeping off.
        const float smallest = std::max(std::min({extent.x(), extent.y(), extent.z()}), 0.01f);
        body.setCcdMotionThreshold(smallest * 0.5f);
        body.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Expects the body to be out of the world, which MarkDirty sees to, and leaves it inside.
void World::RebuildBody(BodyState& state) {
    Rigidbody& rigidbody = *state.rigidbody;
    const Transform& transform = rigidbody.GetTransform();
    // Keep the simulated pose and motion through a rebuild unless the transform was moved meanwhile.
    const bool hadBody = state.body != nullptr;
    const bool moved = !hadBody || transform.Version() != state.syncedVersion;
    const btTransform objectPose = moved ? PoseOf(transform) : state.ObjectTransform();
    const btVector3 linear = hadBody ? state.body->getLinearVelocity() : ToBt(rigidbody.velocity);
    const btVector3 angular = hadBody ? state.body->getAngularVelocity() : ToBt(rigidbody.angularVelocity);
    // Read before ApplyBodyProperties, which may force another activation state.
    const int activation = hadBody ? state.body->getActivationState() : ACTIVE_TAG;
    BuildBodyShape(state);
    ApplyBodyProperties(state);
    const btTransform bodyPose = objectPose * state.principal;
    state.body->setWorldTransform(bodyPose);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so a
    // rebuild must not leave one.
    state.body->setInterpolationWorldTransform(bodyPose);
    if (!rigidbody.IsKinematic()) {
        state.body->setLinearVelocity(linear);
        state.body->setAngularVelocity(angular);
        if (activation == ISLAND_SLEEPING && !moved) {
            state.body->setActivationState(ISLAND_SLEEPING);
        } else {
            state.body->activate(true);
        }
    }
    // The body has no broadphase proxy yet; this only works out the masks that addRigidBody takes
    // below.
    RefreshLayers(state.home);
    dynamics->addRigidBody(state.body.get(), static_cast<int>(state.home.layers),
                           static_cast<int>(state.home.collidesWith));
    state.inWorld = true;
    ++state.revision;
    jointsDirty = true;
    // Lets the next rebuild tell whether the transform was moved in between.
    state.syncedVersion = transform.Version();
    state.currentPose = Pose{ToVector(objectPose.getOrigin()), ToQuaternion(objectPose.getRotation())};
    // Equal poses leave no motion to blend across the rebuild.
    state.previousPose = state.currentPose;
    state.showsBlendedPose = false;
}

} // namespace engine::bullet
