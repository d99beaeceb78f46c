#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Time.h"
#include "engine/core/detail/Scheduler.h"

#include <algorithm>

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
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->sequence = nextSequence++;
    return state;
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    auto state = Adopt(std::move(routine), owner.GetInstanceId());
    state->handleId = nextHandle++;
    roots[state->handleId] = state;
    byOwner[state->owner].push_back(state->handleId);
    const RoutineHandle handle{state->handleId};
    // The first step runs inside the start call.
    Resume(*state);
    return handle;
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
        }
        StopChain(state);
    }
    if (state.handle.done() && !state.finished) {
        Finish(state);
    }
}

void Scheduler::Finish(RoutineState& state) {
    state.finished = true;
    state.finishedPass = passCount;
    if (state.handleId != 0) {
        auto owned = byOwner.find(state.owner);
        if (owned != byOwner.end()) {
            std::erase(owned->second, state.handleId);
            if (owned->second.empty()) {
                byOwner.erase(owned);
            }
        }
        // Erasing may drop the last reference; callers hold their own while resuming.
        roots.erase(state.handleId);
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
    const std::vector<std::uint64_t> ids = owned->second;
    for (std::uint64_t id : ids) {
        auto found = roots.find(id);
        if (found != roots.end()) {
            auto keep = found->second;
            StopChain(*keep);
        }
    }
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

void Scheduler::InsertOrdered(Queue& queue, Queue& additions) {
    auto bySequence = [](const auto& a, const auto& b) {
        return a->sequence < b->sequence;
    };
    std::stable_sort(additions.begin(), additions.end(), bySequence);
    const auto middle = static_cast<std::ptrdiff_t>(queue.size());
    queue.insert(queue.end(), std::make_move_iterator(additions.begin()),
                 std::make_move_iterator(additions.end()));
    std::inplace_merge(queue.begin(), queue.begin() + middle, queue.end(), bySequence);
}

void Scheduler::RunQueue(Queue& queue) {
    ++passCount;
    Queue batch;
    batch.swap(queue);
    // Routines reach a queue from other passes too (a physics-step resume that then waits for the end
    // of the frame); resume in start order regardless.
    auto bySequence = [](const auto& a, const auto& b) {
        return a->sequence < b->sequence;
    };
    if (!std::is_sorted(batch.begin(), batch.end(), bySequence)) {
        std::stable_sort(batch.begin(), batch.end(), bySequence);
    }
    Queue kept;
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
    InsertOrdered(kept, queue);
    queue.swap(kept);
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
