#pragma once

#include "engine/core/detail/RoutineMemory.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

class Component;

/// Waits a routine can await. Seconds are scaled game time: time scale 0 freezes them, and 0 seconds
/// means one frame. A wait resumes in the routine pass after all frame hooks (physics-step waits after
/// the world step, end-of-frame waits after rendering).
struct WaitForSeconds {
    float seconds = 0.0f;
};

struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};

struct NextFrame {};

struct EndOfFrame {};

struct FixedStep {};

/// A wait driven by an object: stepped once when awaited, then once per frame while it says to go on.
class WaitObject {
public:
    virtual ~WaitObject() = default;
    /// True while the routine must keep waiting.
    virtual bool KeepWaiting() = 0;
};

/// Identifies a started routine; null when a start was refused.
struct RoutineHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }

    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
struct RoutineState;
}

/// A resumable routine (a C++20 coroutine returning Routine). It does nothing until started on a
/// component or awaited by another routine, which then runs it to its end before going on.
/// Take coroutine parameters by value: the routine outlives the caller's stack frame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle); }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release();

private:
    explicit Routine(Handle h) : handle(h) {}

    Handle handle;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, FixedStep, Object, Child };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    WaitObject* object = nullptr;
    Routine child;
};

/// Schedules the suspended routine `state` on the wait it asked for. Returns false when it
/// must continue at once (a wait object that is already done).
bool Suspend(RoutineState& state, WaitRequest request);

struct WaitAwaiter {
    WaitRequest request;
    RoutineState* state = nullptr;

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> handle);

    void await_resume() const noexcept {}
};

} // namespace detail

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;
    std::exception_ptr exception;

    // Frames come from recycled blocks: starting a routine after warm-up allocates nothing.
    static void* operator new(std::size_t size) { return detail::RoutineMemory::Allocate(size); }

    static void operator delete(void* frame, std::size_t size) noexcept {
        detail::RoutineMemory::Deallocate(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }

    std::suspend_always initial_suspend() noexcept { return {}; }

    std::suspend_always final_suspend() noexcept { return {}; }

    void return_void() noexcept {}

    void unhandled_exception() noexcept { exception = std::current_exception(); }

    detail::WaitAwaiter await_transform(WaitForSeconds wait) {
        return {{detail::WaitKind::Seconds, wait.seconds, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(WaitForSecondsRealtime wait) {
        return {{detail::WaitKind::RealSeconds, wait.seconds, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(NextFrame) {
        return {{detail::WaitKind::NextFrame, 0.0f, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(std::nullptr_t) {
        return {{detail::WaitKind::NextFrame, 0.0f, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(EndOfFrame) {
        return {{detail::WaitKind::EndOfFrame, 0.0f, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(FixedStep) {
        return {{detail::WaitKind::FixedStep, 0.0f, nullptr, {}}, state};
    }

    detail::WaitAwaiter await_transform(WaitObject& object) {
        return {{detail::WaitKind::Object, 0.0f, &object, {}}, state};
    }

    detail::WaitAwaiter await_transform(Routine child) {
        return {{detail::WaitKind::Child, 0.0f, nullptr, std::move(child)}, state};
    }
};

} // namespace engine
