/*
 * Drives an Animator through small state machines and checks both the state it reports and the
 * pose it writes to a bone. The state machine tests build a controller with its layers, hand it to
 * Start, then set parameters, call Play or begin a cross-fade, and advance time with Step or
 * RunSeconds. Transitions are evaluated as time advances, while Play and cross-fades show in the
 * reported state at once. The expected numbers rest on a step of 1/60 s. A separate test at the
 * end pins the hash by which states and parameters can be addressed.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimationTestKit.h"

#include <gtest/gtest.h>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::TrackProperty;
using veltra::test::State;
using veltra::test::Track;
using veltra::test::Transition;

/// States whose clips hold the child "Bone" at a different x each, so the pose tells which state plays.
class AnimatorStateMachine : public veltra::test::AnimationFixture {
protected:
    // The single key at time 0 keeps the bone at x for the whole clip, so the pose does not depend
    // on how far the state has played. Length and loop matter for normalized time and exit times,
    // not for BoneX.
    engine::AnimationClip* Hold(const std::string& name, float x, float length = 1.0f, bool loop = true) {
        engine::AnimationClip* clip = MakeClip(name, length, loop);
        clip->AddTrack(Track("Bone", TrackProperty::Position, {{0.0f, {x, 0, 0}}}));
        return clip;
    }

    // One parameter of each type. UnknownParametersAreReportedOnceAndChangeNothing expects exactly
    // these four, so a parameter added here changes that count too.
    void AddParameters(engine::AnimatorController& controller) {
        controller.AddParameter("Go", AnimatorControllerParameterType::Bool);
        controller.AddParameter("Speed", AnimatorControllerParameterType::Float);
        controller.AddParameter("Mode", AnimatorControllerParameterType::Int);
        controller.AddParameter("Shoot", AnimatorControllerParameterType::Trigger);
    }

    // The clips address the bone by the path "Bone" below the animator, hence the exact name and
    // the parenting. It also fills boneTransform, which BoneX dereferences, so a test has to call
    // Start before it reads the pose.
    engine::Animator* Start(engine::AnimatorController* controller) {
        engine::Animator* animator = MakeAnimated(controller);
        engine::SceneObject* bone = CreateObject("Bone");
        bone->GetTransform().SetParent(&animator->GetTransform(), false);
        boneTransform = &bone->GetTransform();
        return animator;
    }

    // Reads the local position because that is what the Position track writes; the value stays
    // equal to the key wherever the animated object stands.
    float BoneX() const { return boneTransform->GetLocalPosition().x; }

    // Asks for the current state only. During a fade that can still be the state being left, so
    // tests read the target through GetNextAnimatorStateInfo instead.
    static bool Plays(engine::Animator& animator, const char* state, int layer = 0) {
        return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    engine::Transform* boneTransform = nullptr;
};

// One animator runs through all the cases in order, and each case starts from the state and
// parameters the one before it left behind. Reordering, removing or inserting a case therefore
// changes what the later ones should expect.
TEST_F(AnimatorStateMachine, TransitionsFireWhenTheirConditionsHold) {
    engine::AnimatorController* controller = MakeController("Conditions");
    AddParameters(*controller);
    engine::AnimatorControllerLayer layer;
    layer.states = {
        State("Idle", Hold("Idle", 0.0f),
              {Transition("Moving", {{AnimatorConditionMode::Greater, "Speed", 0.5f}}),
               Transition("Special", {{AnimatorConditionMode::Equals, "Mode", 2.0f}}),
               Transition("Flag", {{AnimatorConditionMode::If, "Go", 0.0f}})}),
        State("Moving", Hold("Moving", 1.0f),
              {Transition("Idle", {{AnimatorConditionMode::Less, "Speed", 0.1f}})}),
        State("Special", Hold("Special", 2.0f),
              {Transition("Idle", {{AnimatorConditionMode::NotEqual, "Mode", 2.0f}})}),
        State("Flag", Hold("Flag", 3.0f), {Transition("Idle", {{AnimatorConditionMode::IfNot, "Go", 0.0f}})}),
    };
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);

    // A plain function pointer is enough because the lambdas capture nothing; they get the
    // animator as an argument.
    struct Case {
        const char* name;
        void (*set)(engine::Animator&);
        const char* expected;
        float x;
    };

    // Comparisons are strict: Speed 0.5 does not pass Greater 0.5, but 0.6 does. Moving returns
    // only below 0.1, so 0.3 lies in the gap and changes nothing. When Mode goes from 2 to 3 while
    // Go is already true, one step takes Special to Idle and the next takes Idle to Flag, because
    // a step follows a single transition here. That is why the following case sets nothing and
    // still expects a new state.
    const Case cases[] = {
        {"nothing set stays in the default state", [](engine::Animator&) {}, "Idle", 0.0f},
        {"speed at the threshold is not greater", [](engine::Animator& a) { a.SetFloat("Speed", 0.5f); },
         "Idle", 0.0f},
        {"speed above it moves", [](engine::Animator& a) { a.SetFloat("Speed", 0.6f); }, "Moving", 1.0f},
        {"speed between the two thresholds stays", [](engine::Animator& a) { a.SetFloat("Speed", 0.3f); },
         "Moving", 1.0f},
        {"speed below the lower one returns", [](engine::Animator& a) { a.SetFloat("Speed", 0.05f); }, "Idle",
         0.0f},
        {"an int equal to the threshold", [](engine::Animator& a) { a.SetInteger("Mode", 2); }, "Special",
         2.0f},
        {"the int still equal stays", [](engine::Animator& a) { a.SetBool("Go", true); }, "Special", 2.0f},
        {"an int no longer equal returns, then the bool takes over",
         [](engine::Animator& a) { a.SetInteger("Mode", 3); }, "Idle", 0.0f},
        {"the bool is still set", [](engine::Animator&) {}, "Flag", 3.0f},
        {"clearing the bool returns", [](engine::Animator& a) { a.SetBool("Go", false); }, "Idle", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*animator);
        Step();
        EXPECT_TRUE(Plays(*animator, c.expected));
        // The pose is checked after the same step as the state: a transition without a duration
        // shows the new state's x in the frame in which it fires.
        EXPECT_FLOAT_EQ(BoneX(), c.x);
    }
}

TEST_F(AnimatorStateMachine, ExitTimeWaitsForTheStateToPassIt) {
    engine::AnimatorController* controller = MakeController("ExitTime");
    AddParameters(*controller);
    // With no conditions, the exit time alone decides when this transition fires.
    engine::AnimatorStateTransition afterHalf = Transition("Next", {});
    afterHalf.hasExitTime = true;
    afterHalf.exitTime = 0.5f;
    engine::AnimatorStateTransition loopPoint = Transition("Done", {{AnimatorConditionMode::If, "Go", 0.0f}});
    loopPoint.hasExitTime = true;
    // Exit times are fractions of the state's length. The clips here last 1 s, so 0.75 is also
    // 0.75 s into each pass of the loop.
    loopPoint.exitTime = 0.75f;
    engine::AnimatorControllerLayer layer;
    layer.states = {State("Once", Hold("Once", 0.0f, 1.0f, false), {afterHalf}),
                    State("Next", Hold("Next", 1.0f, 1.0f, true), {loopPoint}),
                    State("Done", Hold("Done", 2.0f))};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);

    // The exit point is at 0.5 s: 0.45 s is still short of it, and 0.55 s is past it.
    RunSeconds(0.45f);
    EXPECT_TRUE(Plays(*animator, "Once"));
    RunSeconds(0.1f);
    EXPECT_TRUE(Plays(*animator, "Next"));

    // The condition comes true after this pass's exit point, so the transition waits for the next pass.
    RunSeconds(0.8f);
    // Next began about 0.5 s into the run, so it is now roughly 0.85 s old and past its 0.75 exit
    // point. After 0.4 s more it is near 1.25, still short of the second pass's exit at 1.75. The
    // last 0.6 s bring it to about 1.85, and the transition fires.
    animator->SetBool("Go", true);
    RunSeconds(0.4f);
    EXPECT_TRUE(Plays(*animator, "Next"));
    RunSeconds(0.6f);
    EXPECT_TRUE(Plays(*animator, "Done"));
}

TEST_F(AnimatorStateMachine, CrossFadeBlendsOverItsDurationAndCutsInSmoothly) {
    engine::AnimatorController* controller = MakeController("Fades");
    engine::AnimatorControllerLayer layer;
    layer.states = {State("A", Hold("A", 0.0f)), State("B", Hold("B", 1.0f)), State("C", Hold("C", 2.0f))};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    Step();

    // The duration is given in seconds. Each 1/60 s step is then 1/30 of the fade, and since A
    // holds 0 and B holds 1, the bone's x equals the fade's progress.
    animator->CrossFadeInFixedTime("B", 0.5f, 0);
    EXPECT_TRUE(animator->IsInTransition(0));
    // Stops after 18 of the 30 steps, so the fade is at 0.6 when the next one interrupts it.
    for (int frame = 1; frame <= 18; ++frame) {
        Step();
        SCOPED_TRACE(frame);
        const float expected = static_cast<float>(frame) / 30.0f;
        EXPECT_NEAR(BoneX(), expected, 1e-4f);
        EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, expected, 1e-4f);
        // Until a fade is complete, the state being left stays the current one and the target is
        // reported as the next.
        EXPECT_TRUE(Plays(*animator, "A"));
        EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    }

    // Cut in at 60 %: the new fade starts from the pose as it was, not from either state.
    animator->CrossFadeInFixedTime("C", 0.5f, 0);
    EXPECT_TRUE(Plays(*animator, "B")) << "the heavier side stands for the held pose";
    Step();
    // The held pose has x = 0.6 and C has x = 2. One step into the new fade C weighs 1/30, which
    // gives 0.58 + 0.0667 = 0.6467. Starting from pure A or pure B instead would make the bone
    // jump.
    EXPECT_NEAR(BoneX(), 0.6f * (29.0f / 30.0f) + 2.0f / 30.0f, 1e-4f);
    RunSeconds(0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(Plays(*animator, "C"));
    EXPECT_FLOAT_EQ(BoneX(), 2.0f);
    // A name hash of 0 means that there is no next state.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).nameHash, 0);
}

TEST_F(AnimatorStateMachine, TriggersAreConsumedByTheTransitionThatUsesThem) {
    engine::AnimatorController* controller = MakeController("Triggers");
    AddParameters(*controller);
    engine::AnimatorStateTransition back = Transition("Idle", {});
    back.hasExitTime = true;
    // One full pass of Fire. Its clip lasts 0.5 s, so the state returns to Idle after half a
    // second, not after one.
    back.exitTime = 1.0f;
    engine::AnimatorControllerLayer layer;
    layer.states = {
        State("Idle", Hold("Idle", 0.0f), {Transition("Fire", {{AnimatorConditionMode::If, "Shoot", 0}})}),
        State("Fire", Hold("Fire", 1.0f, 0.5f, false), {back})};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);

    animator->SetTrigger("Shoot");
    // GetBool also reads triggers, which lets the test see whether one is still pending.
    EXPECT_TRUE(animator->GetBool("Shoot"));
    Step();
    EXPECT_TRUE(Plays(*animator, "Fire"));
    EXPECT_FALSE(animator->GetBool("Shoot"));
    RunSeconds(0.6f);
    EXPECT_TRUE(Plays(*animator, "Idle"));
    RunSeconds(1.0f);
    EXPECT_TRUE(Plays(*animator, "Idle")) << "a consumed trigger does not fire again";

    // Set while no transition out of the current state tests it, a trigger waits until one does.
    animator->SetTrigger("Shoot");
    Step();
    // Fire has just used up the previous trigger and has no transition that tests this one, so it
    // stays pending. After 0.5 s Fire returns to Idle, where the waiting trigger starts Fire again
    // and is cleared. At 0.6 s the animator is therefore in its second Fire, about 0.1 s old, and
    // the next 0.6 s see it out.
    animator->SetTrigger("Shoot");
    RunSeconds(0.6f);
    EXPECT_TRUE(Plays(*animator, "Fire"));
    EXPECT_FALSE(animator->GetBool("Shoot"));
    RunSeconds(0.6f);
    animator->SetTrigger("Shoot");
    // Resetting before the next step withdraws the trigger before any transition has looked at it.
    animator->ResetTrigger("Shoot");
    Step();
    EXPECT_TRUE(Plays(*animator, "Idle"));
}

TEST_F(AnimatorStateMachine, TransitionsFromAnyStateLeaveEveryState) {
    engine::AnimatorController* controller = MakeController("AnyState");
    AddParameters(*controller);
    engine::AnimatorControllerLayer layer;
    // B has no transitions of its own, so once the animator is there, only the any-state
    // transition can take it to Hit.
    layer.states = {State("A", Hold("A", 0.0f), {Transition("B", {{AnimatorConditionMode::If, "Go", 0}})}),
                    State("B", Hold("B", 1.0f)), State("Hit", Hold("Hit", 5.0f))};
    layer.anyStateTransitions = {Transition("Hit", {{AnimatorConditionMode::If, "Shoot", 0}}, 0.2f)};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    animator->SetBool("Go", true);
    Step();
    // An assertion that stops the test, since the rest proves nothing unless the animator is
    // leaving B.
    ASSERT_TRUE(Plays(*animator, "B"));
    animator->SetTrigger("Shoot");
    Step();
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Hit"));
    // Longer than the 0.2 fade into Hit, so Hit has become the current state.
    RunSeconds(0.25f);
    EXPECT_TRUE(Plays(*animator, "Hit"));
    // Not to itself unless allowed: the trigger set again waits.
    animator->SetTrigger("Shoot");
    Step();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetBool("Shoot"));
}

TEST_F(AnimatorStateMachine, PlaySwitchesAtOnceAtTheGivenTime) {
    engine::AnimatorController* controller = MakeController("Play");
    engine::AnimatorControllerLayer base;
    // B lasts 2 s, so a normalized time of 0.25 is 0.5 s in, and one step of 1/60 s adds 1/120.
    base.states = {State("A", Hold("A", 0.0f)), State("B", Hold("B", 1.0f, 2.0f))};
    engine::AnimatorControllerLayer upper;
    upper.name = "Upper";
    upper.states = {State("Aim", Hold("Aim", 0.0f)), State("Fire", Hold("Fire", 1.0f))};
    controller->AddLayer(base);
    controller->AddLayer(upper);
    engine::Animator* animator = Start(controller);
    Step();

    animator->Play("B", 0, 0.25f);
    EXPECT_TRUE(Plays(*animator, "B"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
    Step();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 1.0f / 120.0f, 1e-5f);
    // Playing the current state without a time keeps its place.
    animator->Play("B", 0);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 1.0f / 120.0f, 1e-5f);
    // Layer -1 finds the layer that has the state.
    animator->Play(engine::Animator::StringToHash("Fire"));
    EXPECT_TRUE(Plays(*animator, "Fire", 1));
    EXPECT_TRUE(Plays(*animator, "B", 0));
    // IsName accepts the bare state name as well as the name qualified by its layer.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Fire"));

    // Cleared here so that the count below covers just the two calls that follow. Both must leave
    // the playing states alone and warn once each.
    engine::Log::ClearCapture();
    animator->Play("", 0);
    animator->Play("Nowhere", 1);
    EXPECT_TRUE(Plays(*animator, "B", 0));
    EXPECT_TRUE(Plays(*animator, "Fire", 1));
    int warnings = 0;
    for (const auto& line : engine::Log::Captured()) {
        // The comparison adds 1 for a warning that mentions Play and 0 for any other line.
        warnings += line.level == engine::LogLevel::Warning && line.text.find("Play") != std::string::npos;
    }
    EXPECT_EQ(warnings, 2);
}

TEST_F(AnimatorStateMachine, SpeedScalesTheTimeOfEveryState) {
    engine::AnimatorController* controller = MakeController("Speed");
    AddParameters(*controller);
    engine::AnimatorControllerState scaled = State("A", Hold("A", 0.0f, 2.0f));
    scaled.speed = 0.5f;
    // The parameter's value multiplies the state's own speed rather than replacing it.
    scaled.speedParameter = "Speed";
    engine::AnimatorControllerLayer layer;
    layer.states = {scaled};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    animator->SetFloat("Speed", 2.0f);
    animator->SetSpeed(3.0f);
    RunSeconds(0.5f);
    // 0.5 s x 3 x 0.5 x 2 over a 2 s clip.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
    // The state reports its own speed times its parameter, 0.5 x 2 = 1. The animator's factor of 3
    // is left out, though it does scale the time.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speed, 1.0f);
    // At speed 0 time stands still, so another half second leaves the state where it was.
    animator->SetSpeed(0.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-4f);
}

TEST_F(AnimatorStateMachine, UnknownParametersAreReportedOnceAndChangeNothing) {
    engine::AnimatorController* controller = MakeController("Parameters");
    AddParameters(*controller);
    engine::AnimatorControllerLayer layer;
    layer.states = {State("A", Hold("A", 0.0f))};
    controller->AddLayer(layer);
    engine::Animator* animator = Start(controller);
    engine::Log::ClearCapture();
    // Six calls with two distinct mistakes must give two log lines: each problem is reported the
    // first time and stays quiet after that, so a call made every frame does not flood the log.
    for (int repeat = 0; repeat < 3; ++repeat) {
        animator->SetFloat("Missing", 1.0f);
        animator->SetFloat("Go", 1.0f);
    }
    // A setter of the wrong type does not convert the value; the bool keeps the false it had.
    EXPECT_FALSE(animator->GetBool("Go"));
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
    EXPECT_NE(engine::Log::Captured()[0].text.find("'Missing' does not exist"), std::string::npos);
    EXPECT_NE(engine::Log::Captured()[1].text.find("'Go' is a bool"), std::string::npos);
    EXPECT_EQ(animator->GetParameterCount(), 4);
    EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash("Shoot")));
}

// Checks against published FNV-1a results. The expected values lie above 0x7fffffff, so as signed
// ints they are negative, and code that uses a hash must not take a negative one for an error. The
// static_assert also keeps the function usable at compile time. Hashing is case-sensitive.
TEST(AnimatorHash, IsThirtyTwoBitFnv1aReadAsSignedInt) {
    static_assert(engine::Animator::StringToHash("") == static_cast<int>(2166136261u));
    EXPECT_EQ(engine::Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(engine::Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
    EXPECT_NE(engine::Animator::StringToHash("Speed"), engine::Animator::StringToHash("speed"));
}

} // namespace
