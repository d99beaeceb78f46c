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
    /// The routine waiting on this one, when it was awaited.
    std::weak_ptr<RoutineState> parent;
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
    using Roots = std::unordered_map<std::uint64_t, std::shared_ptr<RoutineState>>;
    using Owners = std::unordered_map<ObjectId, std::vector<std::uint64_t>>;

    std::shared_ptr<RoutineState> Adopt(Routine routine, ObjectId owner);
    void Resume(RoutineState& state);
    void StopChain(RoutineState& state);
    void Finish(RoutineState& state);
    bool IsReady(RoutineState& state) const;
    void RunQueue(Queue& queue);
    Queue& QueueFor(WaitKind kind);
    void AddRoot(const std::shared_ptr<RoutineState>& state);
    /// Moves `additions` into `queue`, keeping start order; routines from sequence `freshFrom` on were
    /// started during the pass.
    void InsertOrdered(Queue& queue, Queue& additions, std::uint64_t freshFrom);

    // The map nodes of finished routines and of owners without routines are kept and refilled, so
    // that a start after warm-up allocates nothing; so are the vectors of a routine pass.
    Roots roots;
    std::vector<Roots::node_type> spareRoots;
    Owners byOwner;
    std::vector<Owners::node_type> spareOwners;
    Queue frameQueue;
    Queue fixedQueue;
    Queue endQueue;
    Queue spareBatch;
    Queue spareKept;
    Queue spareMerged;
    Queue spareFresh;
    std::vector<std::uint64_t> spareIds;
    std::uint64_t nextSequence = 1;
    std::uint64_t nextHandle = 1;
    std::uint64_t passCount = 0;
};

} // namespace engine::detail
