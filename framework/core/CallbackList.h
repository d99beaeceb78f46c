#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime {

/// Identifies one subscription of a callback list; 0 is never handed out.
struct CallbackId {
    std::uint64_t value = 0;

    explicit operator bool() const { return value != 0; }

    friend bool operator==(CallbackId, CallbackId) = default;
};

namespace detail {

/// The subscriptions of a callback list. The list is replaced, never changed in place, so a raise walks the
/// subscribers as they were when it began: one added during a raise is first called by the next raise, one
/// removed during a raise is still called by it.
template <typename Function> class CallbackEntries {
public:
    CallbackId Add(Function function) {
        if (!function) {
            return {};
        }
        auto next = std::make_shared<std::vector<Entry>>(entries ? *entries : std::vector<Entry>{});
        const CallbackId id{++lastId};
        next->push_back(Entry{id, std::move(function)});
        entries = std::move(next);
        return id;
    }

    /// False when `id` is not (or no longer) subscribed.
    bool Remove(CallbackId id) {
        if (!entries) {
            return false;
        }
        auto next = std::make_shared<std::vector<Entry>>(*entries);
        const auto removed = std::erase_if(*next, [id](const Entry& entry) { return entry.id == id; });
        if (removed == 0) {
            return false;
        }
        entries = std::move(next);
        return true;
    }

    void Clear() { entries.reset(); }

    int Count() const { return entries ? static_cast<int>(entries->size()) : 0; }

    bool Empty() const { return Count() == 0; }

protected:
    struct Entry {
        CallbackId id;
        Function call;
    };

    std::shared_ptr<const std::vector<Entry>> Snapshot() const { return entries; }

private:
    std::shared_ptr<const std::vector<Entry>> entries;
    std::uint64_t lastId = 0;
};

} // namespace detail

/// A code-side callback list (`OnDeadCallback`, `OnStartedCallback`...): subscribers are called in
/// subscription order. `CallbackList<int, float>` holds `void(int, float)` functions;
/// `CallbackList<bool(int)>` holds yes/no functions and answers with the last subscriber's result.
template <typename... Args>
class CallbackList : public detail::CallbackEntries<std::function<void(Args...)>> {
public:
    void Raise(Args... args) const {
        const auto snapshot = this->Snapshot();
        if (!snapshot) {
            return;
        }
        for (const auto& entry : *snapshot) {
            entry.call(args...);
        }
    }
};

template <typename... Args>
class CallbackList<bool(Args...)> : public detail::CallbackEntries<std::function<bool(Args...)>> {
public:
    /// Calls every subscriber; the last one's answer, or false when nobody is subscribed.
    bool Raise(Args... args) const {
        const auto snapshot = this->Snapshot();
        bool answer = false;
        if (snapshot) {
            for (const auto& entry : *snapshot) {
                answer = entry.call(args...);
            }
        }
        return answer;
    }
};

} // namespace VeltraFPSRuntime
