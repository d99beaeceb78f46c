/*
 * Keeps the registry that ties engine colliders, bodies and joints to Bullet, and owns the Bullet
 * world itself. Adding a collider only creates its record and queues it; its shape is built and
 * placed when Flush runs. Component and record point at each other, so a non-null `state` means
 * registered, and removal has to clear both sides. Records sit behind unique_ptr and keep their
 * address while the vectors reorder, which the raw pointers to them rely on. Ignored pairs are
 * held by instance id, apart from the records.
 */
#include "engine/physics/internal/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/Filters.h"
#include "engine/physics/internal/Settings.h"

#include <algorithm>

namespace engine::bullet {

namespace {

World* currentWorld = nullptr;

// Removes in constant time by moving the last record into the gap, so list order is not stable.
// Erasing index 1 of 5 moves record 4 to slot 1 and sets its index to 1. `state` is freed here and
// must not be used afterwards.
template <typename State> void EraseIndexed(std::vector<std::unique_ptr<State>>& list, State* state) {
    const std::size_t index = state->index;
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->index = index;
    }
    list.pop_back();
}

// Orders the ids so that (a, b) and (b, a) share one key: ids 9 and 4 give (4, 9) either way.
std::pair<std::uint64_t, std::uint64_t> PairOf(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.GetInstanceId().value;
    const std::uint64_t y = b.GetInstanceId().value;
    return x < y ? std::make_pair(x, y) : std::make_pair(y, x);
}

} // namespace

World::World() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    overlapFilter = std::make_unique<OverlapFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(overlapFilter.get());
    // Static objects are asleep and only get new boxes when they move (UpdateBounds).
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->setGravity(ToBt(CurrentSettings().gravity));
    InstallGlobalCallbacks();
    currentWorld = this;

    // Adopt what was enabled before the world existed.
    if (Engine::IsInitialized()) {
        for (Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
            if (body->IsActiveAndEnabled()) {
                AddBody(*body);
            }
        }
        for (Collider* collider : FindObjectsOfType<Collider>()) {
            if (collider->IsActiveAndEnabled()) {
                AddCollider(*collider);
            }
        }
        for (Joint* joint : FindObjectsOfType<Joint>()) {
            if (joint->IsActiveAndEnabled()) {
                AddJoint(*joint);
            }
        }
    }
}

World::~World() {
    // Joints go first because their constraints refer to the bodies. Clearing a component's
    // `state` lets a later world adopt it, since the Add methods skip a component that still has
    // one.
    for (auto& joint : joints) {
        DisconnectJoint(*joint);
        joint->joint->state = nullptr;
    }
    for (auto& state : colliders) {
        if (state->ownObject != nullptr && state->home == &state->ownHome) {
            dynamics->removeCollisionObject(state->ownObject.get());
        }
        state->collider->state = nullptr;
    }
    for (auto& body : bodies) {
        TakeOutOfWorld(*body);
        body->rigidbody->state = nullptr;
    }
    joints.clear();
    // Bodies hold pointers to the colliders' shapes; free them first.
    bodies.clear();
    colliders.clear();
    // A newer world may have taken the pointer over; then it is left alone.
    if (currentWorld == this) {
        currentWorld = nullptr;
    }
}

World* World::Current() {
    return currentWorld;
}

void World::AddCollider(Collider& collider) {
    if (collider.state != nullptr) {
        return;
    }
    auto state = std::make_unique<ColliderState>();
    state->collider = &collider;
    state->index = colliders.size();
    state->layer = collider.GetSceneObject().GetLayer();
    state->dirty = false;
    collider.state = state.get();
    ColliderState* raw = state.get();
    colliders.push_back(std::move(state));
    MarkDirty(*raw);
}

void World::RemoveCollider(Collider& collider, bool notify) {
    ColliderState* state = collider.state;
    if (state == nullptr) {
        return;
    }
    // Exits first, while the collider still answers questions about its body.
    contacts.RemoveCollider(collider, notify);
    // Flush dereferences the queued pointers, so none may stay behind once the record is freed.
    std::vector<ColliderState*>::iterator dirty =
        std::find(dirtyColliders.begin(), dirtyColliders.end(), state);
    if (dirty != dirtyColliders.end()) {
        dirtyColliders.erase(dirty);
    }
    // If the collider was part of a body, this takes that body out of the world, which must happen
    // before the shape is freed with the record.
    Detach(*state);
    collider.state = nullptr;
    EraseIndexed(colliders, state);
}

void World::ColliderChanged(Collider& collider) {
    if (collider.state != nullptr) {
        MarkDirty(*collider.state);
    }
}

// Ignored pairs outlive RemoveCollider, so a collider that is removed and added again keeps them
// until this call.
void World::ForgetCollider(const Collider& collider) {
    const std::uint64_t id = collider.GetInstanceId().value;
    for (auto entry = ignoredPairs.begin(); entry != ignoredPairs.end();) {
        entry = (entry->first == id || entry->second == id) ? ignoredPairs.erase(entry) : std::next(entry);
    }
}

void World::SetIgnore(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) {
        return;
    }
    const auto key = PairOf(a, b);
    // insert tells whether the pair was new and erase how many it removed, so repeating a setting
    // stops here without touching the broadphase.
    const bool changed = ignore ? ignoredPairs.insert(key).second : ignoredPairs.erase(key) > 0;
    if (!changed) {
        return;
    }
    // Re-filter the pairs of both objects.
    for (const Collider* collider : {&a, &b}) {
        // An object outside the world has no broadphase handle; its pairs are filtered when it is
        // added.
        const ColliderState* state = collider->state;
        if (state != nullptr && state->home != nullptr && state->home->object != nullptr &&
            state->home->object->getBroadphaseHandle() != nullptr) {
            dynamics->refreshBroadphaseProxy(state->home->object);
        }
    }
}

bool World::IsIgnored(const Collider& a, const Collider& b) const {
    return !ignoredPairs.empty() && ignoredPairs.count(PairOf(a, b)) > 0;
}

bool World::IsIgnored(const ColliderState& a, const ColliderState& b) const {
    return IsIgnored(*a.collider, *b.collider);
}

void World::GravityChanged() {
    dynamics->setGravity(ToBt(CurrentSettings().gravity));
    // Bullet's own setGravity passes over sleeping bodies, so the value is applied to each body
    // here. Bodies out of the world get it in RebuildBody.
    for (auto& body : bodies) {
        if (body->inWorld) {
            ApplyBodyProperties(*body);
        }
    }
}

void World::LayerMatrixChanged() {
    // Parts of one body share a home; after the first of them RefreshLayers finds nothing changed
    // and returns.
    for (auto& state : colliders) {
        if (state->home != nullptr) {
            RefreshLayers(*state->home);
        }
    }
}

void World::DropScene(const Scene& scene) {
    contacts.DropScene(scene);
}

void World::PrepareQuery() {
    Flush();
    if (CurrentSettings().autoSyncTransforms) {
        SyncTransforms();
    }
}

} // namespace engine::bullet
