#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Scheduler.h"

#include <algorithm>
#include <fmt/format.h>

#include <iterator>
#include <string>
#include <utility>

namespace engine {

Routine::Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle) {
        handle.destroy();
    }
}

Routine::Handle Routine::Release() {
    return std::exchange(handle, {});
}

namespace detail {
namespace {

// A function object, not a function: the sorts and merges inline it.
constexpr auto BySequence = [](const std::shared_ptr<RoutineState>& a,
                               const std::shared_ptr<RoutineState>& b) {
    return a->sequence < b->sequence;
};

} // namespace

bool WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    return Scheduler::Get().Suspend(*state, std::move(request));
}

RoutineState::~RoutineState() {
    if (handle) {
        handle.destroy();
    }
}

Scheduler& Scheduler::Get() {
    static Scheduler scheduler;
    return scheduler;
}

std::shared_ptr<RoutineState> Scheduler::Adopt(Routine routine, ObjectId owner) {
    auto state = std::allocate_shared<RoutineState>(RoutineAllocator<RoutineState>{});
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->sequence = nextSequence++;
    return state;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    auto state = Adopt(std::move(routine), owner.GetInstanceId());
    state->handleId = nextHandle++;
    AddRoot(state);
    const RoutineHandle handle{state->handleId};
    // The first step runs inside the start call.
    Resume(*state);
    return handle;
}

void Scheduler::AddRoot(const std::shared_ptr<RoutineState>& state) {
    if (spareRoots.empty()) {
        roots.emplace(state->handleId, state);
    } else {
        Roots::node_type node = std::move(spareRoots.back());
        spareRoots.pop_back();
        node.key() = state->handleId;
        node.mapped() = state;
        roots.insert(std::move(node));
    }
    auto owned = byOwner.find(state->owner);
    if (owned == byOwner.end()) {
        if (spareOwners.empty()) {
            owned = byOwner.emplace(state->owner, std::vector<std::uint64_t>{}).first;
        } else {
            Owners::node_type node = std::move(spareOwners.back());
            spareOwners.pop_back();
            node.key() = state->owner;
            node.mapped().clear();
            owned = byOwner.insert(std::move(node)).position;
        }
    }
    owned->second.push_back(state->handleId);
}

void Scheduler::Resume(RoutineState& state) {
    state.handle.resume();
    auto& promise = state.handle.promise();
    if (promise.exception) {
        auto* owner = dynamic_cast<Component*>(ResolveObject(state.owner));
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(std::exchange(promise.exception, nullptr));
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        if (owner != nullptr) {
            Hooks::Fail(*owner, "routine", what);
        } else {
            Log::Error(fmt::format("A routine of a destroyed component failed: {}", what));
        }
        // The routines waiting on a failed one must not go on as if it had finished: the whole chain
        // stops, from the routine that was started.
        std::shared_ptr<RoutineState> top;
        for (std::shared_ptr<RoutineState> up = state.parent.lock(); up != nullptr; up = up->parent.lock()) {
            top = up;
        }
        StopChain(top != nullptr ? *top : state);
    }
    if (state.handle.done() && !state.finished) {
        Finish(state);
    }
}

void Scheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.finishedPass = passCount;
    if (state.handleId == 0) {
        return;
    }
    auto owned = byOwner.find(state.owner);
    if (owned != byOwner.end()) {
        std::erase(owned->second, state.handleId);
        if (owned->second.empty()) {
            spareOwners.push_back(byOwner.extract(owned));
        }
    }
    if (Roots::node_type node = roots.extract(state.handleId)) {
        // Dropping the record may free it (callers hold their own while resuming); that happens once the
        // node is back among the spares.
        const std::shared_ptr<RoutineState> released = std::move(node.mapped());
        spareRoots.push_back(std::move(node));
    }
}

void Scheduler::StopChain(RoutineState& state) {
    for (RoutineState* current = &state; current != nullptr; current = current->child.get()) {
        current->stopped = true;
    }
    if (state.handleId != 0 && !state.finished) {
        Finish(state);
    }
}

void Scheduler::Stop(RoutineHandle handle, ObjectId owner) {
    auto found = roots.find(handle.id);
    if (found == roots.end() || found->second->owner != owner) {
        return;
    }
    auto keep = found->second;
    StopChain(*keep);
}

void Scheduler::StopAll(ObjectId owner) {
    auto owned = byOwner.find(owner);
    if (owned == byOwner.end()) {
        return;
    }
    // A copy, as stopping edits the owner's list; in the spare vector, left empty meanwhile so that a
    // nested stop makes its own.
    std::vector<std::uint64_t> ids = std::move(spareIds);
    ids.assign(owned->second.begin(), owned->second.end());
    for (std::uint64_t id : ids) {
        auto found = roots.find(id);
        if (found != roots.end()) {
            auto keep = found->second;
            StopChain(*keep);
        }
    }
    ids.clear();
    spareIds = std::move(ids);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return roots.contains(handle.id);
}

Scheduler::Queue& Scheduler::QueueFor(WaitKind kind) {
    switch (kind) {
    case WaitKind::FixedStep:
        return fixedQueue;
    case WaitKind::EndOfFrame:
        return endQueue;
    default:
        return frameQueue;
    }
}

bool Scheduler::Suspend(RoutineState& state, WaitRequest request) {
    state.kind = request.kind;
    state.object = nullptr;
    state.suspendedFrame = Time::FrameCount();
    switch (request.kind) {
    case WaitKind::Seconds:
        state.deadline = Time::PreciseTime() + std::max(0.0f, request.seconds);
        break;
    case WaitKind::RealSeconds:
        state.deadline = Time::RealtimeSinceStartup() + std::max(0.0f, request.seconds);
        break;
    case WaitKind::Object:
        // A wait object is stepped once at once; one that is already done does not wait.
        if (request.object == nullptr || !request.object->KeepWaiting()) {
            return false;
        }
        state.object = request.object;
        break;
    case WaitKind::Child: {
        if (!request.child.IsValid()) {
            state.kind = WaitKind::NextFrame;
            break;
        }
        auto child = Adopt(std::move(request.child), state.owner);
        child->parent = state.weak_from_this();
        state.child = child;
        Resume(*child);
        break;
    }
    default:
        break;
    }
    QueueFor(state.kind).push_back(state.shared_from_this());
    return true;
}

bool Scheduler::IsReady(RoutineState& state) const {
    // Waits of the frame queue issued during this frame (in a hook, or in an earlier pass) are for a
    // later frame: one frame at least, and a wait object is stepped at most once per frame.
    const bool laterFrame = state.suspendedFrame < Time::FrameCount();
    switch (state.kind) {
    case WaitKind::NextFrame:
        return laterFrame;
    case WaitKind::Seconds:
        return laterFrame && Time::PreciseTime() >= state.deadline;
    case WaitKind::RealSeconds:
        return laterFrame && Time::RealtimeSinceStartup() >= state.deadline;
    case WaitKind::Object:
        return laterFrame && !state.object->KeepWaiting();
    case WaitKind::Child:
        // The parent goes on in the pass after the child's last step.
        return state.child == nullptr || state.child->stopped ||
               (state.child->finished && state.child->finishedPass < passCount);
    default:
        return true;
    }
}

void Scheduler::InsertOrdered(Queue& queue, Queue& additions, std::uint64_t freshFrom) {
    if (additions.empty()) {
        return;
    }
    if (!std::is_sorted(additions.begin(), additions.end(), BySequence)) {
        // The routines resumed in the pass suspend again in start order; what is out of place are the
        // routines started during the pass (awaited children, starts from a resumed routine), all younger
        // than the rest. Moving those to the end, sorted, restores the order without a sort of the whole.
        Queue fresh = std::move(spareFresh);
        auto kept = additions.begin();
        for (auto& state : additions) {
            if (state->sequence < freshFrom) {
                *kept++ = std::move(state);
            } else {
                fresh.push_back(std::move(state));
            }
        }
        additions.erase(kept, additions.end());
        if (!std::is_sorted(fresh.begin(), fresh.end(), BySequence)) {
            std::sort(fresh.begin(), fresh.end(), BySequence);
        }
        additions.insert(additions.end(), std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
        fresh.clear();
        spareFresh = std::move(fresh);
        // Sequences are unique, so an unstable sort gives the one order (and needs no buffer).
        if (!std::is_sorted(additions.begin(), additions.end(), BySequence)) {
            std::sort(additions.begin(), additions.end(), BySequence);
        }
    }
    if (queue.empty() || BySequence(queue.back(), additions.front())) {
        // The common case: everything resumed in the pass started after what still waits.
        queue.insert(queue.end(), std::make_move_iterator(additions.begin()),
                     std::make_move_iterator(additions.end()));
        return;
    }
    Queue merged = std::move(spareMerged);
    merged.reserve(queue.size() + additions.size());
    std::merge(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()),
               std::make_move_iterator(additions.begin()), std::make_move_iterator(additions.end()),
               std::back_inserter(merged), BySequence);
    queue.swap(merged);
    merged.clear();
    spareMerged = std::move(merged);
}

void Scheduler::RunQueue(Queue& queue) {
    ++passCount;
    const std::uint64_t freshFrom = nextSequence;
    // The pass's vectors come from the spares, left empty while it runs so that a nested pass makes its
    // own; after warm-up a pass allocates nothing.
    Queue batch = std::move(spareBatch);
    batch.swap(queue);
    // Routines reach a queue from other passes too (a physics-step resume that then waits for the end
    // of the frame); resume in start order regardless.
    if (!std::is_sorted(batch.begin(), batch.end(), BySequence)) {
        std::sort(batch.begin(), batch.end(), BySequence);
    }
    Queue kept = std::move(spareKept);
    kept.reserve(batch.size());
    for (auto& state : batch) {
        if (state->stopped || ResolveObject(state->owner) == nullptr) {
            continue;
        }
        bool ready = false;
        auto* owner = static_cast<Component*>(ResolveObject(state->owner));
        if (!Hooks::Guarded(*owner, "routine wait", [&] { ready = IsReady(*state); })) {
            StopChain(*state);
            continue;
        }
        if (!ready) {
            kept.push_back(std::move(state));
            continue;
        }
        state->child.reset();
        Resume(*state);
    }
    // What was suspended during the pass waits for the next one.
    InsertOrdered(kept, queue, freshFrom);
    queue.swap(kept);
    kept.clear();
    // The last references of routines that ended or were dropped go here, with the queue consistent
    // again (a local's destructor may start another routine).
    batch.clear();
    spareKept = std::move(kept);
    spareBatch = std::move(batch);
}

void Scheduler::ReleaseStopped() {
    Queue released;
    for (Queue* queue : {&frameQueue, &fixedQueue, &endQueue}) {
        const auto split = std::stable_partition(queue->begin(), queue->end(),
                                                 [](const auto& state) { return !state->stopped; });
        released.insert(released.end(), std::make_move_iterator(split),
                        std::make_move_iterator(queue->end()));
        queue->erase(split, queue->end());
    }
    // The frames are destroyed here, once the queues are consistent again (a local's destructor may
    // start another routine).
    released.clear();
}

void Scheduler::RunFrameQueue() {
    RunQueue(frameQueue);
}

void Scheduler::RunFixedStepQueue() {
    RunQueue(fixedQueue);
}

void Scheduler::RunEndOfFrameQueue() {
    RunQueue(endQueue);
}

void Scheduler::Clear() {
    frameQueue.clear();
    fixedQueue.clear();
    endQueue.clear();
    roots.clear();
    byOwner.clear();
}

} // namespace detail
} // namespace engine
