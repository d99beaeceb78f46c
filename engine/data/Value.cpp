/*
 * Gives typed access to a value that holds one of several kinds. Reading through a const value
 * does not fail on the wrong kind: it yields the fallback or a shared empty object, so callers
 * that must tell "empty" from "wrong kind" have to test the kind first. The non-const list and map
 * accessors convert the value instead, which lets Set and Append build a document from an empty
 * value.
 */
#include "engine/data/Value.h"

namespace engine {
namespace {
// Static because the const accessors return references, which would dangle if they pointed to
// locals.
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Members kEmptyMembers;
} // namespace

// A whole number counts as true unless it is 0; a floating-point number gives the fallback.
bool Value::AsBool(bool fallback) const {
    if (const auto* value = std::get_if<bool>(&data)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&data)) {
        return *value != 0;
    }
    return fallback;
}

// Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2. The number has to fit into 64
// bits.
std::int64_t Value::AsInt(std::int64_t fallback) const {
    if (const auto* value = std::get_if<std::int64_t>(&data)) {
        return *value;
    }
    if (const auto* value = std::get_if<double>(&data)) {
        return static_cast<std::int64_t>(*value);
    }
    if (const auto* value = std::get_if<bool>(&data)) {
        return *value ? 1 : 0;
    }
    return fallback;
}

// Whole numbers beyond 2^53 may be rounded. Unlike AsInt, a boolean gives the fallback.
double Value::AsNumber(double fallback) const {
    if (const auto* value = std::get_if<double>(&data)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int64_t>(&data)) {
        return static_cast<double>(*value);
    }
    return fallback;
}

const std::string& Value::AsString() const {
    const auto* value = std::get_if<std::string>(&data);
    return value != nullptr ? *value : kEmptyString;
}

ObjectId Value::AsReference() const {
    const auto* value = std::get_if<ObjectId>(&data);
    return value != nullptr ? *value : ObjectId{};
}

const Value::Array& Value::AsArray() const {
    const auto* value = std::get_if<Array>(&data);
    return value != nullptr ? *value : kEmptyArray;
}

// Anything but a list is replaced by an empty one, and its old content is lost.
Value::Array& Value::AsArray() {
    if (!std::holds_alternative<Array>(data)) {
        data = Array{};
    }
    return std::get<Array>(data);
}

const Value::Members& Value::AsMembers() const {
    const auto* value = std::get_if<Members>(&data);
    return value != nullptr ? *value : kEmptyMembers;
}

Value::Members& Value::AsMembers() {
    if (!std::holds_alternative<Members>(data)) {
        data = Members{};
    }
    return std::get<Members>(data);
}

// Null means the key is absent or this is not a map; a key whose value is null still gives a
// pointer. Searches from the front, member by member.
const Value* Value::Find(std::string_view key) const {
    const auto* members = std::get_if<Members>(&data);
    if (members == nullptr) {
        return nullptr;
    }
    for (const auto& [name, value] : *members) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

// Replacing keeps the member's position, a new key goes to the end.
Value& Value::Set(std::string key, Value value) {
    Members& members = AsMembers();
    for (auto& [name, existing] : members) {
        if (name == key) {
            existing = std::move(value);
            return existing;
        }
    }
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

Value& Value::Append(Value value) {
    Array& array = AsArray();
    array.push_back(std::move(value));
    return array.back();
}

// Counts list elements or map members; text gives 0, whatever its length.
std::size_t Value::Size() const {
    if (const auto* array = std::get_if<Array>(&data)) {
        return array->size();
    }
    if (const auto* members = std::get_if<Members>(&data)) {
        return members->size();
    }
    return 0;
}

const char* Value::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "true or false";
    case Kind::Int:
        return "a whole number";
    case Kind::Float:
        return "a number";
    case Kind::String:
        return "text";
    case Kind::Array:
        return "a list";
    case Kind::Map:
        return "an object";
    case Kind::Reference:
        return "a reference";
    }
    // Reached only for a number outside the listed kinds.
    return "a value";
}

} // namespace engine
