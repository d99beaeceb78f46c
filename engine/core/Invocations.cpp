/*
 * Keeps the delayed calls of components as a flat list of target id, operation name and due time,
 * shared by the whole process. RunDue takes the due calls out of the list before running them, so
 * an operation may add or cancel calls freely. Targets are held by id, so a destroyed one is
 * noticed instead of being reached through a stale pointer.
 */
#include "engine/core/detail/Invocations.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/data/EventList.h"

#include <algorithm>

namespace engine::detail {

Invocations& Invocations::Get() {
    static Invocations invocations;
    return invocations;
}

void Invocations::Add(Component& target, std::string_view operation, float delaySeconds) {
    // A negative delay counts as zero, which makes the call due at the next RunDue.
    pending.push_back(
        {target.GetInstanceId(), std::string(operation), Time::PreciseTime() + std::max(0.0f, delaySeconds)});
}

void Invocations::Cancel(ObjectId target, std::string_view operation) {
    std::erase_if(pending, [&](const Pending& call) {
        // An empty operation name matches every call pending on the target.
        return call.target == target && (operation.empty() || call.operation == operation);
    });
}

bool Invocations::IsPending(ObjectId target, std::string_view operation) const {
    return std::any_of(pending.begin(), pending.end(), [&](const Pending& call) {
        return call.target == target && (operation.empty() || call.operation == operation);
    });
}

void Invocations::RunDue() {
    const double now = Time::PreciseTime();
    std::vector<Pending> due;
    std::erase_if(pending, [&](Pending& call) {
        if (ResolveObject(call.target) == nullptr) {
            return true;
        }
        if (call.due <= now) {
            due.push_back(std::move(call));
            return true;
        }
        return false;
    });
    // Calls run in order of due time; the stable sort keeps calls with equal times in the order
    // they were added.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& call : due) {
        // Resolved a second time because a call earlier in this batch may have destroyed the
        // target.
        if (Object* target = ResolveObject(call.target)) {
            CallOperation(*target, call.operation, Value());
        }
    }
}

} // namespace engine::detail
