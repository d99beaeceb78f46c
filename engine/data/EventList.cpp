/*
 * Finds registered operations by name and calls them, for a single request or for a whole event
 * list. Invoke hands its stored calls to CallOperation, which uses FindTarget to pick the object
 * that has the operation; code listeners follow. The codec turns the stored calls into a list of
 * maps and back. On reading it checks a resolved target with the same FindTarget, so a wrong name
 * shows up at load. Listeners are not written to data.
 */
#include "engine/data/EventList.h"

#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <fmt/format.h>

namespace engine {
namespace {

// The object to call can differ from the one asked for, since a scene object is swapped for one of
// its components. A null operation means nothing was found.
struct Target {
    Object* object = nullptr;
    const OperationInfo* operation = nullptr;
};

// A scene object is searched through its components in order, skipping those whose type is not
// registered. If components A and B both have "Open", A gets the call.
Target FindTarget(Object& target, std::string_view operation) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&target)) {
        for (const auto& component : sceneObject->Components()) {
            if (const TypeInfo* type = TypeRegistry::Of(*component)) {
                if (const OperationInfo* found = type->FindOperation(operation)) {
                    return {component.get(), found};
                }
            }
        }
        return {};
    }
    if (const TypeInfo* type = TypeRegistry::Of(target)) {
        // The object can come back with a null operation, so callers test the operation and not
        // the object.
        return {&target, type->FindOperation(operation)};
    }
    return {};
}

std::string Describe(Object& target) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&target)) {
        return ObjectPath(*sceneObject);
    }
    if (auto* component = dynamic_cast<Component*>(&target)) {
        return fmt::format("{} ({})", ObjectPath(component->GetSceneObject()), component->TypeName());
    }
    return target.GetName();
}

} // namespace

bool CallOperation(Object& target, std::string_view operation, const Value& argument) {
    const Target found = FindTarget(target, operation);
    if (found.operation == nullptr) {
        Log::Error(fmt::format("{}: no operation '{}' to call", Describe(target), operation));
        return false;
    }
    if (auto* component = dynamic_cast<Component*>(found.object)) {
        Hooks::Guarded(*component, "bound operation",
                       [&] { found.operation->call(*found.object, argument); });
    } else {
        found.operation->call(*found.object, argument);
    }
    return true;
}

// Calls whose target no longer resolves are skipped without a message.
void EventList::Invoke(const Value& eventArgument) const {
    // Copies: a call may change this list (a button rebinding itself).
    const std::vector<EventCall> stored = calls;
    for (const EventCall& call : stored) {
        if (Object* target = call.target.Get()) {
            CallOperation(*target, call.operation, call.passEventArgument ? eventArgument : call.argument);
        }
    }
    // Copied after the stored calls have run, so a listener that one of them adds is still called
    // this time, while one added by a listener waits for the next Invoke.
    const auto current = listeners;
    for (const auto& listener : current) {
        listener(eventArgument);
    }
}

Value Codec<EventList>::Write(const EventList& list, WriteContext& context) {
    Value calls = Value::MakeArray();
    for (const EventCall& call : list.Calls()) {
        Value entry = Value::MakeMap();
        entry.Set("target", context.WriteReference(call.target.Get()));
        entry.Set("operation", Value(call.operation));
        // The flag is stored alone, since Invoke ignores the fixed argument when it is set.
        if (call.passEventArgument) {
            entry.Set("passArgument", Value(true));
        } else if (!call.argument.IsNull()) {
            // The argument holds only an object id, so it is resolved first and the context
            // decides how to write it, as for the target.
            entry.Set("argument", call.argument.IsReference()
                                      ? context.WriteReference(ResolveObject(call.argument.AsReference()))
                                      : call.argument);
        }
        calls.Append(std::move(entry));
    }
    return calls;
}

void Codec<EventList>::Read(EventList& out, const Value& value, ReadContext& context) {
    if (!value.IsArray()) {
        context.Fail("expected a list of calls");
        return;
    }
    // Cleared after the type check, so a value that is not a list leaves the present calls in
    // place. Listeners are kept either way.
    out.Calls().clear();
    int index = 0;
    for (const Value& entry : value.AsArray()) {
        // The index also advances for skipped entries, so a problem names the place in the data: a
        // bad second entry is reported under "[1]".
        context.PushField("[" + std::to_string(index++) + "]");
        const Value* target = entry.Find("target");
        const Value* operation = entry.Find("operation");
        if (target == nullptr || operation == nullptr || !operation->IsString()) {
            context.Fail("a call needs a \"target\" and an \"operation\"");
            context.PopField();
            continue;
        }
        EventCall call;
        call.target = detail::ReadReference(*target, context);
        call.operation = operation->AsString();
        if (const Value* pass = entry.Find("passArgument")) {
            call.passEventArgument = pass->AsBool();
        }
        if (const Value* argument = entry.Find("argument")) {
            // A reference argument: {"ref": id} in files, an object id in copies (remapped by the reader).
            if (argument->IsReference() || (argument->IsMap() && argument->Find("ref") != nullptr)) {
                Object* object = detail::ReadReference(*argument, context);
                call.argument = object != nullptr ? Value(object->GetInstanceId()) : Value();
            } else {
                call.argument = *argument;
            }
        }
        if (Object* resolved = call.target.Get()) {
            // An unknown operation is reported, but the call is kept.
            if (FindTarget(*resolved, call.operation).operation == nullptr) {
                context.Fail(fmt::format("'{}' has no operation '{}'", Describe(*resolved), call.operation));
            }
        }
        out.AddCall(std::move(call));
        context.PopField();
    }
}

} // namespace engine
