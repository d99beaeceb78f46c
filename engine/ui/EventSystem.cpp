/*
 * Tracks the enabled event systems, passes pointer input on to the dispatcher and answers what
 * lies under a screen point. FeedPointer only queues an event, and the pointer queries read the
 * state the dispatcher holds, so a query right after feeding does not yet reflect that event.
 * ClickByPath joins the two sides: it ray casts to warn about a covered target, then queues a
 * press and a release like any device.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Find.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasTraversal.h"
#include "engine/ui/detail/PointerDispatcher.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// In the order they were enabled, which decides the system in charge. A function-local static is
// built on first use, so it does not depend on static initialisation order.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Accepts a hit on a descendant, such as the label inside a button, and a hit on an ancestor of
// the target, so neither counts as covering it.
bool IsSelfOrRelative(const SceneObject& target, const SceneObject& hit) {
    const Transform& targetTransform = target.GetTransform();
    const Transform& hitTransform = hit.GetTransform();
    return &target == &hit || hitTransform.IsChildOf(targetTransform) ||
           targetTransform.IsChildOf(hitTransform);
}

} // namespace

void EventSystem::Register() {
    TypeBuilder<EventSystem>("EventSystem")
        .Base<Component>()
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

void EventSystem::OnEnable() {
    EnabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    // Drops empty references along with this one. Disabling and enabling again therefore moves a
    // system to the back of the list.
    std::erase_if(EnabledSystems(),
                  [this](const Ref<EventSystem>& system) { return !system || system == this; });
}

EventSystem* EventSystem::Current() {
    std::vector<Ref<EventSystem>>& systems = EnabledSystems();
    // Purged before reading the front, so an expired entry cannot hide a live system behind it.
    std::erase_if(systems, [](const Ref<EventSystem>& system) { return !system; });
    return systems.empty() ? nullptr : systems.front().Get();
}

void EventSystem::FeedPointer(int pointerId, PointerPhase phase, Vector2 position) {
    detail::PointerDispatcher::Get().Queue(pointerId, phase, position);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const PointerEventData* data = detail::PointerDispatcher::Get().Find(pointerId);
    return data != nullptr && static_cast<bool>(data->pointerEnter);
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    return detail::PointerDispatcher::Get().Find(pointerId);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    for (const GraphicRaycaster* raycaster : FindObjectsOfType<GraphicRaycaster>()) {
        if (raycaster->IsEnabled()) {
            raycaster->Raycast(screenPoint, results);
        }
    }
    // Sorting order outranks depth: a hit at order 5, depth 1 comes before one at order 0, depth
    // 9. The sort is stable, so full ties stay in the order the raycasters added them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        return a.depth > b.depth;
    });
    return results;
}

bool EventSystem::ClickByPath(std::string_view objectPath) {
    if (Current() == nullptr) {
        Log::Error(fmt::format("click on '{}': the scene has no enabled event system", objectPath));
        return false;
    }
    SceneObject* object = FindByPath(objectPath);
    if (object == nullptr) {
        Log::Error(fmt::format("click on '{}': no object at that path", objectPath));
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        Log::Error(fmt::format("click on '{}': the object is inactive", objectPath));
        return false;
    }
    const RectTransform* rect = object->GetComponent<RectTransform>();
    if (rect == nullptr) {
        Log::Error(fmt::format(
            "click on '{}': the object has no RectTransform, so it is no interface element", objectPath));
        return false;
    }
    // Layout groups place their children when the interface draws; make sure that has happened.
    if (const Canvas* canvas = rect->GetCanvas()) {
        // Starts at the root, since the target's rectangle can depend on layout anywhere above it.
        // It must precede reading the corners, or the click could land where the element used to
        // be.
        detail::LayOutCanvas(*canvas->RootCanvas());
    }
    const std::array<Vector3, 4> corners = rect->GetWorldCorners();
    // Midpoint of two opposite corners, which holds for a rotated rectangle too: (100, 50) and
    // (300, 150) give (200, 100).
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    const std::vector<RaycastResult> hits = RaycastAll(centre);
    if (hits.empty()) {
        // Neither a miss nor a cover stops the click. The events are still queued, so a true
        // result means that the click was sent, not that the target received it.
        Log::Warning(fmt::format("click on '{}': no ray-cast target at its centre ({}, {})", objectPath,
                                 centre.x, centre.y));
    } else if (const SceneObject* top = hits.front().gameObject.Get(); !IsSelfOrRelative(*object, *top)) {
        Log::Warning(
            fmt::format("click on '{}': its centre is covered by '{}'", objectPath, ObjectPath(*top)));
    }
    // Press first, then release, at the same point, so the pointer does not travel far enough to
    // start a drag.
    FeedPointer(kScriptedPointerId, PointerPhase::Began, centre);
    FeedPointer(kScriptedPointerId, PointerPhase::Ended, centre);
    return true;
}

} // namespace engine
