#pragma once

#include "engine/physics/internal/Contacts.h"
#include "engine/physics/internal/WorldObjects.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace engine::bullet {

class OverlapFilter;

/// The Bullet world and the records of every collider, body and joint in it. Components register from their
/// enable and disable hooks; structural changes are applied lazily (Flush) before a step or query.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running engine, or null.
    static World* Current();

    btDiscreteDynamicsWorld& Dynamics() { return *dynamics; }

    void AddCollider(Collider& collider);
    /// Removes a collider; with `notify`, pairs it was in end with exit callbacks.
    void RemoveCollider(Collider& collider, bool notify);
    void ColliderChanged(Collider& collider);
    void ForgetCollider(const Collider& collider);

    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    /// A property of a body changed; `rebuild` when its mass or kinematic state did.
    void BodyChanged(Rigidbody& rigidbody, bool rebuild);

    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    /// `reanchor`: the anchors or connected body changed (not only limits).
    void JointChanged(Joint& joint, bool reanchor);

    /// Applies pending structural changes (new, changed and removed colliders, bodies, joints).
    void Flush();
    /// Brings moved transforms, scales and layers into the world.
    void SyncTransforms();
    /// Flush, and SyncTransforms when the settings ask for it: what every query does first.
    void PrepareQuery();
    /// One fixed step: sync, simulate `dt`, write poses back, deliver callbacks.
    void Step(float dt);
    /// Per frame: shows interpolated poses of bodies that ask for them.
    void Interpolate(float frameDelta);
    /// Ends the pairs of a scene that is going away, without callbacks.
    void DropScene(const Scene& scene);

    void SetIgnore(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    bool IsIgnored(const ColliderState& a, const ColliderState& b) const;

    void GravityChanged();
    void LayerMatrixChanged();

    const std::vector<std::unique_ptr<ColliderState>>& Colliders() const { return colliders; }

    const std::vector<std::unique_ptr<BodyState>>& Bodies() const { return bodies; }

    const std::vector<std::unique_ptr<JointState>>& Joints() const { return joints; }

    /// Updates a world object's broadphase box after its pose changed outside a step.
    void UpdateBounds(btCollisionObject& object);
    /// Moves a mover's capsule (after Move or a teleport).
    void PlaceMover(ColliderState& state, const btTransform& transform, bool teleport);

    long long StepCount() const { return stepCount; }

private:
    // Placement of colliders in world objects (WorldFlush.cpp).
    void Place(ColliderState& state);
    void Detach(ColliderState& state);
    void CreateStandalone(ColliderState& state, Motion motion);
    void CreateMover(ColliderState& state);
    void RebuildBody(BodyState& state);
    void BuildBodyShape(BodyState& state);
    void ApplyBodyProperties(BodyState& state);
    void TakeOutOfWorld(BodyState& state);
    void MarkDirty(ColliderState& state);
    void MarkDirty(BodyState& state);
    void RefreshLayers(WorldObject& home);
    Rigidbody* FindAttachedBody(const Collider& collider) const;

    // Joints (WorldJoints.cpp).
    void ConnectJoint(JointState& state);
    void DisconnectJoint(JointState& state);
    void DisconnectJointsOf(const BodyState& body);
    void DriveJoints(float dt);
    void CheckJointBreaks(float dt);

    // Stepping (WorldStep.cpp).
    void RestoreBlendedPoses();
    void SyncBody(BodyState& state);
    void SyncCollider(ColliderState& state);
    void WriteBack();
    void RecordVersions(BodyState& state);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<OverlapFilter> overlapFilter;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<JointState>> joints;
    std::vector<ColliderState*> dirtyColliders;
    std::vector<BodyState*> dirtyBodies;
    bool jointsDirty = false;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;
    Contacts contacts;
    long long stepCount = 0;
    float residual = 0.0f;
    float lastStep = 0.02f;
};

} // namespace engine::bullet
