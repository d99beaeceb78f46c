/*
 * Converts object references to numeric instance ids and back for the JSON helpers, and filters
 * the captured log by level.
 */
#include "tests/framework/core/FrameworkTestSupport.h"

namespace VeltraFPSRuntime::test {

engine::Value IdWriter::WriteReference(const engine::Object* object) {
    if (object == nullptr) {
        return engine::Value();
    }
    // The unsigned id is stored as a signed 64-bit integer and cast back in ResolveReference, so
    // large ids survive the two casts unchanged.
    return engine::Value(static_cast<std::int64_t>(object->GetInstanceId().value));
}

engine::Object* IdReader::ResolveReference(const engine::Value& value, std::string& problem) {
    if (!value.IsNumber()) {
        problem = "expected an instance id";
        return nullptr;
    }
    return engine::ResolveObject(engine::ObjectId{static_cast<std::uint64_t>(value.AsInt())});
}

std::vector<std::string> LoggedLines(engine::LogLevel level) {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::Captured()) {
        if (line.level == level) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

} // namespace VeltraFPSRuntime::test
