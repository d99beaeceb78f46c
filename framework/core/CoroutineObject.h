#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <type_traits>

namespace VeltraFPSRuntime {

class ICoroutineObjectBase {
public:
    virtual ~ICoroutineObjectBase() = default;
    /// A routine handle is held: from a start until its routine has run to its end, or until Stop().
    virtual bool IsProcessing() const = 0;
};

/// Owns at most one routine running on a component. The handle stays held when the engine stops the
/// routine on its own (the owner deactivated or destroyed) until Stop() or a forced start.
class CoroutineObjectBase : public ICoroutineObjectBase {
public:
    explicit CoroutineObjectBase(engine::Component* ownerComponent) : owner(ownerComponent) {}

    /// Stops a running routine: a handle never outlives the routine's connection to it.
    ~CoroutineObjectBase() override { Stop(); }

    CoroutineObjectBase(const CoroutineObjectBase&) = delete;
    CoroutineObjectBase& operator=(const CoroutineObjectBase&) = delete;

    /// Stops the running routine (also from inside its first step); false when no handle was held.
    bool Stop();

    /// Also true while the routine's first step runs inside Start.
    bool IsProcessing() const override { return static_cast<bool>(coroutine) || startingNumber != 0; }

    engine::Component* GetOwner() const { return owner.Get(); }

    engine::RoutineHandle GetCoroutine() const { return coroutine; }

protected:
    void SetOwner(engine::Component* value) { owner = value; }

    void SetCoroutine(engine::RoutineHandle value) { coroutine = value; }

    /// Starts `wrapper`, made for the latest NextStart(), on the owner; false when the owner is gone or
    /// inactive. The handle is kept unless the wrapper finished, or was stopped or replaced, within its
    /// first step.
    bool StartWrapper(engine::Routine wrapper);

    /// Numbers the starts so that a wrapper clears only the handle of its own start.
    std::uint64_t NextStart() { return ++startCount; }

    /// The wrapper of start number `start` has finished.
    void Finished(std::uint64_t start) {
        if (start == startCount) {
            coroutine = {};
            finishedNumber = start;
        }
    }

private:
    engine::Ref<engine::Component> owner;
    engine::RoutineHandle coroutine;
    std::uint64_t startCount = 0;
    /// The start whose first step runs now (0 for none); cleared by a Stop() from inside it.
    std::uint64_t startingNumber = 0;
    /// The last start whose wrapper finished.
    std::uint64_t finishedNumber = 0;
};

/// A routine handle for routines taking `Args` (none, one or two arguments):
/// `CoroutineObject<float> delayedPush{this};` then
/// `delayedPush.Start([this](float seconds) { return DelayedPush(seconds); }, 7.0f);`.
template <typename... Args> class CoroutineObject final : public CoroutineObjectBase {
    static_assert(sizeof...(Args) <= 2, "a routine handle passes at most two arguments");
    static_assert((!std::is_reference_v<Args> && ...),
                  "arguments are kept in the routine, so they are values");

public:
    using RoutineFunction = std::function<engine::Routine(Args...)>;

    explicit CoroutineObject(engine::Component* ownerComponent) : CoroutineObjectBase(ownerComponent) {}

    /// Starts `function(args...)` on the owner, after stopping what runs, unless a routine runs and `force`
    /// is false. The routine's first step runs inside this call. True when it started; an empty function
    /// is refused and changes nothing.
    bool Start(RoutineFunction function, Args... args, bool force = false) {
        if (!function || (!force && IsProcessing())) {
            return false;
        }
        Stop();
        routine = std::move(function);
        return StartWrapper(Wrapper(this, NextStart(), routine, args...));
    }

    const RoutineFunction& GetRoutine() const { return routine; }

protected:
    void SetRoutine(RoutineFunction value) { routine = std::move(value); }

private:
    // Runs the routine to its end, then releases the handle. Everything it uses is copied into its frame.
    static engine::Routine Wrapper(CoroutineObject* self, std::uint64_t start, RoutineFunction function,
                                   Args... args) {
        co_await function(args...);
        self->Finished(start);
    }

    RoutineFunction routine;
};

} // namespace VeltraFPSRuntime
