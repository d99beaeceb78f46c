/*
 * Checks how a clip turns keyed tracks into poses, lengths and root motion, with no scene or
 * animator involved. Tests build a clip in code, add tracks through the kit's Track helper and
 * then sample by track index, which follows the order of the AddTrack calls. Raw playback time
 * goes through ClipTime first where holding or wrapping matters. The malformed-track test reads
 * its results from the captured log, which is shared state and has to be cleared before the clip
 * is built.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "tests/engine/anim/AnimationTestKit.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimationClip;
using engine::KeyInterpolation;
using engine::TrackProperty;
using engine::Vector3;
using veltra::test::Track;

// Matches a substring of the line and counts Error level alone, so a warning with the same words
// does not satisfy a test.
bool LoggedErrorContaining(const std::string& text) {
    for (const auto& line : engine::Log::Captured()) {
        if (line.level == engine::LogLevel::Error && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Expected values come from linear mixing: at 0.5 s the position is half way from (0, 0, 0) to (2,
// 4, 0), giving (1, 2, 0), while the yaw is a quarter of the way through its 2 s span, 90 * 0.25 =
// 22.5.
TEST(AnimationClip, SamplesTracksBetweenAndBeyondTheirKeys) {
    AnimationClip clip;
    clip.SetLength(2.0f);
    clip.AddTrack(
        Track("Hips", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {2, 4, 0}}, {2.0f, {2, 0, 0}}}));
    clip.AddTrack(Track("Hips/Spine", TrackProperty::EulerRotation, {{0.0f, {0, 0, 0}}, {2.0f, {0, 90, 0}}}));

    struct Case {
        const char* name;
        float time;
        Vector3 position;
        float yaw;
    };

    const Case cases[] = {
        {"start", 0.0f, {0, 0, 0}, 0.0f},
        {"quarter", 0.5f, {1, 2, 0}, 22.5f},
        {"middle", 1.0f, {2, 4, 0}, 45.0f},
        {"end", 2.0f, {2, 0, 0}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 position = clip.SampleVector(0, clip.ClipTime(c.time));
        EXPECT_NEAR(position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(engine::YawOf(clip.SampleRotation(1, clip.ClipTime(c.time))), c.yaw, 1e-3f);
    }
    // Not looping: playback past the end holds the last pose; looping wraps it.
    EXPECT_FLOAT_EQ(clip.ClipTime(3.5f), 2.0f);
    clip.SetLooping(true);
    // On a 2 s loop, 3.5 s is 1.5 s into the second pass; a negative time wraps to the end of the
    // previous pass, so -0.5 also becomes 1.5.
    EXPECT_FLOAT_EQ(clip.ClipTime(3.5f), 1.5f);
    EXPECT_FLOAT_EQ(clip.ClipTime(-0.5f), 1.5f);
}

TEST(AnimationClip, EulerKeysTurnAsTheEngineReadsEulerAngles) {
    const Vector3 angles[] = {{0, 0, 0},  {30, 0, 0},     {0, -75, 0},
                              {0, 0, 40}, {-20, 130, 15}, {85, -170, -60}};
    for (const Vector3& euler : angles) {
        SCOPED_TRACE(testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
        AnimationClip still;
        still.AddTrack(Track("A", TrackProperty::EulerRotation, {{0.0f, {euler.x, euler.y, euler.z}}}));
        EXPECT_LT(engine::Angle(still.SampleRotation(0, 0.0f), engine::EulerToRotation(euler)), 1e-2f);
        // The second clip ends on twice the angles, so half way must give the original ones. That
        // holds when the angles are mixed before they become a rotation: for a yaw of 130 the end
        // key is 260, and mixing the finished rotations would turn the shorter 100 degrees the
        // other way.
        AnimationClip moving;
        moving.AddTrack(Track("A", TrackProperty::EulerRotation,
                              {{0.0f, {0, 0, 0}}, {1.0f, {2 * euler.x, 2 * euler.y, 2 * euler.z}}}));
        EXPECT_LT(engine::Angle(moving.SampleRotation(0, 0.5f), engine::EulerToRotation(euler)), 1e-2f);
    }
}

TEST(AnimationClip, LengthComesFromTheKeysAndEventsUnlessGiven) {
    AnimationClip clip;
    clip.AddTrack(Track("A", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {0.8f, {1, 0, 0}}}));
    EXPECT_FLOAT_EQ(clip.GetLength(), 0.8f);
    // The event lies past the last key at 0.8 s, so it now sets the length; the explicit 3 s below
    // then wins over both.
    clip.AddEvent({1.25f, "Step", {}});
    EXPECT_FLOAT_EQ(clip.GetLength(), 1.25f);
    clip.SetLength(3.0f);
    EXPECT_FLOAT_EQ(clip.GetLength(), 3.0f);
}

TEST(AnimationClip, QuaternionKeysTakeTheShortWay) {
    AnimationClip clip;
    // 170 and -170 degrees about y, the second key written on the far side of the sphere: the short way
    // passes through 180 degrees, the long way through 0.
    const float s = std::sin(85.0f * engine::kDeg2Rad);
    const float c = std::cos(85.0f * engine::kDeg2Rad);
    // Values are in x, y, z, w order and use half angles, hence 85 for a turn of 170. The dot
    // product of the two keys is c*c - s*s, about -0.98, so one key has to be negated before
    // mixing to get the short way.
    clip.AddTrack(Track("A", TrackProperty::Rotation, {{0.0f, {0, s, 0, c}}, {1.0f, {0, -s, 0, c}}}));
    const float middle = engine::YawOf(clip.SampleRotation(0, 0.5f));
    // A half turn can read as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(middle), 180.0f, 0.5f);
}

TEST(AnimationClip, SmoothLoopsHaveNoCornerAtTheSeam) {
    AnimationClip clip;
    clip.SetLength(1.0f);
    clip.SetLooping(true);
    clip.AddTrack(Track("A", TrackProperty::Position,
                        {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.0f, {0, 0, 0}}}, KeyInterpolation::Smooth));
    const float step = 0.01f;
    // Each difference covers one 0.01 s step at the same distance from the seam: 0.98 to 0.99
    // before it and 0.01 to 0.02 after it. The keys are symmetric about 0.5 s, so the fall and the
    // rise should match in size.
    const float before = clip.SampleVector(0, 1.0f - step).y - clip.SampleVector(0, 1.0f - 2.0f * step).y;
    const float after = clip.SampleVector(0, 2.0f * step).y - clip.SampleVector(0, step).y;
    // A corner would flip the slope's sign across the seam; a seamless curve keeps rising through it.
    EXPECT_LT(before, 0.0f);
    EXPECT_GT(after, 0.0f);
    EXPECT_NEAR(-before, after, 0.01f);
    EXPECT_NEAR(clip.SampleVector(0, 0.0f).y, 0.0f, 1e-5f);
}

TEST(AnimationClip, MalformedTracksAreReportedAndNotPlayed) {
    // Errors logged by earlier tests would otherwise be able to satisfy the checks below.
    engine::Log::ClearCapture();
    AnimationClip clip;
    clip.SetName("Broken");
    // Three values are too few for a quaternion. The rejected track still takes index 0, so the
    // valid one after it is index 1.
    clip.AddTrack(Track("Hips", TrackProperty::Rotation, {{0.0f, {0, 0, 0}}}));
    clip.AddTrack(Track("Hips", TrackProperty::Position, {{0.0f, {0, 1, 0}}}));
    // This repeats the path and property of track 1; the first one added stays playable and the
    // later one is refused.
    clip.AddTrack(Track("Hips", TrackProperty::Position, {{0.0f, {0, 2, 0}}}));
    EXPECT_FALSE(clip.IsTrackPlayable(0));
    EXPECT_TRUE(clip.IsTrackPlayable(1));
    EXPECT_FALSE(clip.IsTrackPlayable(2));
    EXPECT_TRUE(LoggedErrorContaining("key 0 has 3 values, expected 4"));
    EXPECT_TRUE(LoggedErrorContaining("animates the Position of 'Hips' again"));
}

/// A walk that crosses 2 m forward per 1 s loop while bobbing, and a turn of 90 degrees per loop.
class RootMotionClip : public ::testing::Test {
protected:
    // The walk has a constant sideways offset of 0.1 and a dip to 0.9 at mid loop, so tests can
    // tell ground travel, which is extracted, from what stays on the bone. The turn holds a pitch
    // of 10 for the same reason.
    void SetUp() override {
        walk.SetLength(1.0f);
        walk.SetLooping(true);
        walk.AddTrack(Track("Hips", TrackProperty::Position,
                            {{0.0f, {0.1f, 1.0f, 0}}, {0.5f, {0.1f, 0.9f, 1}}, {1.0f, {0.1f, 1.0f, 2}}}));
        walk.SetRootMotionPath("Hips");
        turn.SetLength(1.0f);
        turn.AddTrack(Track("Hips", TrackProperty::EulerRotation, {{0.0f, {10, 0, 0}}, {1.0f, {10, 90, 0}}}));
        turn.SetRootMotionPath("Hips");
    }

    AnimationClip walk;
    AnimationClip turn;
};

TEST_F(RootMotionClip, MovesTheRootAcrossTheGroundAndPlaysTheBoneInPlace) {
    struct Case {
        const char* name;
        float from;
        float to;
        float forward;
    };

    // The walk covers 2 m per second. Across the seam, 0.75 to 1 gives 0.5 m and 0 to 0.25 of the
    // next loop another 0.5 m; simply subtracting the wrapped samples would give -1.
    const Case cases[] = {
        {"within a loop", 0.25f, 0.75f, 1.0f},
        {"across the seam", 0.75f, 1.25f, 1.0f},
        {"two loops", 0.0f, 2.0f, 4.0f},
        {"backwards", 0.75f, 0.25f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::RootMotionDelta moved = walk.RootMotionBetween(c.from, c.to);
        EXPECT_NEAR(moved.translation.z, c.forward, 1e-4f);
        EXPECT_NEAR(moved.translation.x, 0.0f, 1e-4f);
        EXPECT_NEAR(moved.translation.y, 0.0f, 1e-6f);
    }
    // In place: across the ground at its start, the bob kept.
    const Vector3 middle = walk.SampleVector(0, 0.5f);
    // The raw track is at z = 1 here; that metre belongs to the root motion, so the bone stays at
    // its starting z.
    EXPECT_NEAR(middle.z, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.x, 0.1f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.9f, 1e-5f);
}

TEST_F(RootMotionClip, TakesTheTurnOutOfTheBoneAndHandsItOn) {
    const engine::RootMotionDelta turned = turn.RootMotionBetween(0.0f, 0.5f);
    EXPECT_NEAR(turned.yaw, 45.0f, 1e-3f);
    // The bone keeps its pitch but not the heading it gained.
    const Vector3 euler = engine::RotationToEuler(turn.SampleRotation(0, 0.5f));
    EXPECT_NEAR(euler.x, 10.0f, 1e-2f);
    // Compared as an angle difference, so a heading read as nearly 360 still counts as zero.
    EXPECT_NEAR(engine::DeltaAngle(euler.y, 0.0f), 0.0f, 1e-2f);
    // A move made while turning is expressed in the frame the root had when it started.
    AnimationClip curve;
    curve.SetLength(1.0f);
    // The position holds its first key until 0.5 s, when the turn is already complete, so the
    // whole 1 m move happens at a fixed heading of 90 degrees.
    curve.AddTrack(Track("Hips", TrackProperty::Position, {{0.5f, {0, 1, 0}}, {1.0f, {0, 1, 1}}}));
    curve.AddTrack(Track("Hips", TrackProperty::EulerRotation, {{0.0f, {0, 0, 0}}, {0.5f, {0, 90, 0}}}));
    curve.SetRootMotionPath("Hips");
    const engine::RootMotionDelta after = curve.RootMotionBetween(0.5f, 1.0f);
    // Facing 90 degrees to the right at 0.5 s, the clip's +z move is a move to the left of that heading.
    EXPECT_NEAR(after.translation.x, -1.0f, 1e-4f);
    EXPECT_NEAR(after.translation.z, 0.0f, 1e-4f);
}

} // namespace
