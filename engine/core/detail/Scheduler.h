#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
}

namespace engine::detail {

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    ObjectId owner;
    std::uint64_t sequence = 0;
    std::uint64_t handleId = 0;
    WaitKind kind = WaitKind::None;
    double deadline = 0.0;
    WaitObject* object = nullptr;
    std::shared_ptr<RoutineState> child;
    bool finished = false;
    bool stopped = false;
    /// The frame the current wait was issued in: frame waits come due in a later frame only.
    long long suspendedFrame = 0;
    /// The routine pass the routine ended in; a parent waiting on it goes on in a later pass.
    std::uint64_t finishedPass = 0;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState();
};

/// Resumes routines: one queue per phase (frame, physics step, end of frame), each in start order.
class Scheduler {
public:
    static Scheduler& Get();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle, ObjectId owner);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;

    void RunFrameQueue();
    void RunFixedStepQueue();
    void RunEndOfFrameQueue();
    void Clear();

    std::size_t ActiveCount() const { return roots.size(); }

    bool Suspend(RoutineState& state, WaitRequest request);

    /// Frees the frames of stopped routines still queued (call before their owners are freed, so that
    /// a routine's locals never outlive its component). Not from inside a routine pass.
    void ReleaseStopped();

private:
    using Queue = std::vector<std::shared_ptr<RoutineState>>;

    std::shared_ptr<RoutineState> Adopt(Routine routine, ObjectId owner);
    void Resume(RoutineState& state);
    void StopChain(RoutineState& state);
    void Finish(RoutineState& state);
    bool IsReady(RoutineState& state) const;
    void RunQueue(Queue& queue);
    Queue& QueueFor(WaitKind kind);
    static void InsertOrdered(Queue& queue, Queue& additions);

    std::unordered_map<std::uint64_t, std::shared_ptr<RoutineState>> roots;
    std::unordered_map<ObjectId, std::vector<std::uint64_t>> byOwner;
    Queue frameQueue;
    Queue fixedQueue;
    Queue endQueue;
    std::uint64_t nextSequence = 1;
    std::uint64_t nextHandle = 1;
    std::uint64_t passCount = 0;
};

} // namespace engine::detail
