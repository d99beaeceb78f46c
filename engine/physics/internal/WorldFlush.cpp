/*
 * Applies queued structural changes to the Bullet world in a fixed order: colliders, bodies,
 * joints. Placing a collider either makes it part of the nearest registered body, which queues
 * that body, or gives it a collision object of its own; rebuilding a body in turn flags the
 * joints. Marking a body dirty takes it out of the world at once, so it is not simulated while its
 * parts change. Bullet objects point back to their `home` and shapes to their collider record.
 */
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/Settings.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

#include <cmath>

namespace engine::bullet {

namespace {

btTransform PoseOf(const Transform& transform) {
    return ToBt(transform.GetPosition(), transform.GetRotation());
}

// A mover's own rotation is left out, so its capsule stays upright.
btTransform MoverPose(const CharacterMover& mover) {
    return btTransform(btQuaternion::getIdentity(), ToBt(mover.GetWorldCenter()));
}

} // namespace

void World::MarkDirty(ColliderState& state) {
    // The flag keeps a record in the queue only once, and RemoveCollider relies on that by erasing
    // a single entry.
    if (!state.dirty) {
        state.dirty = true;
        dirtyColliders.push_back(&state);
    }
}

void World::MarkDirty(BodyState& state) {
    // Its shape may be about to change under it; keep it out of the world until rebuilt.
    TakeOutOfWorld(state);
    if (!state.dirty) {
        state.dirty = true;
        dirtyBodies.push_back(&state);
    }
}

void World::TakeOutOfWorld(BodyState& state) {
    if (state.inWorld) {
        dynamics->removeRigidBody(state.body.get());
        state.inWorld = false;
    }
}

// Starts at the collider's own object and climbs through the parents, so the nearest body wins.
// Bodies that have no record in the world are passed over.
Rigidbody* World::FindAttachedBody(const Collider& collider) const {
    for (const Transform* transform = &collider.GetTransform(); transform != nullptr;
         transform = transform->GetParent()) {
        for (Rigidbody* body : transform->GetSceneObject().GetComponents<Rigidbody>()) {
            if (body->state != nullptr) {
                return body;
            }
        }
    }
    return nullptr;
}

void World::Flush() {
    if (dirtyColliders.empty() && dirtyBodies.empty() && !jointsDirty) {
        return;
    }
    // The swap leaves an empty queue, so a record marked during Place lands there and gets another
    // round. Its flag is cleared beforehand, or MarkDirty would drop that request.
    while (!dirtyColliders.empty()) {
        std::vector<ColliderState*> pending;
        pending.swap(dirtyColliders);
        for (ColliderState* state : pending) {
            state->dirty = false;
            Place(*state);
        }
    }
    // Comes after the colliders because Place and Detach add to this queue. One round is enough,
    // as RebuildBody marks no body.
    std::vector<BodyState*> pendingBodies;
    pendingBodies.swap(dirtyBodies);
    for (BodyState* state : pendingBodies) {
        state->dirty = false;
        RebuildBody(*state);
    }
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& joint : joints) {
            // A rebuild can change the body's principal frame, which the constraint's frames are
            // relative to; the differing revision reveals it. Joints that could not connect
            // earlier are tried again as well.
            const bool moved = (joint->bodyA != nullptr && joint->bodyA->revision != joint->revisionA) ||
                               (joint->bodyB != nullptr && joint->bodyB->revision != joint->revisionB);
            if (joint->dirty || moved || !joint->connected) {
                ConnectJoint(*joint);
            }
        }
    }
}

void World::Detach(ColliderState& state) {
    if (state.home == nullptr) {
        return;
    }
    // An object of its own has to leave the world before it is freed.
    if (state.home == &state.ownHome) {
        dynamics->removeCollisionObject(state.ownObject.get());
        state.ownObject.reset();
        state.ownHome = WorldObject{};
    } else if (BodyState* body = state.home->body) {
        // The body's current shape still refers to this collider's shape. MarkDirty keeps the body
        // out of the world until BuildBodyShape has given it a new one.
        body->parts.erase(std::remove(body->parts.begin(), body->parts.end(), &state), body->parts.end());
        MarkDirty(*body);
    }
    state.home = nullptr;
    state.part = -1;
}

void World::Place(ColliderState& state) {
    Collider& collider = *state.collider;
    // Has to come before the new ShapeBuild below, which lets go of the old shape.
    Detach(state);
    const Transform& transform = collider.GetTransform();
    auto* mover = dynamic_cast<CharacterMover*>(&collider);
    state.build = ShapeBuild{};
    // A mirrored scale of -2 is built as 2; a mover is built unscaled.
    state.build.scale = mover ? Vector3(1.0f) : glm::abs(transform.GetLossyScale());
    collider.BuildShape(state.build);
    state.layer = collider.GetSceneObject().GetLayer();
    state.syncedVersion = transform.Version();
    state.attached = nullptr;
    state.attachedState = nullptr;
    // The collider stays registered without a home, and a later ColliderChanged queues it for
    // another try.
    if (!state.HasShape()) {
        return;
    }
    state.build.shape->setUserPointer(&state);
    if (mover != nullptr) {
        CreateMover(state);
        return;
    }
    Rigidbody* body = FindAttachedBody(collider);
    state.attached = body;
    state.attachedState = body ? body->state : nullptr;
    // Only solid, non-concave colliders become parts of a body. Triggers and concave shapes get
    // their own object, kinematic rather than static when a body carries them, because they move
    // along with it.
    if (body != nullptr && !collider.IsTrigger() && !state.build.concave) {
        body->state->parts.push_back(&state);
        state.home = &body->state->home;
        MarkDirty(*body->state);
        return;
    }
    if (body != nullptr && state.build.concave && !collider.IsTrigger() && !body->IsKinematic() &&
        !state.warnedConcave) {
        state.warnedConcave = true;
        Log::Warning(
            ObjectPath(collider.GetSceneObject()) +
            ": a non-convex mesh or terrain collider cannot be part of a dynamic rigid body; it follows "
            "its transform but pushes nothing");
    }
    CreateStandalone(state, body ? Motion::Kinematic : Motion::Static);
}

void World::CreateStandalone(ColliderState& state, Motion motion) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(state.build.shape.get());
    object->setWorldTransform(PoseOf(state.collider->GetTransform()) * state.build.offset);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                      : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (state.collider->IsTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    state.ownHome = WorldObject{};
    state.ownHome.kind = ObjectKind::Standalone;
    state.ownHome.object = object.get();
    state.ownHome.single = &state;
    state.ownHome.motion = motion;
    state.ownHome.trigger = state.collider->IsTrigger();
    object->setUserPointer(&state.ownHome);
    state.home = &state.ownHome;
    // Bullet can form pairs as soon as an object is added, so its home, user pointer and layer
    // masks are complete before that.
    RefreshLayers(state.ownHome);
    dynamics->addCollisionObject(object.get(), static_cast<int>(state.ownHome.layers),
                                 static_cast<int>(state.ownHome.collidesWith));
    // Bullet refreshes the boxes of active objects only, so a kinematic object must never fall
    // asleep if its box is to follow it.
    if (motion == Motion::Static) {
        object->setActivationState(ISLAND_SLEEPING);
    } else {
        object->forceActivationState(DISABLE_DEACTIVATION);
    }
    state.ownObject = std::move(object);
}

void World::CreateMover(ColliderState& state) {
    const auto& mover = static_cast<const CharacterMover&>(*state.collider);
    // Zero mass makes the new body static; the flags set below replace that with kinematic. As a
    // rigid body, unlike a plain collision object, it can carry a velocity.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, state.build.shape.get(), btVector3(0, 0, 0));
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body->forceActivationState(DISABLE_DEACTIVATION);
    const btTransform pose = MoverPose(mover);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    state.ownHome = WorldObject{};
    state.ownHome.kind = ObjectKind::Mover;
    state.ownHome.object = body.get();
    state.ownHome.single = &state;
    state.ownHome.motion = Motion::Kinematic;
    body->setUserPointer(&state.ownHome);
    state.home = &state.ownHome;
    RefreshLayers(state.ownHome);
    dynamics->addRigidBody(body.get(), static_cast<int>(state.ownHome.layers),
                           static_cast<int>(state.ownHome.collidesWith));
    state.ownObject = std::move(body);
}

void World::PlaceMover(ColliderState& state, const btTransform& transform, bool teleport) {
    // Standalone colliders use plain collision objects, for which upcast gives null.
    auto* body = btRigidBody::upcast(state.ownObject.get());
    if (body == nullptr) {
        return;
    }
    // On a normal move the interpolation transform stays behind, and Bullet turns the gap into
    // velocity: 0.1 m in a step of 0.02 s counts as 5 m/s against touching bodies.
    body->setWorldTransform(transform);
    if (teleport) {
        // No velocity spike for bodies it touches.
        body->setInterpolationWorldTransform(transform);
    }
    UpdateBounds(*body);
}

void World::UpdateBounds(btCollisionObject& object) {
    // An object outside the world has no box to update; it gets one when it is added.
    if (object.getBroadphaseHandle() != nullptr) {
        dynamics->updateSingleAabb(&object);
    }
}

void World::RefreshLayers(WorldObject& home) {
    const Settings& settings = CurrentSettings();
    std::uint32_t layers = 0;
    std::uint32_t collidesWith = 0;
    // A body gets the union of its parts: layers 3 and 5 give bits 8 + 32 = 40, and a layer that
    // either matrix row accepts is let through. Masking with 31 keeps the shift and the row index
    // in range.
    auto add = [&](const ColliderState* state) {
        layers |= 1u << (state->layer & 31);
        collidesWith |= settings.collisionMatrix[static_cast<std::size_t>(state->layer & 31)];
    };
    if (home.body != nullptr) {
        for (const ColliderState* part : home.body->parts) {
            add(part);
        }
    } else if (home.single != nullptr) {
        add(home.single);
    }
    if (layers == home.layers && collidesWith == home.collidesWith) {
        return;
    }
    home.layers = layers;
    home.collidesWith = collidesWith;
    btBroadphaseProxy* proxy = home.object ? home.object->getBroadphaseHandle() : nullptr;
    if (proxy != nullptr) {
        // refreshBroadphaseProxy creates a new proxy from the group and mask of the old one, so
        // they are written first.
        proxy->m_collisionFilterGroup = static_cast<int>(layers);
        proxy->m_collisionFilterMask = static_cast<int>(collidesWith);
        dynamics->refreshBroadphaseProxy(home.object);
    }
}

} // namespace engine::bullet
