/*
 * Converts between JSON text and the engine's Value tree, with the library's ordered_json in
 * between so that object keys keep their order. Reading goes from file to text to library tree to
 * Value, and writing goes the other way. A syntax error comes back as a failed Result that gives
 * the place in the text, while a file that cannot be opened for writing is logged.
 */
#include "engine/data/Json.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Recurses into arrays and objects, so the nesting of the file is the depth of the calls. Kinds
// that Value has no match for, discarded and binary, become null.
Value FromJson(const Json& json) {
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return Value();
    case Json::value_t::boolean:
        return Value(json.get<bool>());
    case Json::value_t::number_integer:
        return Value(json.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        // The library parses integers without a minus sign as unsigned, while Value has a single
        // integer kind, so they are cast to the signed type.
        return Value(static_cast<std::int64_t>(json.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return Value(json.get<double>());
    case Json::value_t::string:
        return Value(json.get<std::string>());
    case Json::value_t::array: {
        Value list = Value::MakeArray();
        for (const Json& element : json) {
            list.Append(FromJson(element));
        }
        return list;
    }
    case Json::value_t::object: {
        Value map = Value::MakeMap();
        for (const auto& [key, element] : json.items()) {
            map.Set(key, FromJson(element));
        }
        return map;
    }
    case Json::value_t::binary:
        return Value();
    }
    return Value();
}

// FromJson has no case that makes a Reference, so an id written here reads back as a plain
// integer.
Json ToJson(const Value& value) {
    switch (value.GetKind()) {
    case Value::Kind::Null:
        return nullptr;
    case Value::Kind::Bool:
        return value.AsBool();
    case Value::Kind::Int:
        return value.AsInt();
    case Value::Kind::Float:
        return value.AsNumber();
    case Value::Kind::String:
        return value.AsString();
    case Value::Kind::Reference:
        return value.AsReference().value;
    case Value::Kind::Array: {
        Json list = Json::array();
        for (const Value& element : value.AsArray()) {
            list.push_back(ToJson(element));
        }
        return list;
    }
    case Value::Kind::Map: {
        Json map = Json::object();
        for (const auto& [key, element] : value.AsMembers()) {
            map[key] = ToJson(element);
        }
        return map;
    }
    }
    return nullptr;
}

std::pair<int, int> LineAndColumn(std::string_view text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t index = 0; index < offset && index < text.size(); ++index) {
        if (text[index] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

} // namespace

Result<Value> ParseJson(std::string_view text, std::string_view sourceName) {
    try {
        return FromJson(Json::parse(text.begin(), text.end()));
    } catch (const Json::parse_error& error) {
        // The offset points one past the offending character.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        const auto [line, column] = LineAndColumn(text, offset);
        std::string message = error.what();
        // The library's message starts with its own error id and position, so the text is cut
        // there to avoid giving the position twice. A message without these words is kept whole.
        if (const auto colon = message.find("syntax error"); colon != std::string::npos) {
            message = message.substr(colon);
        }
        return Result<Value>::Failure(
            fmt::format("{}: line {}, column {}: {}", sourceName, line, column, message));
    }
}

Result<Value> ReadJsonFile(const std::filesystem::path& file, std::string_view sourceName) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        std::error_code error;
        // This overload returns false instead of throwing, so a path that cannot be checked counts
        // as not found.
        const bool exists = std::filesystem::exists(file, error);
        return Result<Value>::Failure(
            fmt::format("{}: {}", sourceName, exists ? "cannot be read" : "file not found"));
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    return ParseJson(contents.str(), sourceName);
}

std::string ToJsonText(const Value& value, bool pretty) {
    // The library takes -1 to mean all on one line, without indentation.
    return ToJson(value).dump(pretty ? 2 : -1);
}

bool WriteJsonFile(const std::filesystem::path& file, const Value& value) {
    std::error_code error;
    if (file.has_parent_path()) {
        // The error is not looked at here, because without the directory the open below fails and
        // is logged.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Opening empties an existing file at once, so its old contents are gone before the new text
    // is written.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        Log::Error(fmt::format("{}: cannot be written", file.string()));
        return false;
    }
    stream << ToJsonText(value) << '\n';
    return static_cast<bool>(stream);
}

} // namespace engine
