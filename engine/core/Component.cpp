/*
 * Connects a component to its object, that object's other components and the shared services that
 * run routines and delayed calls. A component takes effect only when it is enabled and its object
 * is active in the hierarchy, and SetEnabled calls the hooks only in the latter case. Routines and
 * invocations are stopped or queried by instance id.
 */
#include "engine/core/Component.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/Invocations.h"
#include "engine/core/detail/Scheduler.h"

#include <fmt/format.h>

namespace engine {

Component::Component() = default;

Component::~Component() = default;

// Requires an owner, as do the component visits below.
Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

const std::vector<std::unique_ptr<Component>>& Component::OwnerComponents() const {
    return owner->Components();
}

void Component::VisitComponentsInChildren(bool includeInactive,
                                          const std::function<bool(Component&)>& visit) const {
    owner->VisitHierarchy(includeInactive, [&visit](SceneObject& object) {
        for (const auto& component : object.Components()) {
            if (!visit(*component)) {
                // Ends the loop over this object and reports the visitor's refusal to the
                // hierarchy walk.
                return false;
            }
        }
        return true;
    });
}

void Component::VisitComponentsInParent(const std::function<bool(Component&)>& visit) const {
    // Begins with the component's own object, then climbs to the root without skipping inactive
    // objects.
    for (Transform* current = &owner->GetTransform(); current != nullptr; current = current->GetParent()) {
        for (const auto& component : current->GetSceneObject().Components()) {
            if (!visit(*component)) {
                return;
            }
        }
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner != nullptr && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    // Set before the hooks run, so a hook sees the new value and setting it again from there does
    // nothing.
    enabled = value;
    if (owner == nullptr || !owner->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        Hooks::Enable(*this);
    } else {
        Hooks::Disable(*this);
    }
}

// An invalid routine or an inactive object yields an empty handle. The component's own enabled
// flag is not checked, so a disabled one can still start routines.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    if (owner == nullptr || !owner->ActiveInHierarchy()) {
        Log::Warning(fmt::format("Routine couldn't be started because the object '{}' is inactive",
                                 owner != nullptr ? ObjectPath(*owner) : GetName()));
        return {};
    }
    return detail::Scheduler::Get().Start(*this, std::move(routine));
}

// Needs no owner or active object, unlike StartRoutine.
void Component::StopRoutine(RoutineHandle handle) {
    detail::Scheduler::Get().Stop(handle, GetInstanceId());
}

void Component::StopAllRoutines() {
    detail::Scheduler::Get().StopAll(GetInstanceId());
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    detail::Invocations::Get().Add(*this, operation, delaySeconds);
}

void Component::CancelInvoke(std::string_view operation) {
    detail::Invocations::Get().Cancel(GetInstanceId(), operation);
}

void Component::CancelInvoke() {
    detail::Invocations::Get().Cancel(GetInstanceId(), {});
}

bool Component::IsInvoking(std::string_view operation) const {
    return detail::Invocations::Get().IsPending(GetInstanceId(), operation);
}

} // namespace engine
