#pragma once

#include "engine/core/ObjectId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// A tree of plain data (null, bool, integer, number, text, list, map, object reference): what fields are
/// written to and read from, what event lists carry as arguments. Files map it to JSON; keeping JSON out of
/// headers keeps every registration cheap to compile.
class Value {
public:
    using Array = std::vector<Value>;
    /// Keys keep insertion order so written files read in field order.
    using Members = std::vector<std::pair<std::string, Value>>;

    enum class Kind { Null, Bool, Int, Float, String, Array, Map, Reference };

    Value() = default;

    Value(std::nullptr_t) {}

    Value(bool value) : data(value) {}

    Value(int value) : data(static_cast<std::int64_t>(value)) {}

    Value(std::int64_t value) : data(value) {}

    Value(float value) : data(static_cast<double>(value)) {}

    Value(double value) : data(value) {}

    Value(const char* value) : data(std::string(value)) {}

    Value(std::string value) : data(std::move(value)) {}

    Value(std::string_view value) : data(std::string(value)) {}

    Value(Array value) : data(std::move(value)) {}

    Value(Members value) : data(std::move(value)) {}

    Value(ObjectId reference) : data(reference) {}

    static Value MakeArray() { return Value(Array{}); }

    static Value MakeMap() { return Value(Members{}); }

    Kind GetKind() const { return static_cast<Kind>(data.index()); }

    bool IsNull() const { return GetKind() == Kind::Null; }

    bool IsBool() const { return GetKind() == Kind::Bool; }

    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }

    bool IsInt() const { return GetKind() == Kind::Int; }

    bool IsString() const { return GetKind() == Kind::String; }

    bool IsArray() const { return GetKind() == Kind::Array; }

    bool IsMap() const { return GetKind() == Kind::Map; }

    bool IsReference() const { return GetKind() == Kind::Reference; }

    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt(std::int64_t fallback = 0) const;
    double AsNumber(double fallback = 0.0) const;
    const std::string& AsString() const;
    ObjectId AsReference() const;

    const Array& AsArray() const;
    Array& AsArray();
    const Members& AsMembers() const;
    Members& AsMembers();

    /// Map member or null when absent (or when this is not a map).
    const Value* Find(std::string_view key) const;
    /// Sets or adds a map member (turns a null value into a map).
    Value& Set(std::string key, Value value);
    /// Appends to a list (turns a null value into a list).
    Value& Append(Value value);
    std::size_t Size() const;

    /// Name of a kind for messages: "a number", "a list"...
    static const char* KindName(Kind kind);

    friend bool operator==(const Value& a, const Value& b) { return a.data == b.data; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Members, ObjectId> data;
};

} // namespace engine
