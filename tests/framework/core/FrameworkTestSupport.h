#pragma once

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Reflection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VeltraFPSRuntime::test {

/// Writes references as the object's instance id.
class IdWriter final : public engine::WriteContext {
public:
    engine::Value WriteReference(const engine::Object* object) override;
};

/// Resolves instance ids to live objects; an id of a freed object reads as null without a problem.
class IdReader final : public engine::ReadContext {
public:
    engine::Object* ResolveReference(const engine::Value& value, std::string& problem) override;
};

/// The registered fields of a record as JSON text, through the engine's writer.
template <typename T> std::string WriteJson(const T& record) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get<T>();
    EXPECT_NE(type, nullptr) << "type not registered";
    if (type == nullptr) {
        return {};
    }
    IdWriter writer;
    return engine::ToJsonText(type->WriteFields(&record, writer));
}

/// Parses `json` and reads it into the record's registered fields; returns the problems.
template <typename T> std::vector<std::string> ReadJson(T& record, std::string_view json) {
    const engine::TypeInfo* type = engine::TypeRegistry::Get<T>();
    EXPECT_NE(type, nullptr) << "type not registered";
    engine::Result<engine::Value> parsed = engine::ParseJson(json, "test.json");
    EXPECT_TRUE(parsed.Ok()) << parsed.Message();
    if (type == nullptr || !parsed) {
        return {"not read"};
    }
    IdReader reader;
    reader.SetPlace("test.json");
    type->ReadFields(&record, parsed.Value(), reader);
    return reader.Problems();
}

/// Writes `source` to JSON text and reads the text into `target`.
template <typename T> void RoundTrip(const T& source, T& target) {
    const std::string json = WriteJson(source);
    const std::vector<std::string> problems = ReadJson(target, json);
    EXPECT_TRUE(problems.empty()) << json;
}

/// The captured log lines of `level`.
std::vector<std::string> LoggedLines(engine::LogLevel level);

} // namespace VeltraFPSRuntime::test
