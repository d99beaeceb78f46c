/*
 * Checks the table that turns axis and action names into engine axes and key codes, first as built
 * in memory and then as read from data. Two constant lists state the standard content, and one
 * helper compares a mapping with them, both for a newly constructed object and for the shipped
 * asset. The tests in between edit a mapping and pin down how null, empty and filled dictionaries
 * differ. Failed lookups are judged by what they return and by the number of errors in the
 * captured log.
 */
#include "framework/input/DefaultInputMapping.h"

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using engine::KeyCode;

// A vector of pairs rather than a map, because entries are compared by position as well as by
// content. Its five entries are also the length that a new mapping reports.
const std::vector<std::pair<std::string, std::string>> kDefaultAxes = {
    {"Character Horizontal", "Horizontal"},     {"Character Vertical", "Vertical"},
    {"Camera Horizontal", "Mouse X"},           {"Camera Vertical", "Mouse Y"},
    {"Mouse ScrollWheel", "Mouse ScrollWheel"},
};

// The codes are plain numbers, so the comparison also pins the numeric values of KeyCode that data
// files store. Jump, for instance, must be 32 here and KeyCode::Space in the editing tests.
const std::vector<std::pair<std::string, int>> kDefaultButtons = {
    {"Sprint", 304},    {"Light Walk", 308},       {"Jump", 32},    {"Crouch", 306}, {"Fire", 323},
    {"Zoom", 324},      {"Change Fire Mode", 118}, {"Reload", 114}, {"Grab", 102},   {"Drop", 103},
    {"Left Tilt", 113}, {"Right Tilt", 101},
};

// The null checks are fatal only for this helper: a failed ASSERT returns from here before the
// pointer is used, and the calling test carries on with its next statement.
void ExpectDefaultTable(const DefaultInputMapping& mapping) {
    ASSERT_NE(mapping.GetAxes(), nullptr);
    ASSERT_NE(mapping.GetButtons(), nullptr);
    std::vector<std::pair<std::string, std::string>> axes(mapping.GetAxes()->begin(),
                                                          mapping.GetAxes()->end());
    EXPECT_EQ(axes, kDefaultAxes) << "entries in insertion order";
    std::vector<std::pair<std::string, int>> buttons;
    for (const auto& [action, code] : *mapping.GetButtons()) {
        buttons.emplace_back(action, static_cast<int>(code));
    }
    EXPECT_EQ(buttons, kDefaultButtons);
}

TEST(DefaultInputMapping, ANewMappingHoldsTheStandardTable) {
    DefaultInputMapping mapping;
    ExpectDefaultTable(mapping);
    EXPECT_EQ(mapping.GetMappingLength(), 5);
}

// An axis dictionary that exists decides the length even when it is empty; only a null one lets
// the button count through. Zero axes with three buttons give 0, while no axis dictionary with the
// same three buttons gives 3.
TEST(DefaultInputMapping, MappingLengthPrefersTheAxisDictionary) {
    struct Case {
        const char* name;
        bool axes;
        int axisEntries;
        bool buttons;
        int expected;
    };

    const Case cases[] = {
        {"empty axes, three buttons", true, 0, true, 0},
        {"no axes, three buttons", false, 0, true, 3},
        {"two axes, three buttons", true, 2, true, 2},
        {"neither dictionary", false, 0, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DefaultInputMapping mapping;
        // A new mapping already holds the standard table, so both dictionaries are dropped first.
        // Otherwise the cases without axes would read 5.
        mapping.SetAxes(nullptr);
        mapping.SetButtons(nullptr);
        if (test.axes) {
            mapping.SetAxes(std::make_unique<DefaultInputMapping::AxisDictionary>());
            for (int entry = 0; entry < test.axisEntries; ++entry) {
                mapping.GetAxes()->Add("axis " + std::to_string(entry), "Horizontal");
            }
        }
        if (test.buttons) {
            auto buttons =
                std::make_unique<DefaultInputMapping::ButtonDictionary>(DefaultInputMapping::ButtonDictionary{
                    {"a", KeyCode::A}, {"b", KeyCode::B}, {"c", KeyCode::C}});
            mapping.SetButtons(std::move(buttons));
        }
        EXPECT_EQ(mapping.GetMappingLength(), test.expected);
    }
}

class DefaultInputMappingEditing : public veltra::test::SceneFixture {
protected:
    // Counts over everything captured so far, so an expected total covers all earlier calls in the
    // test and not just the last one.
    static int Errors() {
        int count = 0;
        for (const engine::LogLine& line : engine::Log::Captured()) {
            count += line.level == engine::LogLevel::Error ? 1 : 0;
        }
        return count;
    }

    DefaultInputMapping mapping;
};

// Adding under a name already in use returns false and keeps the old value, whereas setting
// overwrites it. The final count shows that a refused add is an ordinary answer and logs no error.
TEST_F(DefaultInputMappingEditing, AddRefusesAMappedKeyWhileSetReplacesIt) {
    EXPECT_FALSE(mapping.AddAxis("Character Vertical", "Mouse Y"));
    EXPECT_EQ(mapping.GetAxis("Character Vertical"), "Vertical");
    mapping.SetAxis("Character Vertical", "Mouse Y");
    EXPECT_EQ(mapping.GetAxis("Character Vertical"), "Mouse Y");
    EXPECT_TRUE(mapping.AddAxis("Lean", "Horizontal"));
    EXPECT_TRUE(mapping.ContainAxis("Lean"));

    EXPECT_FALSE(mapping.AddButtons("Jump", KeyCode::J));
    EXPECT_EQ(mapping.GetButton("Jump"), KeyCode::Space);
    mapping.SetButton("Jump", KeyCode::J);
    EXPECT_EQ(mapping.GetButton("Jump"), KeyCode::J);
    EXPECT_EQ(Errors(), 0);
}

// Removing twice succeeds once and then returns false. The Try lookups report a missing key
// through their result alone, while the plain getters fall back to an empty name or KeyCode::None
// and log one error each, which makes the two errors counted at the end.
TEST_F(DefaultInputMappingEditing, RemovedAndMissingEntriesReadNothing) {
    EXPECT_TRUE(mapping.RemoveAxis("Camera Vertical"));
    EXPECT_FALSE(mapping.RemoveAxis("Camera Vertical"));
    EXPECT_TRUE(mapping.RemoveButton("Reload"));
    // The starting values here and for the key code are ones the lookup would not produce, so they
    // reveal any write to the output argument on failure.
    std::string axis = "unchanged";
    EXPECT_FALSE(mapping.TryGetAxis("Camera Vertical", axis));
    EXPECT_EQ(axis, "unchanged");
    KeyCode code = KeyCode::Z;
    EXPECT_FALSE(mapping.TryGetButton("Reload", code));
    EXPECT_EQ(code, KeyCode::Z);
    EXPECT_EQ(mapping.GetAxis("Camera Vertical"), "");
    EXPECT_EQ(mapping.GetButton("Reload"), KeyCode::None);
    EXPECT_EQ(Errors(), 2) << "an indexer read of a missing key is reported";
}

// With both dictionaries null, queries and removals simply answer false, and the first add creates
// the dictionary it needs. The length is then 1, taken from the new axis dictionary.
TEST_F(DefaultInputMappingEditing, AMappingWithoutDictionariesStartsOneOnAdd) {
    mapping.SetAxes(nullptr);
    mapping.SetButtons(nullptr);
    EXPECT_FALSE(mapping.ContainAxis("Character Vertical"));
    EXPECT_FALSE(mapping.RemoveButton("Jump"));
    EXPECT_TRUE(mapping.AddAxis("Character Vertical", "Vertical"));
    EXPECT_TRUE(mapping.AddButtons("Jump", KeyCode::Space));
    EXPECT_EQ(mapping.GetMappingLength(), 1);
}

/// Data here holds no references.
class NoReferences final : public engine::ReadContext {
public:
    // Answers null together with a problem text, so a reference turning up in the data is not
    // silently resolved to some object.
    engine::Object* ResolveReference(const engine::Value&, std::string& problem) override {
        problem = "unexpected reference";
        return nullptr;
    }
};

using DefaultInputMappingData = veltra::test::SceneFixture;

// Keys and values are parallel arrays, matched by index: Jump takes 106, which must read as
// KeyCode::J, and Fire takes 323. The explicit null clears the default axes, so the length comes
// from the two buttons.
TEST_F(DefaultInputMappingData, FieldsReadAbsentDictionariesAndKeyCodeNumbers) {
    const engine::Result<engine::Value> fields = engine::ParseJson(R"({
        "axes": null,
        "buttons": {"type": "DictionaryStringToKeyCode", "keys": ["Jump", "Fire"], "values": [106, 323]}
    })",
                                                                   "mapping.json");
    ASSERT_TRUE(fields.Ok()) << fields.Message();
    DefaultInputMapping mapping;
    NoReferences reader;
    engine::TypeRegistry::Get<DefaultInputMapping>()->ReadFields(static_cast<engine::Object*>(&mapping),
                                                                 fields.Value(), reader);
    // The streamed message is evaluated only when the assertion fails, so front() is reached only
    // if there is at least one problem.
    ASSERT_FALSE(reader.HasProblems()) << reader.Problems().front();
    EXPECT_EQ(mapping.GetAxes(), nullptr);
    EXPECT_EQ(mapping.GetMappingLength(), 2);
    EXPECT_EQ(mapping.GetButton("Jump"), KeyCode::J);
    EXPECT_EQ(mapping.GetButton("Fire"), KeyCode::Mouse0);
    EXPECT_FALSE(mapping.ContainButton("Sprint")) << "the file's table replaces the defaults";
}

// Comparing the loaded mapping alone would not prove that the file lists the table, since a new
// mapping holds the same entries by default. The raw JSON is therefore inspected first for its
// number of button keys, and the names and codes are checked after loading.
TEST_F(DefaultInputMappingData, TheShippedAssetSpellsOutTheStandardTable) {
    const engine::Result<engine::Value> file = engine::ReadJsonFile(
        veltra::test::AssetsDir() / "data/input/DefaultInputMapping.json", "DefaultInputMapping.json");
    ASSERT_TRUE(file.Ok()) << file.Message();
    const engine::Value* keys = file.Value().Find("fields")->Find("buttons")->Find("keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->Size(), kDefaultButtons.size()) << "designers see the whole table in the file";
    auto* mapping = engine::Resources::Load<DefaultInputMapping>("data/input/DefaultInputMapping");
    ASSERT_NE(mapping, nullptr);
    ExpectDefaultTable(*mapping);
}

} // namespace
} // namespace VeltraFPSRuntime::test
