#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/data/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One stored call of a designer event list: a registered operation on a target, with a fixed
/// argument or the event's own.
struct EventCall {
    /// A component, or a scene object (the first of its components that has the operation is called).
    Ref<Object> target;
    std::string operation;
    /// Fixed argument (ignored when `passEventArgument`).
    Value argument;
    bool passEventArgument = false;
};

/// A designer-side event list (button clicks, deaths, slider changes, animation events): stored calls
/// set in data, plus listeners added by code. Raised in order: stored calls, then listeners.
class EventList {
public:
    void Invoke(const Value& eventArgument = Value()) const;

    void AddCall(EventCall call) { calls.push_back(std::move(call)); }

    void AddListener(std::function<void(const Value&)> listener) { listeners.push_back(std::move(listener)); }

    void RemoveAllListeners() { listeners.clear(); }

    const std::vector<EventCall>& Calls() const { return calls; }

    std::vector<EventCall>& Calls() { return calls; }

    std::size_t ListenerCount() const { return listeners.size(); }

private:
    std::vector<EventCall> calls;
    std::vector<std::function<void(const Value&)>> listeners;
};

/// Calls the registered operation `operation` on `target` (a component, or the first component of a
/// scene object that has it). Logs an error naming the object and operation when there is none.
/// Returns whether a call was made.
bool CallOperation(Object& target, std::string_view operation, const Value& argument);

/// Stored as a list of {"target": reference, "operation": name, "argument": value | "passArgument": true}.
template <> struct Codec<EventList> {
    static Value Write(const EventList& list, WriteContext& context);
    static void Read(EventList& out, const Value& value, ReadContext& context);
};

} // namespace engine
