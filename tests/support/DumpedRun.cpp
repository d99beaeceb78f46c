/*
 * Runs the application inside the test process with given arguments, then reads back the JSON
 * snapshot it dumped. The two lookups walk that snapshot, first to an object by its path and then
 * to one component's fields by type.
 */
#include "tests/support/DumpedRun.h"

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/data/Json.h"

#include <gtest/gtest.h>

namespace veltra::test {

engine::Value RunAndReadDump(const std::vector<std::string>& arguments,
                             const std::filesystem::path& dumpFile) {
    auto line = veltra::ParseCommandLine(arguments);
    EXPECT_TRUE(line) << line.Message();
    // EXPECT_TRUE records the failure but does not stop, so the function leaves here before using
    // a missing value.
    if (!line) {
        return {};
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working directory belongs to the whole process. It points at the source tree during the
    // run and is put back for the tests that follow.
    std::filesystem::current_path(std::filesystem::path(VELTRA_SOURCE_DIR));
    const int exitCode = veltra::Run(line.Value());
    std::filesystem::current_path(previous);
    EXPECT_EQ(exitCode, 0);
    auto dump = engine::ReadJsonFile(dumpFile, dumpFile.string());
    EXPECT_TRUE(dump) << dump.Message();
    return dump ? dump.Value() : engine::Value();
}

const engine::Value* DumpedObject(const engine::Value& snapshot, std::string_view path) {
    if (const engine::Value* objects = snapshot.Find("objects")) {
        for (const engine::Value& object : objects->AsArray()) {
            if (object.Find("path")->AsString() == path) {
                // Points into the snapshot, so the caller must keep that value alive and unchanged
                // while using the result.
                return &object;
            }
        }
    }
    return nullptr;
}

const engine::Value* DumpedFields(const engine::Value& snapshot, std::string_view path,
                                  std::string_view type) {
    const engine::Value* object = DumpedObject(snapshot, path);
    if (object == nullptr) {
        return nullptr;
    }
    for (const engine::Value& component : object->Find("components")->AsArray()) {
        // The first component of this type wins if an object has several.
        if (component.Find("type")->AsString() == type) {
            return component.Find("fields");
        }
    }
    return nullptr;
}

} // namespace veltra::test
