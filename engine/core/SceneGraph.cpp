/*
 * Creates, activates, moves and frees scene objects, and calls component hooks in the order those
 * changes need. Destroying has two steps: marking puts ids into a shared pending state, and the
 * flush resolves them later and frees what still exists. Starts wait in the same state until they
 * are run in a sorted pass. The queues hold ids rather than pointers because an object can go
 * between being queued and being handled. Hierarchies and whole scenes are taken down in stages:
 * stop and disable everything, run the destroy hooks, then free the memory.
 */
#include "engine/core/detail/SceneGraph.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Invocations.h"
#include "engine/core/detail/Scheduler.h"

#include <algorithm>
#include <fmt/format.h>

#include <unordered_set>

namespace engine {
namespace {

// `due` is on the Time::PreciseTime() clock: a delay of 2.5 asked for at 10.0 is due at 12.5. If
// the object goes earlier, the id resolves to null and the entry is dropped.
struct TimedDestroy {
    ObjectId id;
    double due = 0.0;
};

// Work put off to the next flush or start pass. `foreignDestroyer` is not queued work: it handles
// objects that are neither scene objects nor components.
struct PendingState {
    std::vector<ObjectId> destroyed;
    std::vector<TimedDestroy> timed;
    std::vector<ObjectId> starts;
    std::function<void(Object&)> foreignDestroyer;
};

PendingState& Pending() {
    static PendingState state;
    return state;
}

/// This object and every descendant, depth first.
void CollectHierarchy(SceneObject& root, std::vector<SceneObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) {
        CollectHierarchy(child->GetSceneObject(), out);
    }
}

// Routines and invocations are looked up by instance id, so this must run while the component
// still exists.
void StopComponent(Component& component) {
    detail::Scheduler::Get().StopAll(component.GetInstanceId());
    detail::Invocations::Get().Cancel(component.GetInstanceId(), {});
}

} // namespace

void SceneGraph::SetForeignDestroyer(std::function<void(Object&)> destroyer) {
    Pending().foreignDestroyer = std::move(destroyer);
}

// The transform goes straight into the component list as its first entry, so its hooks wait for
// ActivateHierarchy. The object joins the scene before that call, so hooks find it already listed
// there. The returned pointer is owned by the scene.
SceneObject* SceneGraph::CreateObject(std::string name, Scene& scene, bool active) {
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), &scene));
    object->activeSelf = active;
    HierarchyChanged();
    auto transform = std::make_unique<Transform>();
    transform->owner = object.get();
    object->transform = transform.get();
    object->components.push_back(std::move(transform));
    SceneObject* raw = object.get();
    scene.objects.push_back(std::move(object));
    if (raw->ActiveInHierarchy()) {
        ActivateHierarchy(*raw);
    }
    return raw;
}

// Takes ownership and returns null for null input. On an inactive object no hook runs here;
// ActivateHierarchy creates and enables the component later.
Component* SceneGraph::AddComponent(SceneObject& object, std::unique_ptr<Component> component) {
    if (component == nullptr) {
        return nullptr;
    }
    component->owner = &object;
    if (component->GetName().empty()) {
        component->SetName(object.GetName());
    }
    Component* raw = component.get();
    object.components.push_back(std::move(component));
    if (object.ActiveInHierarchy()) {
        Hooks::Create(*raw);
        // Both conditions are read after the create hook, which may have disabled the component or
        // deactivated the object.
        if (raw->IsEnabled() && object.ActiveInHierarchy()) {
            Hooks::Enable(*raw);
        }
    }
    return raw;
}

// Changes the flag alone: unlike SetActive, it does not enable, disable or stop components.
void SceneGraph::SetActiveFlag(SceneObject& object, bool value) {
    object.activeSelf = value;
    HierarchyChanged();
}

bool SceneGraph::IsLive(const Scene& scene) {
    return scene.live;
}

// Activates nothing itself; a scene switch calls ActivateHierarchy on each root afterwards.
void SceneGraph::SetLive(Scene& scene, bool live) {
    scene.live = live;
    HierarchyChanged();
}

// Runs hooks parent first: an object's own components, then its children. Components that already
// have their create or enable hook behind them are skipped, so calling it on a partly active
// hierarchy is fine.
void SceneGraph::ActivateHierarchy(SceneObject& root) {
    if (!root.ActiveInHierarchy()) {
        return;
    }
    // Indexed, with the size read again each time, because a hook may add components and
    // reallocate the vector. Such a component already got its hooks in AddComponent, and the
    // checks below pass over it.
    for (std::size_t index = 0; index < root.components.size(); ++index) {
        Component& component = *root.components[index];
        // An earlier hook may have deactivated this object; the rest of its components and its
        // children then stay untouched.
        if (!root.ActiveInHierarchy()) {
            return;
        }
        if (!component.created) {
            Hooks::Create(component);
        }
        if (component.IsEnabled() && !component.activeState && root.ActiveInHierarchy()) {
            Hooks::Enable(component);
        }
    }
    // Copy: hooks may reparent.
    const std::vector<Transform*> children = root.GetTransform().Children();
    for (Transform* child : children) {
        ActivateHierarchy(child->GetSceneObject());
    }
}

// An object whose own flag is off ends the descent, since its subtree was already inactive.
// Routines and invocations are cancelled, not paused, so activating the object again does not
// bring them back.
void SceneGraph::DeactivateHierarchy(SceneObject& root) {
    if (!root.ActiveSelf()) {
        return;
    }
    for (std::size_t index = 0; index < root.Components().size(); ++index) {
        Component& component = *root.Components()[index];
        StopComponent(component);
        Hooks::Disable(component);
    }
    const std::vector<Transform*> children = root.GetTransform().Children();
    for (Transform* child : children) {
        DeactivateHierarchy(child->GetSceneObject());
    }
}

// Hooks run only when the state in the hierarchy really changes. Setting a child to true under an
// inactive parent just stores the flag: wasActive is false and ActiveInHierarchy() is still false,
// so activation waits for the parent.
void SceneGraph::SetActive(SceneObject& object, bool value) {
    if (object.activeSelf == value) {
        return;
    }
    const bool wasActive = object.ActiveInHierarchy();
    if (!value && wasActive) {
        // Disable hooks see the object still flagged active, as it was.
        DeactivateHierarchy(object);
    }
    object.activeSelf = value;
    HierarchyChanged();
    if (value && !wasActive && object.ActiveInHierarchy()) {
        ActivateHierarchy(object);
    }
}

// Pass a root: the parent link is not cut here. No hooks run, and object addresses stay the same
// because only the owning pointers move.
void SceneGraph::MoveToScene(SceneObject& root, Scene& target) {
    Scene* source = root.scene;
    // With source and target equal, the loop below would push into the vector it is walking and
    // invalidate its iterators.
    if (source == &target || source == nullptr) {
        return;
    }
    // One pass that keeps scene order on both sides and allocates nothing but the target's growth:
    // pooled objects move between scenes on every pop and return.
    auto& objects = source->objects;
    // `kept` is the next slot to fill in the source. Moving R out of A, R, C, B, where C is R's
    // child, sends R and C to the target and shifts B into slot 1, leaving A, B.
    auto kept = objects.begin();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        // The root itself moves only if IsChildOf holds for a transform and itself.
        if ((*it)->transform->IsChildOf(*root.transform)) {
            (*it)->scene = &target;
            target.objects.push_back(std::move(*it));
        } else {
            if (kept != it) {
                *kept = std::move(*it);
            }
            ++kept;
        }
    }
    // The slots from `kept` on hold only moved-from pointers by now.
    objects.erase(kept, objects.end());
    HierarchyChanged();
}

// Runs no hooks and frees nothing; the object stays usable until the flush. Marking it again does
// nothing.
void SceneGraph::MarkDestroyed(Object& object) {
    if (object.destroyMarked) {
        return;
    }
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        std::vector<SceneObject*> hierarchy;
        CollectHierarchy(*sceneObject, hierarchy);
        // Each member is queued: one detached before the flush must still go, as it reads as marked.
        // Members still below the root are freed with it and then resolve to null.
        for (SceneObject* member : hierarchy) {
            member->destroyMarked = true;
            // A child marked before its parent is queued twice; the second id resolves to null
            // once the first has been handled.
            Pending().destroyed.push_back(member->GetInstanceId());
        }
        return;
    } else if (dynamic_cast<Transform*>(&object) != nullptr) {
        Log::Error(fmt::format("{}: a transform cannot be destroyed; destroy its object instead",
                               ObjectPath(static_cast<Transform&>(object).GetSceneObject())));
        return;
    }
    object.destroyMarked = true;
    Pending().destroyed.push_back(object.GetInstanceId());
}

// A delay of zero or less marks at once. With a positive delay the object does not read as marked
// until a flush finds it due.
void SceneGraph::MarkDestroyed(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        MarkDestroyed(object);
        return;
    }
    Pending().timed.push_back({object.GetInstanceId(), Time::PreciseTime() + delaySeconds});
}

namespace {

// Every component in the hierarchy is stopped and disabled before the first destroy hook, so no
// destroy hook runs beside a sibling that is still enabled.
void FreeHierarchy(SceneObject& root) {
    std::vector<SceneObject*> hierarchy;
    CollectHierarchy(root, hierarchy);
    for (SceneObject* object : hierarchy) {
        for (const auto& component : object->Components()) {
            StopComponent(*component);
            Hooks::Disable(*component);
        }
    }
    detail::Scheduler::Get().ReleaseStopped();
    for (SceneObject* object : hierarchy) {
        for (const auto& component : object->Components()) {
            // Components on objects that were never active had no create hook, so they get no
            // destroy hook either.
            if (component->HasBeenCreated()) {
                Hooks::Destroy(*component);
            }
        }
    }
    SceneGraph::Free(root, hierarchy);
}

} // namespace

// `hierarchy` must hold the root and all its descendants. Only the link to the surviving parent is
// cut, as the inner links die with their objects. `root` dangles on return.
void SceneGraph::Free(SceneObject& root, const std::vector<SceneObject*>& hierarchy) {
    if (Transform* parent = root.transform->parent) {
        std::erase(parent->children, root.transform);
        root.transform->parent = nullptr;
        HierarchyChanged();
    }
    // The set keeps this to one pass over the scene, however large the hierarchy is.
    const std::unordered_set<SceneObject*> freeing(hierarchy.begin(), hierarchy.end());
    std::erase_if(root.scene->objects, [&](const auto& object) { return freeing.contains(object.get()); });
}

// Frees at once, with no hooks and no stopping of routines, unlike the path through MarkDestroyed.
void SceneGraph::Discard(SceneObject& root) {
    std::vector<SceneObject*> hierarchy;
    CollectHierarchy(root, hierarchy);
    Free(root, hierarchy);
}

// The reference is dead on return: the erase at the end frees the component.
void SceneGraph::FreeComponent(Component& component) {
    StopComponent(component);
    detail::Scheduler::Get().ReleaseStopped();
    Hooks::Disable(component);
    if (component.created) {
        Hooks::Destroy(component);
    }
    auto& components = component.owner->components;
    std::erase_if(components, [&](const auto& owned) { return owned.get() == &component; });
}

// Timed entries come first, so an object that falls due now goes in this same flush.
void SceneGraph::FlushDestroyed() {
    PendingState& state = Pending();
    const double now = Time::PreciseTime();
    std::erase_if(state.timed, [&](const TimedDestroy& timed) {
        if (timed.due > now) {
            return false;
        }
        if (Object* object = ResolveObject(timed.id)) {
            // Marking adds to `destroyed`, not to `timed`, so the erase in progress is
            // undisturbed.
            MarkDestroyed(*object);
        }
        return true;
    });
    // Destroy hooks may destroy more; those go in the same flush.
    for (int round = 0; round < 16 && !state.destroyed.empty(); ++round) {
        // Taking the whole batch lets hooks queue more while it is walked. Whatever is still
        // queued after 16 rounds waits for the next flush.
        const std::vector<ObjectId> batch = std::exchange(state.destroyed, {});
        for (ObjectId id : batch) {
            Object* object = ResolveObject(id);
            if (object == nullptr) {
                continue;
            }
            if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
                FreeHierarchy(*sceneObject);
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                // A marked owner is queued itself and takes this component along, hooks included.
                if (!component->owner->destroyMarked) {
                    FreeComponent(*component);
                }
            } else if (state.foreignDestroyer) {
                state.foreignDestroyer(*object);
            }
        }
    }
}

// The Scene itself survives, empty and not live.
void SceneGraph::UnloadScene(Scene& scene) {
    const std::vector<SceneObject*> objects = scene.Objects();
    for (SceneObject* object : objects) {
        for (const auto& component : object->Components()) {
            StopComponent(*component);
            Hooks::Disable(*component);
        }
    }
    detail::Scheduler::Get().ReleaseStopped();
    for (SceneObject* object : objects) {
        for (const auto& component : object->Components()) {
            if (component->created) {
                Hooks::Destroy(*component);
            }
        }
    }
    // Cleared only after the hooks, which thus still run in a live scene.
    scene.live = false;
    HierarchyChanged();
    // Everything is freed together; detach first so the order does not matter.
    for (SceneObject* object : objects) {
        object->transform->parent = nullptr;
        object->transform->children.clear();
    }
    scene.objects.clear();
}

// Only component ids may enter this queue: RunPendingStarts casts them with static_cast.
void SceneGraph::QueueStart(Component& component) {
    if (dynamic_cast<Transform*>(&component) == nullptr) {
        Pending().starts.push_back(component.GetInstanceId());
    }
}

// Starts queued by a start hook go into the emptied queue and wait for the next call.
void SceneGraph::RunPendingStarts() {
    std::vector<ObjectId> ids = std::exchange(Pending().starts, {});

    struct Entry {
        Component* component;
        std::uint64_t sequence;
        std::size_t index;
    };

    std::vector<Entry> entries;
    entries.reserve(ids.size());
    for (ObjectId id : ids) {
        auto* component = static_cast<Component*>(ResolveObject(id));
        if (component == nullptr || component->started) {
            continue;
        }
        const auto& siblings = component->owner->components;
        const auto position = std::find_if(siblings.begin(), siblings.end(),
                                           [&](const auto& owned) { return owned.get() == component; });
        entries.push_back(
            {component, component->owner->sequence, static_cast<std::size_t>(position - siblings.begin())});
    }
    // Orders by object sequence, then by place in the object: (5,2), (3,1), (5,0) run as (3,1),
    // (5,0), (5,2).
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.sequence != b.sequence ? a.sequence < b.sequence : a.index < b.index;
    });
    // A component that is inactive at its turn is dropped, and needs another QueueStart.
    for (const Entry& entry : entries) {
        // A hook earlier in this pass may have destroyed or disabled it.
        Component* component = entry.component;
        if (ResolveObject(component->GetInstanceId()) == component && !component->started &&
            component->activeState) {
            Hooks::Start(*component);
        }
    }
}

// Drops queued work without running it; the foreign destroyer stays installed.
void SceneGraph::ResetPending() {
    PendingState& state = Pending();
    state.destroyed.clear();
    state.timed.clear();
    state.starts.clear();
}

std::vector<SceneObject*> SceneGraph::LiveObjects() {
    std::vector<SceneObject*> result;
    LiveObjects(result);
    return result;
}

// Refills the caller's vector, so one kept between calls reuses its capacity.
void SceneGraph::LiveObjects(std::vector<SceneObject*>& objects) {
    objects.clear();
    for (Scene* scene : SceneManager::LiveScenes()) {
        for (const auto& object : scene->objects) {
            objects.push_back(object.get());
        }
    }
}

} // namespace engine
