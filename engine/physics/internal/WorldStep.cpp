/*
 * Runs one physics step and keeps scene transforms and Bullet bodies in agreement around it.
 * Before the simulation, changed transforms are pushed into Bullet; afterwards the poses of active
 * dynamic bodies are written back, and between steps Interpolate shows blended poses. Both
 * directions meet in syncedVersion: a transform whose version differs from the recorded one was
 * moved from outside, so each write made here must be followed by RecordVersions, or the next sync
 * would take it for a teleport.
 */
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/World.h"

#include <algorithm>

namespace engine::bullet {

namespace {

btTransform PoseOf(const Transform& transform) {
    return ToBt(transform.GetPosition(), transform.GetRotation());
}

Pose ToPose(const btTransform& transform) {
    return Pose{ToVector(transform.getOrigin()), ToQuaternion(transform.getRotation())};
}

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent()) {
        ++depth;
    }
    return depth;
}

/// Parents before children, so that writing a child's world pose is not undone by its parent's.
void SortParentsFirst(std::vector<BodyState*>& list) {
    std::vector<std::pair<int, BodyState*>> keyed;
    keyed.reserve(list.size());
    for (BodyState* state : list) {
        keyed.emplace_back(DepthOf(state->rigidbody->GetTransform()), state);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i] = keyed[i].second;
    }
}

bool SameScale(const Vector3& a, const Vector3& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), Vector3(1e-5f)));
}

// The limit on squared distance amounts to 0.0001 units. The absolute value of the dot product is
// used because q and -q are the same rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-8f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

} // namespace

// Marks the present transforms of the body and its parts as already known to Bullet. Parts are
// included because writing the body's transform also changes the versions of colliders below it.
void World::RecordVersions(BodyState& state) {
    state.syncedVersion = state.rigidbody->GetTransform().Version();
    for (ColliderState* part : state.parts) {
        part->syncedVersion = part->collider->GetTransform().Version();
    }
}

void World::Step(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    lastStep = dt;
    // Restoring comes first so that whatever is synced from a transform below sees the simulated
    // pose and not one blended for display.
    RestoreBlendedPoses();
    SyncTransforms();
    DriveJoints(dt);
    for (auto& state : bodies) {
        if (state->inWorld && state->IsDynamic()) {
            // Velocity and pose are saved before the simulation overwrites them; previousPose
            // becomes the start of the next blend.
            state->stepVelocity = state->body->getLinearVelocity();
            state->previousPose = state->currentPose;
        }
    }
    // With zero substeps Bullet advances by exactly dt in a single step and keeps no leftover time
    // of its own.
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
    CheckJointBreaks(dt);
    ++stepCount;
    // This may leave residual negative until Interpolate adds the frame's time.
    residual -= dt;
    contacts.Update(*dispatcher, stepCount);
}

void World::SyncTransforms() {
    Flush();
    // Bodies go before colliders, since applying a pending move to a body also moves the colliders
    // below it.
    for (auto& state : bodies) {
        SyncBody(*state);
    }
    for (auto& state : colliders) {
        SyncCollider(*state);
    }
    // Scale and parenting changes found above are rebuilt now.
    Flush();
}

void World::SyncBody(BodyState& state) {
    if (!state.inWorld) {
        return;
    }
    Transform& transform = state.rigidbody->GetTransform();
    btRigidBody& body = *state.body;
    const bool kinematic = state.rigidbody->IsKinematic();
    // A requested position or rotation is applied through the transform; the half that was not
    // requested comes from the simulated pose, so setting only a position keeps the current
    // rotation.
    if (state.pendingPosition || state.pendingRotation) {
        const btTransform current = state.ObjectTransform();
        const Vector3 position = state.pendingPosition.value_or(ToVector(current.getOrigin()));
        const Quaternion rotation = state.pendingRotation.value_or(ToQuaternion(current.getRotation()));
        state.pendingPosition.reset();
        state.pendingRotation.reset();
        transform.SetPositionAndRotation(position, rotation);
    }
    const std::uint64_t version = transform.Version();
    if (version == state.syncedVersion) {
        return;
    }
    state.syncedVersion = version;
    // Bullet's frame sits at the centre of mass, so principal is applied here and taken off again
    // in ObjectTransform.
    const btTransform pose = PoseOf(transform) * state.principal;
    body.setWorldTransform(pose);
    // A kinematic body keeps its old interpolation transform, because Bullet derives its velocity
    // from the difference between the two.
    if (!kinematic) {
        // A teleport: no sweep from the old pose, motion kept.
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
        // Both ends of the blend move to the new pose, otherwise Interpolate would slide the body
        // across the gap.
        state.currentPose = ToPose(PoseOf(transform));
        state.previousPose = state.currentPose;
    }
    UpdateBounds(body);
}

void World::SyncCollider(ColliderState& state) {
    if (state.home == nullptr || state.dirty) {
        return;
    }
    Collider& collider = *state.collider;
    const int layer = collider.GetSceneObject().GetLayer();
    // Layers are compared before the version check because changing a layer need not change the
    // transform.
    if (layer != state.layer) {
        state.layer = layer;
        RefreshLayers(*state.home);
    }
    const Transform& transform = collider.GetTransform();
    const std::uint64_t version = transform.Version();
    if (version == state.syncedVersion) {
        return;
    }
    state.syncedVersion = version;
    const bool mover = state.home->kind == ObjectKind::Mover;
    // The shape was built for one scale and one attached body, so a change in either needs a
    // rebuild instead of a move. Scales are compared without sign: -2 matches 2.
    if ((!mover && !SameScale(glm::abs(transform.GetLossyScale()), state.build.scale)) ||
        (!mover && FindAttachedBody(collider) != state.attached)) {
        MarkDirty(state);
        return;
    }
    if (mover) {
        const auto& character = static_cast<const CharacterMover&>(collider);
        // The identity rotation keeps the mover's shape upright however its transform is turned.
        PlaceMover(state, btTransform(btQuaternion::getIdentity(), ToBt(character.GetWorldCenter())), true);
        return;
    }
    if (state.home == &state.ownHome) {
        state.ownObject->setWorldTransform(PoseOf(transform) * state.build.offset);
        UpdateBounds(*state.ownObject);
        return;
    }
    BodyState* body = state.home->body;
    // A collider on the body's own transform cannot shift relative to it, and SyncBody has already
    // handled the move.
    if (body == nullptr || &body->rigidbody->GetTransform() == &transform) {
        return;
    }
    // The pose is taken relative to the body, so moving both together causes no rebuild. With no
    // rotation or offset, a body at (10, 0, 0) and a collider at (10, 1, 0) give (0, 1, 0)
    // wherever the body goes.
    const btTransform poseInBody =
        PoseOf(body->rigidbody->GetTransform()).inverse() * PoseOf(transform) * state.build.offset;
    if (!SamePose(poseInBody, state.poseInBody)) {
        MarkDirty(*body);
    }
}

void World::WriteBack() {
    std::vector<BodyState*> moving;
    for (auto& state : bodies) {
        // Kinematic bodies are left out because their transforms drive Bullet, and sleeping ones
        // because they are not moving.
        if (state->inWorld && state->IsDynamic() && state->body->isActive()) {
            moving.push_back(state.get());
        }
    }
    SortParentsFirst(moving);
    for (BodyState* state : moving) {
        const btTransform pose = state->ObjectTransform();
        state->currentPose = ToPose(pose);
        state->rigidbody->GetTransform().SetPositionAndRotation(state->currentPose.position,
                                                                state->currentPose.rotation);
        state->showsBlendedPose = false;
    }
    // Versions are recorded in a second pass: a parent written later in the first pass could not
    // be allowed to outdate a child's record, and RecordVersions also covers parts on child
    // transforms.
    for (BodyState* state : moving) {
        RecordVersions(*state);
    }
}

// Puts the simulated pose back on bodies that still show a blended one. All versions are checked
// before the first write, since restoring a parent would make its untouched children look moved.
void World::RestoreBlendedPoses() {
    std::vector<BodyState*> restored;
    for (auto& state : bodies) {
        if (!state->showsBlendedPose) {
            continue;
        }
        state->showsBlendedPose = false;
        // Someone moved it since: that move is a teleport for SyncBody.
        if (state->rigidbody->GetTransform().Version() == state->syncedVersion) {
            restored.push_back(state.get());
        }
    }
    SortParentsFirst(restored);
    for (BodyState* state : restored) {
        state->rigidbody->GetTransform().SetPositionAndRotation(state->currentPose.position,
                                                                state->currentPose.rotation);
    }
    for (BodyState* state : restored) {
        RecordVersions(*state);
    }
}

void World::Interpolate(float frameDelta) {
    // Time since the last step, held within one step. With steps of 0.02 s, a residual of 0.012
    // falls to -0.008 after a step; a frame of 0.016 raises it to 0.008, so alpha is 0.4.
    residual = std::clamp(residual + frameDelta, 0.0f, lastStep);
    const float alpha = lastStep > 0.0f ? residual / lastStep : 0.0f;
    std::vector<BodyState*> blended;
    for (auto& state : bodies) {
        // Check every version before writing any: a parent's write changes its children's.
        if (state->inWorld && state->IsDynamic() &&
            state->rigidbody->GetInterpolation() != RigidbodyInterpolation::None &&
            state->rigidbody->GetTransform().Version() == state->syncedVersion) {
            blended.push_back(state.get());
        }
    }
    if (blended.empty()) {
        return;
    }
    SortParentsFirst(blended);
    for (BodyState* state : blended) {
        Pose pose = state->currentPose;
        // Interpolating shows a pose between the last two steps, so the display trails the
        // simulation by up to one step.
        if (state->rigidbody->GetInterpolation() == RigidbodyInterpolation::Interpolate) {
            pose.position = Lerp(state->previousPose.position, state->currentPose.position, alpha);
            pose.rotation = Slerp(state->previousPose.rotation, state->currentPose.rotation, alpha);
        } else if (state->body->isActive()) {
            // Otherwise the position is carried forward from the latest pose: at 5 units per
            // second, alpha 0.4 and a 0.02 s step move it 0.04 ahead. Rotation stays as simulated,
            // and a sleeping body is not pushed.
            pose.position += ToVector(state->body->getLinearVelocity()) * (alpha * lastStep);
        }
        state->rigidbody->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        state->showsBlendedPose = true;
    }
    for (BodyState* state : blended) {
        RecordVersions(*state);
    }
}

} // namespace engine::bullet
