/*
 * Checks when clip events fire and which operation on the animated object receives them. A test
 * puts events on a one-second clip, plays it through a one-state controller and steps frames of
 * 1/60 s. The animator looks up each event's name among the operations registered for the
 * recorder, which logs the call as text. Tests then compare that log with the number of times
 * playback crossed each mark.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "tests/engine/anim/AnimationTestKit.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::TrackProperty;
using veltra::test::State;
using veltra::test::Track;

/// Receives animation events through registered operations, as designer-bound components do.
class EventRecorder : public engine::Component {
public:
    void Step() { calls.push_back("Step"); }

    void Say(std::string text) { calls.push_back("Say " + text); }

    void Count(int value) { calls.push_back("Count " + std::to_string(value)); }

    // Compares the whole text, argument included, so "Count 7" does not match a call with another
    // value.
    int Times(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Kept in order of arrival.
    std::vector<std::string> calls;
};

class AnimatorEvents : public veltra::test::AnimationFixture {
protected:
    // Events find their receiver by these registered names, so the names must equal those given to
    // AddEvent.
    void SetUp() override {
        AnimationFixture::SetUp();
        engine::TypeBuilder<EventRecorder>("AnimationTestEventRecorder")
            .Base<engine::Component>()
            .Operation("Step", &EventRecorder::Step)
            .Operation("Say", &EventRecorder::Say)
            .Operation("Count", &EventRecorder::Count);
    }

    /// An animator playing one state with `clip`, and the recorder beside it.
    EventRecorder* Play(engine::AnimationClip* clip) {
        // The recorder goes on the same object as the animator and before any frame runs, so an
        // event at time 0 is not missed. A second call builds another object and points the
        // animator member at it.
        engine::AnimatorController* controller = MakeController("Events");
        engine::AnimatorControllerLayer layer;
        layer.states = {State("Clip", clip)};
        controller->AddLayer(layer);
        animator = MakeAnimated(controller);
        return animator->GetSceneObject().AddComponent<EventRecorder>();
    }

    // The length of one second makes event times double as fractions of a pass. The single track
    // holds a constant scale of 1, so playing it changes nothing visible.
    engine::AnimationClip* Clip(const std::string& name, bool loop) {
        engine::AnimationClip* clip = MakeClip(name, 1.0f, loop);
        clip->AddTrack(Track("", TrackProperty::Scale, {{0, {1, 1, 1}}}));
        return clip;
    }

    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorEvents, FireOncePerCrossingOnEveryLoop) {
    engine::AnimationClip* clip = Clip("Loop", true);
    clip->AddEvent({0.25f, "Step", {}});
    clip->AddEvent({0.0f, "Say", engine::Value("loop")});
    clip->AddEvent({0.5f, "Count", engine::Value(7)});
    EventRecorder* recorder = Play(clip);

    Step();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"Say loop"})
        << "an event at 0 fires as the state starts";
    // With the frame above this reaches about 0.317 s, past the 0.25 s mark and short of 0.5 s.
    RunSeconds(0.3f);
    EXPECT_EQ(recorder->Times("Step"), 1);
    EXPECT_EQ(recorder->Times("Count 7"), 0);
    // The total is 151 frames, about 2.517 s. The extra frame carries playback past the third 0.5
    // s mark, at 2.5 s.
    RunSeconds(2.2f);
    // 2.5 s in: the 0.25 s and 0.5 s marks were crossed on three passes, the start on three.
    EXPECT_EQ(recorder->Times("Step"), 3);
    EXPECT_EQ(recorder->Times("Count 7"), 3);
    EXPECT_EQ(recorder->Times("Say loop"), 3);
}

TEST_F(AnimatorEvents, AOneShotClipFiresOnceAndAFastOneEveryPassItSkips) {
    engine::AnimationClip* once = Clip("Once", false);
    once->AddEvent({0.5f, "Step", {}});
    EventRecorder* recorder = Play(once);
    // Three clip lengths: holding the last pose must not raise the event again.
    RunSeconds(3.0f);
    EXPECT_EQ(recorder->Times("Step"), 1);

    engine::AnimationClip* fast = Clip("Fast", true);
    fast->AddEvent({0.25f, "Say", engine::Value("tick")});
    EventRecorder* quick = Play(fast);
    // The marks at 0.25, 1.25 and 2.25 s all fall inside the single 2.5 s step, so checking just
    // the start and end of a frame would miss some.
    animator->SetSpeed(150.0f);
    Step();
    // 150 / 60 = 2.5 passes in one frame: the mark at 0.25 s lies in three of them.
    EXPECT_EQ(quick->Times("Say tick"), 3);
}

TEST_F(AnimatorEvents, ABlendTreeRaisesTheEventsOfItsHeaviestClipOnly) {
    engine::AnimationClip* walk = Clip("Walk", true);
    walk->AddEvent({0.5f, "Say", engine::Value("walk")});
    engine::AnimationClip* run = Clip("Run", true);
    run->AddEvent({0.5f, "Say", engine::Value("run")});
    engine::AnimatorController* controller = MakeController("Footsteps");
    controller->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
    engine::AnimatorControllerState moving;
    moving.name = "Move";
    moving.blendTree.parameter = "Speed";
    moving.blendTree.children = {{walk, 0.0f, {}, 1.0f}, {run, 1.0f, {}, 1.0f}};
    engine::AnimatorControllerLayer layer;
    layer.states = {moving};
    controller->AddLayer(layer);
    animator = MakeAnimated(controller);
    auto* recorder = animator->GetSceneObject().AddComponent<EventRecorder>();
    // Between the thresholds 0 and 1 this weights the walk 0.3 and the run 0.7. Both clips pass
    // their marks twice in 2 s, yet the lighter one stays silent; otherwise blended footsteps
    // would sound double.
    animator->SetFloat("Speed", 0.7f);
    RunSeconds(2.0f);
    EXPECT_EQ(recorder->Times("Say run"), 2);
    EXPECT_EQ(recorder->Times("Say walk"), 0);
}

TEST_F(AnimatorEvents, AnEventWithoutAReceiverIsReported) {
    engine::AnimationClip* clip = Clip("Unheard", true);
    clip->AddEvent({0.1f, "Nobody", {}});
    Play(clip);
    // Cleared after set-up, so an error found below was logged while frames ran. The 0.2 s that
    // follow cross the mark at 0.1 s.
    engine::Log::ClearCapture();
    RunSeconds(0.2f);
    bool reported = false;
    for (const auto& line : engine::Log::Captured()) {
        reported |= line.level == engine::LogLevel::Error && line.text.find("'Nobody'") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

} // namespace
