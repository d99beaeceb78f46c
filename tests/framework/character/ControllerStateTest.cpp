/*
 * Checks how the two flag sets, ControllerState and AccelerationDirection, combine, compare and
 * travel through JSON. The first test works on the bit operations alone. The codec tests register
 * a small record with the engine's type system, then write it and read it back, covering names,
 * comma-separated combinations, plain numbers and a name that does not exist.
 */
#include "framework/character/ControllerState.h"

#include "framework/character/AccelerationDirection.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

// HasFlags asks whether the wanted bits are all present and ignores extra ones, while == also
// fails on extra bits. Walking and Running together are refused although Walking is set.
TEST(ControllerStateFlags, HasFlagsNeedsEveryBitAndEqualityNeedsTheExactSet) {
    const ControllerState state =
        ControllerState::Walking | ControllerState::Crouched | ControllerState::Zooming;
    EXPECT_TRUE(HasFlags(state, ControllerState::Walking | ControllerState::Crouched));
    EXPECT_TRUE(HasFlags(state, ControllerState::None)) << "no bit asked, none missing";
    EXPECT_FALSE(HasFlags(state, ControllerState::Walking | ControllerState::Running));
    EXPECT_FALSE(state == ControllerState::Walking);
    EXPECT_TRUE(HasFlags(ControllerState::All, state));

    // SetFlags changes its first argument in place and touches just the named bits, so Walking and
    // Zooming survive both calls.
    ControllerState changed = state;
    SetFlags(changed, ControllerState::Crouched, false);
    SetFlags(changed, ControllerState::InAir, true);
    EXPECT_EQ(changed, ControllerState::Walking | ControllerState::Zooming | ControllerState::InAir);
}

/// A record with the two flag sets, to read and write them through the engine's codecs.
struct FlagRecord {
    ControllerState state = ControllerState::Idle;
    AccelerationDirection direction = AccelerationDirection::Forward;
};

// Registers FlagRecord after the base set-up; the field names given here are the keys expected in
// the JSON.
class FlagSetCodecTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::TypeBuilder<FlagRecord>("FlagRecord")
            .Field("state", &FlagRecord::state)
            .Field("direction", &FlagRecord::direction);
    }
};

TEST_F(FlagSetCodecTest, CombinationsAreWrittenAsNamesAndReadBack) {
    struct Case {
        const char* name;
        ControllerState state;
        AccelerationDirection direction;
        const char* json;
    };

    // A value with a name of its own, such as All, is written under that name and not as a list of
    // its bits. Bit 12 has no name, so 1 << 12 is written as the number 4096 and read back from
    // it.
    const Case cases[] = {
        {"single names", ControllerState::Idle, AccelerationDirection::Forward,
         R"({"state":"Idle","direction":"Forward"})"},
        {"combinations", ControllerState::Walking | ControllerState::Crouched,
         AccelerationDirection::Forward | AccelerationDirection::Side,
         R"({"state":"Walking, Crouched","direction":"Forward, Side"})"},
        {"every bit has its own name", ControllerState::All, AccelerationDirection::All,
         R"({"state":"All","direction":"All"})"},
        {"nothing", ControllerState::None, AccelerationDirection::Disabled,
         R"({"state":"None","direction":"Disabled"})"},
        {"unnamed bits stay numbers", static_cast<ControllerState>(1 << 12), AccelerationDirection::Forward,
         R"({"state":4096,"direction":"Forward"})"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const FlagRecord written{entry.state, entry.direction};
        // The expected text is parsed and written again, so the comparison depends on content and
        // not on spacing or layout.
        EXPECT_EQ(WriteJson(written), engine::ToJsonText(engine::ParseJson(entry.json, "case.json").Value()));
        // Starts from the empty sets, so the other values can come only from the JSON.
        FlagRecord read{ControllerState::None, AccelerationDirection::Disabled};
        EXPECT_TRUE(ReadJson(read, entry.json).empty());
        EXPECT_EQ(read.state, entry.state);
        EXPECT_EQ(read.direction, entry.direction);
    }
}

TEST_F(FlagSetCodecTest, NumbersAndSpacingAreAcceptedAndUnknownNamesReported) {
    FlagRecord record;
    // 66 is 64 + 2, two bits that together equal Walking | Crouched. The second value has no space
    // after its comma, unlike the form that is written.
    EXPECT_TRUE(ReadJson(record, R"({"state": 66, "direction": "Side,Backword"})").empty());
    EXPECT_EQ(record.state, ControllerState::Walking | ControllerState::Crouched);
    EXPECT_EQ(record.direction, AccelerationDirection::Side | AccelerationDirection::Backword);

    // One unknown name rejects the whole value, even though Walking is known, and the record keeps
    // what the previous read stored. Leaving out the direction key is not reported as a problem.
    const std::vector<std::string> problems = ReadJson(record, R"({"state": "Walking, Flying"})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.front().find("'Flying' is not a value of ControllerState"), std::string::npos)
        << problems.front();
    EXPECT_EQ(record.state, ControllerState::Walking | ControllerState::Crouched)
        << "a bad value changes nothing";
}

} // namespace
} // namespace VeltraFPSRuntime::test
