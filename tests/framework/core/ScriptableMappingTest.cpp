/*
 * Exercises mapping assets backed by a dictionary and by an array, both loaded from JSON files
 * through the resource system and edited in memory. The fixture registers the two test types by
 * name and then points the asset root at its own folder, so a test writes a file whose "type" is
 * one of those names and loads it by relative path. The plain tests at the end construct their
 * mappings directly and use no files.
 */
#include "engine/core/Assert.h"
#include "engine/data/Resources.h"
#include "framework/core/DictionaryStringToString.h"
#include "framework/core/RangedFloat.h"
#include "framework/core/ScriptableMappingArray.h"
#include "framework/core/ScriptableMappingDictionary.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace VeltraFPSRuntime::test {
namespace {

using Serialization::Collections::DictionaryStringToString;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TestAxisMapping final
    : public ScriptableMappingDictionary<DictionaryStringToString, std::string, std::string> {};

class TestRangeMapping final : public ScriptableMappingArray<RangedFloat> {};

class ScriptableMappingTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Both names must be registered before a load, because the asset files refer to their type
        // by these strings.
        RegisterMappingDictionary<TestAxisMapping>("TestAxisMapping");
        RegisterMappingArray<TestRangeMapping>("TestRangeMapping");
        assets = DataDir() / "assets";
        // Opening an ofstream does not create folders, so "data" has to exist before WriteAsset
        // puts a file in it.
        std::filesystem::create_directories(assets / "data");
        engine::Resources::SetAssetsRoot(assets);
    }

    void WriteAsset(const std::string& path, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and is complete before a test loads it.
        std::ofstream(assets / path) << text;
    }

    std::filesystem::path assets;
};

TEST_F(ScriptableMappingTest, ADictionaryMappingLoadsFromJson) {
    WriteAsset("data/axes.json", R"({"format": 1, "type": "TestAxisMapping", "fields": {"mapping": {
        "keys": ["Character Horizontal", "Camera Horizontal"], "values": ["Horizontal", "Mouse X"]}}})");
    const auto* mapping = engine::Resources::Load<TestAxisMapping>("data/axes.json");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetMappingLength(), 2);
    // Keys and values pair up by position: "Camera Horizontal" is at index 1 of the keys, so it
    // gets "Mouse X", index 1 of the values.
    EXPECT_EQ(mapping->GetValue("Camera Horizontal"), "Mouse X");
    EXPECT_THAT(mapping->GetMapping().Keys(), ElementsAre("Character Horizontal", "Camera Horizontal"));
    EXPECT_FALSE(mapping->GetMapping().GetKeys().has_value()) << "the mirror is dropped after the load";

    const engine::TypeInfo* type = engine::TypeRegistry::Of(*mapping);
    ASSERT_NE(type, nullptr);
    const engine::TypeInfo* base = engine::TypeRegistry::Find("ScriptableMapping");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(type->IsA(*base));
}

TEST_F(ScriptableMappingTest, AMappingWrittenAndReadBackIsTheSame) {
    TestAxisMapping saved;
    saved.Add("Fire", "mouse 0");
    saved.Add("Jump", "space");
    const engine::TypeInfo* type = engine::TypeRegistry::Get<TestAxisMapping>();
    ASSERT_NE(type, nullptr);
    IdWriter writer;
    // Written and read here by hand rather than through RoundTrip, because the record is passed as
    // a pointer to its engine::Object base on both sides, while WriteJson and ReadJson pass the
    // record's own address.
    const std::string json =
        engine::ToJsonText(type->WriteFields(static_cast<const engine::Object*>(&saved), writer));

    TestAxisMapping loaded;
    IdReader reader;
    const engine::Result<engine::Value> document = engine::ParseJson(json, "mapping");
    ASSERT_TRUE(document.Ok());
    type->ReadFields(static_cast<engine::Object*>(&loaded), document.Value(), reader);
    EXPECT_THAT(reader.Problems(), IsEmpty());
    EXPECT_THAT(loaded.GetMapping().Keys(), ElementsAre("Fire", "Jump"));
    EXPECT_EQ(loaded.GetValue("Jump"), "space");
}

TEST_F(ScriptableMappingTest, MismatchedArraysInAFileLeaveTheMappingEmpty) {
    WriteAsset("data/broken.json", R"({"format": 1, "type": "TestAxisMapping", "fields": {"mapping": {
        "keys": ["a", "b", "c"], "values": ["1", "2"]}}})");
    const auto* mapping = engine::Resources::Load<TestAxisMapping>("data/broken.json");
    // Bad data does not fail the load. The asset exists, but 3 keys cannot pair with 2 values, so
    // none are taken, not even the two that would have matched.
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetMappingLength(), 0);
    EXPECT_THAT(LoggedLines(engine::LogLevel::Warning),
                ElementsAre(HasSubstr("3 saved keys but 2 saved values; the dictionary keeps its contents")));
}

TEST_F(ScriptableMappingTest, AnArrayMappingLoadsFromJsonAndGuardsItsIndex) {
    WriteAsset("data/ranges.json", R"({"format": 1, "type": "TestRangeMapping", "fields": {"mappingValues": [
        {"min": 1, "max": 2}, {"min": 3, "max": 4}, {"min": 5, "max": 6}, {"min": 7, "max": 8},
        {"min": 9, "max": 10}]}})");
    auto* mapping = engine::Resources::Load<TestRangeMapping>("data/ranges.json");
    ASSERT_NE(mapping, nullptr);
    ASSERT_EQ(mapping->GetMappingLength(), 5);
    EXPECT_EQ(mapping->GetMappingValue(4), RangedFloat(9.0f, 10.0f));
    // Index 4 is the last of five values; 5 and -1 both fall outside 0 to 4 and give a default
    // RangedFloat instead of failing.
    EXPECT_EQ(mapping->GetMappingValue(5), RangedFloat()) << "past the end reads the default";
    EXPECT_EQ(mapping->GetMappingValue(-1), RangedFloat());

    // Index 5 equals the length, so this write could only succeed by growing the array, and the
    // length check below shows that it does not.
    mapping->SetMappingValue(5, RangedFloat(0.0f, 1.0f));
    mapping->SetMappingValue(0, RangedFloat(0.0f, 1.0f));
    EXPECT_EQ(mapping->GetMappingLength(), 5) << "a write past the end is ignored";
    EXPECT_EQ(mapping->GetMappingValue(0), RangedFloat(0.0f, 1.0f));

    TestRangeMapping empty;
    EXPECT_EQ(empty.GetMappingLength(), 0);
}

TEST(ScriptableMappingDictionaryTest, AddKeepsAnExistingValueAndSetValueReplacesIt) {
    TestAxisMapping mapping;
    EXPECT_TRUE(mapping.Add("Fire", "mouse 0"));
    // Add refuses a present key and leaves "mouse 0" in place. SetValue overwrites a present key
    // and inserts an absent one, which is how "Jump" becomes the second entry.
    EXPECT_FALSE(mapping.Add("Fire", "f"));
    EXPECT_EQ(mapping.GetValue("Fire"), "mouse 0");
    mapping.SetValue("Fire", "f");
    EXPECT_EQ(mapping.GetValue("Fire"), "f");
    mapping.SetValue("Jump", "space");
    EXPECT_EQ(mapping.GetMappingLength(), 2);

    std::string value;
    EXPECT_TRUE(mapping.TryGetValue("Jump", value));
    EXPECT_EQ(value, "space");
    EXPECT_TRUE(mapping.ContainsKey("Jump"));
    EXPECT_TRUE(mapping.Remove("Jump"));
    EXPECT_FALSE(mapping.Remove("Jump"));
    EXPECT_FALSE(mapping.TryGetValue("Jump", value));
    mapping.ClearMapping();
    EXPECT_EQ(mapping.GetMappingLength(), 0);

    DictionaryStringToString replacement{{"a", "1"}};
    mapping.SetMapping(replacement);
    EXPECT_EQ(mapping.GetValue("a"), "1");
}

TEST(ScriptableMappingDictionaryTest, GetValueOfAnAbsentKeyIsAProgrammerError) {
    int failures = 0;
    // The handler holds a reference to the local counter, so it must be reset before this test
    // returns; a later assertion would otherwise write to a dead variable.
    engine::SetAssertHandler([&](std::string_view, std::string_view, std::string_view, int) { ++failures; });
    const TestAxisMapping mapping;
    // The result is a reference even when the key is absent, so it has to name a string that
    // outlives the call, here an empty one.
    const std::string& value = mapping.GetValue("missing");
    engine::ResetAssertHandler();
    EXPECT_EQ(value, "");
#if !defined(NDEBUG) || defined(VELTRA_VALIDATE)
    // The count is checked only where assertions are expected to be active: builds without NDEBUG,
    // or with VELTRA_VALIDATE. The empty result above is expected in every build.
    EXPECT_EQ(failures, 1);
#endif
}

} // namespace
} // namespace VeltraFPSRuntime::test
