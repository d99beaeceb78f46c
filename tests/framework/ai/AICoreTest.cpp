/*
 * Runs an agent core frame by frame and compares what its behaviours wrote to the shared journal
 * with the exact order expected. A typical test builds recording behaviours and flag conditions,
 * hands them to CreateCore, which runs the creation hooks but no frame, and then steps time before
 * it checks. The journal is one list for the whole process, emptied in the fixture's SetUp, so
 * tests clear it midway to look at one phase alone. Conditions are owned by their transitions, and
 * the tests keep raw pointers to them to flip and count them while the core runs. The last test
 * needs no scene and treats transitions as plain values.
 */
#include "framework/ai/AICore.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AIIdleBehaviour.h"
#include "tests/framework/ai/AITestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace VeltraFPSRuntime::AI::test {
namespace {

using Lines = std::vector<std::string>;

/// The journal without the physics steps, whose number per frame varies.
Lines FrameSteps() {
    Lines lines;
    for (const std::string& line : Journal()) {
        // The space is part of the match because a journal line is the name, a space and the step.
        // A behaviour whose own name contained " fixed" would lose all its lines here.
        if (line.find(" fixed") == std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class AICoreTest : public AIFixture {
protected:
    /// Records the names the switch callback reports into `switches`.
    void RecordSwitches(AICore& core) {
        // The listener holds a pointer to the fixture, so the fixture must outlive every switch of
        // the core. Added before the first frame, it also reports the start of the default
        // behaviour; added later, it reports only the switches that follow.
        core.OnSwitchBehaviourCallback().Add(
            [this](AIBehaviour& behaviour) { switches.push_back(behaviour.GetName()); });
    }

    Lines switches;
};

TEST_F(AICoreTest, TheDefaultBehaviourStartsOnTheFirstFrameAndAloneReceivesTheSteps) {
    auto patrol = Recording("Patrol");
    auto guard = Recording("Guard");
    AICore* core = CreateCore("Agent", {patrol, guard}, "Patrol");
    EXPECT_EQ(core->GetActiveBehaviour(), nullptr) << "nothing is active before the first frame";
    EXPECT_EQ(patrol->initializedWith, core);
    EXPECT_EQ(guard->initializedWith, core) << "every behaviour is initialised on creation";
    EXPECT_EQ(patrol->GetCore(), core);
    EXPECT_TRUE(Journal().empty());

    Step(1);
    EXPECT_EQ(core->GetActiveBehaviour(), patrol.get());
    EXPECT_EQ(Journal(), (Lines{"Patrol start", "Patrol update", "Patrol late"}));
    Journal().clear();
    // The start line was cleared above, so every line from here on is a step of the running
    // behaviour.
    RunSeconds(0.5f);
    int fixed = 0;
    for (const std::string& line : Journal()) {
        // A reverse search limited to position 0 is a prefix test: it yields 0 only if the line
        // begins with "Patrol ". One line from Guard, the inactive behaviour, would fail it.
        EXPECT_EQ(line.rfind("Patrol ", 0), 0u) << line;
        fixed += line == "Patrol fixed" ? 1 : 0;
    }
    // Half a second holds 25 steps of 0.02 s, and asking for 24 leaves room for one that falls
    // just past the end.
    EXPECT_GE(fixed, 24) << "one physics step every 0.02 s";
}

TEST_F(AICoreTest, ATransitionWithoutConditionsSwitchesOnTheFirstLateStep) {
    auto patrol = Recording("Patrol");
    patrol->AddTransition(To("Guard"));
    AICore* core = CreateCore("Agent", {patrol, Recording("Guard")}, "Patrol");
    Step(1);
    // The transition is tested inside the late step, after the recorder has written its "late"
    // line, hence "Patrol late" before "Patrol stop". Guard starts in the same frame but gets its
    // first update only in the next one.
    EXPECT_EQ(Journal(),
              (Lines{"Patrol start", "Patrol update", "Patrol late", "Patrol stop", "Guard start"}));
    EXPECT_EQ(core->GetActiveBehaviour()->GetName(), "Guard");
    Journal().clear();
    Step(1);
    EXPECT_EQ(FrameSteps(), (Lines{"Guard update", "Guard late"}));
}

TEST_F(AICoreTest, TwoTransitionsFiringInOneFrameSwitchInTurnAndTheLastDecides) {
    auto patrol = Recording("Patrol");
    patrol->AddTransition(To("Alarm"));
    patrol->AddTransition(To("Chase"));
    AICore* core = CreateCore("Agent", {patrol, Recording("Alarm"), Recording("Chase")}, "Patrol");
    RecordSwitches(*core);
    Step(1);
    // Patrol's list is walked to its end even though its first transition has already stopped
    // Patrol. Alarm is started and then stopped by the second transition, so it never sees an
    // update.
    EXPECT_EQ(Journal(), (Lines{"Patrol start", "Patrol update", "Patrol late", "Patrol stop", "Alarm start",
                                "Alarm stop", "Chase start"}));
    // The start of the default behaviour is reported as a switch too, which makes three names for
    // two transitions.
    EXPECT_EQ(switches, (Lines{"Patrol", "Alarm", "Chase"}));
    EXPECT_EQ(core->GetActiveBehaviour()->GetName(), "Chase");
}

TEST_F(AICoreTest, ATransitionToItselfRestartsTheBehaviourEveryFrame) {
    auto patrol = Recording("Patrol");
    patrol->AddTransition(To("Patrol"));
    int starts = 0;
    patrol->GetStartEvent().AddListener([&starts](const engine::Value&) { ++starts; });
    CreateCore("Agent", {patrol}, "Patrol");
    Step(3);
    // One start comes from the first frame and three from the three late steps, so 1 + 3 = 4.
    EXPECT_EQ(starts, 4) << "the first frame's start, then one restart per late step";
    // The first frame writes start, update and late at positions 0 to 2, so the restart made by
    // its late step sits at 3 and 4.
    EXPECT_EQ(Journal()[3], "Patrol stop");
    EXPECT_EQ(Journal()[4], "Patrol start");
}

TEST_F(AICoreTest, MutedTransitionsNeverFireAndMutedConditionsCountAsHolding) {
    struct Case {
        const char* name;
        bool transitionMuted;
        std::vector<bool> holds;
        // One entry per condition, parallel to `holds`. The loops below index it by the number of
        // flags, so it must not be shorter.
        std::vector<bool> muted;
        bool switches;
    };

    const Case cases[] = {
        {"muted transition without conditions", true, {}, {}, false},
        {"muted transition whose conditions hold", true, {true}, {false}, false},
        {"the only condition muted and false", false, {false}, {true}, true},
        {"every condition holds", false, {true, true}, {false, false}, true},
        {"one condition fails", false, {true, false}, {false, false}, false},
        {"the failing condition muted", false, {true, false}, {false, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FlagCondition*> flags;
        // `flags` receives pointers to conditions owned by the transition's list. They stay valid
        // after the transition is copied into the behaviour, because copies share that list.
        Transition transition = To("Guard", c.holds, &flags);
        transition.SetMute(c.transitionMuted);
        for (std::size_t index = 0; index < flags.size(); ++index) {
            flags[index]->SetMute(c.muted[index]);
        }
        auto patrol = Recording("Patrol");
        patrol->AddTransition(transition);
        // Cores of earlier cases stay in the scene and go on running. They do not disturb this
        // case, since behaviours, conditions and flags are made anew each time round.
        AICore* core = CreateCore(c.name, {patrol, Recording("Guard")}, "Patrol");
        // A transition that fires does so in the first frame; the second shows that one which must
        // not fire still holds back when tested again.
        Step(2);
        EXPECT_EQ(core->GetActiveBehaviour()->GetName(), c.switches ? "Guard" : "Patrol");
        for (std::size_t index = 0; index < flags.size(); ++index) {
            // A muted transition is skipped before its conditions are looked at, and a muted
            // condition is passed over without a call. Conditions that are not muted may be asked
            // any number of times here.
            if (c.transitionMuted || c.muted[index]) {
                EXPECT_EQ(flags[index]->asked, 0) << "condition " << index << " is not asked";
            }
        }
    }
}

TEST_F(AICoreTest, ConditionsAreAskedInOrderUntilOneFails) {
    std::vector<FlagCondition*> flags;
    auto patrol = Recording("Patrol");
    patrol->AddTransition(To("Guard", {true, false, true}, &flags));
    CreateCore("Agent", {patrol, Recording("Guard")}, "Patrol");
    Step(1);
    EXPECT_EQ(flags[0]->asked, 1);
    EXPECT_EQ(flags[1]->asked, 1);
    EXPECT_EQ(flags[2]->asked, 0) << "the test stops at the first failing condition";
    // The pointer reaches the very condition the behaviour tests, so the change counts from the
    // next late step. The second frame then asks all three conditions and gets to the last one for
    // the first time.
    flags[1]->holds = true;
    Step(1);
    EXPECT_EQ(flags[2]->asked, 1);
}

TEST_F(AICoreTest, ConditionsFollowTheLifeOfTheirBehaviour) {
    std::vector<FlagCondition*> flags;
    auto patrol = Recording("Patrol");
    patrol->AddTransition(To("Guard", {false}, &flags));
    // To appends to `flags` and does not clear it, so flags[0] belongs to the transition to Guard
    // and flags[1] to the one to Alarm.
    patrol->AddTransition(To("Alarm", {false}, &flags));
    AICore* core = CreateCore("Agent", {patrol, Recording("Guard"), Recording("Alarm")}, "Patrol");
    for (FlagCondition* flag : flags) {
        EXPECT_EQ(flag->GetCore(), core) << "initialised with the core on creation";
        EXPECT_EQ(flag->enabled, 0);
    }
    Step(1);
    for (FlagCondition* flag : flags) {
        EXPECT_EQ(flag->enabled, 1) << "enabled when the behaviour starts";
        EXPECT_EQ(flag->disabled, 0);
    }
    // Only the second transition fires, yet the conditions of both are disabled below: their life
    // follows the behaviour that holds them, not the transition that was taken.
    flags[1]->holds = true;
    Step(1);
    EXPECT_EQ(core->GetActiveBehaviour()->GetName(), "Alarm");
    for (FlagCondition* flag : flags) {
        EXPECT_EQ(flag->disabled, 1) << "disabled when the behaviour stops";
    }
}

TEST_F(AICoreTest, ADefaultNameMatchingNoBehaviourLeavesTheAgentWithoutOne) {
    std::vector<FlagCondition*> flags;
    auto patrol = Recording("Patrol");
    // The condition holds, so a test of this transition would show up in its `asked` count.
    patrol->AddTransition(To("Patrol", {true}, &flags));
    AICore* core = CreateCore("Agent", {patrol}, "Patrol");
    // The name is written straight into the field, because SetDefaultBehaviour refuses a name that
    // no behaviour has. The first frame has not run yet, so the wrong name is in place when the
    // default is looked up.
    ASSERT_TRUE(ReadFields(*core, R"({"defaultBehaviour": "patrol"})").empty());
    Step(5);
    EXPECT_EQ(core->GetActiveBehaviour(), nullptr) << "names are compared exactly";
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(flags[0]->asked, 0) << "no transition is tested";
}

TEST_F(AICoreTest, SwitchingOffStopsTheBehaviourAndTheNavigationAgentAndOnRestartsBoth) {
    // The floor comes before the core so that a navigation mesh exists by the time the navigation
    // agent is activated.
    BuildFloor();
    auto patrol = Recording("Patrol");
    int starts = 0;
    patrol->GetStartEvent().AddListener([&starts](const engine::Value&) { ++starts; });
    AICore* core = CreateCore("Agent", {patrol}, "Patrol", true);
    std::vector<bool> enabledCalls;
    // Registered after the core was created and activated, so the list holds just the two calls
    // made by this test.
    core->OnEnabledCallback().Add([&enabledCalls](bool value) { enabledCalls.push_back(value); });
    Step(1);
    engine::NavMeshAgent* agent = core->GetNavMeshAgent();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->IsStopped());
    Journal().clear();

    // The stop takes effect inside the call: the journal, the navigation agent and the callback
    // are all checked before another frame runs.
    core->Enabled(false);
    EXPECT_FALSE(core->Enabled());
    EXPECT_EQ(Journal(), (Lines{"Patrol stop"}));
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_EQ(enabledCalls, (std::vector<bool>{false}));
    Step(3);
    EXPECT_EQ(Journal(), (Lines{"Patrol stop"})) << "a switched-off agent runs no steps";
    // Keeping the active behaviour while switched off is what lets the core start the same one
    // again below.
    EXPECT_EQ(core->GetActiveBehaviour(), patrol.get()) << "the behaviour stays the active one";

    core->Enabled(true);
    EXPECT_EQ(Journal().back(), "Patrol start");
    EXPECT_EQ(starts, 2) << "the start event is raised again";
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_EQ(enabledCalls, (std::vector<bool>{false, true}));
}

TEST_F(AICoreTest, BehavioursAreAddedAndRemovedByName) {
    auto patrol = Recording("Patrol");
    auto guard = Recording("Guard");
    AICore* core = CreateCore("Agent", {patrol, guard}, "Patrol");
    Step(1);
    Journal().clear();

    // The flag asks for a switch to the added behaviour, as the addition of Alarm further down
    // shows. A refused addition must not switch either, not even to the Guard already in the list.
    core->AddBehaviour(Recording("Guard"), true);
    EXPECT_EQ(core->GetBehaviourCount(), 2) << "a second behaviour of a present name is refused";
    EXPECT_EQ(core->GetActiveBehaviour(), patrol.get());
    auto chase = Recording("Chase");
    core->AddBehaviour(chase, false);
    EXPECT_EQ(core->GetBehaviourCount(), 3);
    EXPECT_EQ(chase->initializedWith, nullptr) << "adding does not initialise";
    EXPECT_EQ(core->GetActiveBehaviour(), patrol.get());
    core->AddBehaviour(Recording("Alarm"), true);
    EXPECT_EQ(core->GetActiveBehaviour()->GetName(), "Alarm");

    // The first name is removed and the second becomes active. The call is refused when both names
    // are equal or when either of them is not in the list.
    EXPECT_FALSE(core->RemoveBehaviour("Guard", "Guard"));
    EXPECT_FALSE(core->RemoveBehaviour("Ghost", "Guard"));
    EXPECT_FALSE(core->RemoveBehaviour("Guard", "Ghost"));
    EXPECT_EQ(core->GetActiveBehaviour()->GetName(), "Alarm") << "refused removals switch nothing";
    // Alarm is active at this point, not Patrol. The removal still switches to Guard, so the
    // second name takes over even if the removed behaviour was idle.
    EXPECT_TRUE(core->RemoveBehaviour("Patrol", "Guard"));
    EXPECT_EQ(core->GetActiveBehaviour(), guard.get());
    EXPECT_FALSE(core->ContainsBehaviour("Patrol"));
    EXPECT_TRUE(core->ContainsBehaviour(*guard));

    core->SetDefaultBehaviour("Ghost");
    // The default name still reads "Patrol" although that behaviour has just been removed: removal
    // leaves the name alone, and the refused call does not overwrite it.
    EXPECT_EQ(core->GetDefaultBehaviour(), "Patrol") << "an unknown default is refused";
    core->SetDefaultBehaviour("Chase");
    EXPECT_EQ(core->GetDefaultBehaviour(), "Chase");
    // Without an argument the call switches to the default behaviour, here the Chase named just
    // above.
    core->SetDefaultBehaviour();
    EXPECT_EQ(core->GetActiveBehaviour(), chase.get());

    EXPECT_EQ(core->GetBehaviour("Guard"), guard.get());
    // Guard, Chase and Alarm are left, so index 7 is past the end and yields null.
    EXPECT_EQ(core->GetBehaviour(7), nullptr);
    core->SwitchBehaviour("Nobody");
    EXPECT_EQ(core->GetActiveBehaviour(), chase.get()) << "an unknown name changes nothing";

    // The test's own `chase` pointer keeps the active behaviour alive whether or not the core
    // still shares in its ownership.
    core->RemoveAllBehaviours();
    EXPECT_EQ(core->GetBehaviourCount(), 0);
    Journal().clear();
    Step(1);
    EXPECT_EQ(FrameSteps(), (Lines{"Chase update", "Chase late"}))
        << "the active behaviour stays active, unstopped, after the list is emptied";
}

TEST_F(AICoreTest, DuplicateNamesAreEachStartedAndTheLastStaysActive) {
    auto first = Recording("Patrol");
    auto second = Recording("Patrol");
    AICore* core = CreateCore("Agent", {first, Recording("Guard"), second}, "Guard");
    Step(1);
    Journal().clear();
    RecordSwitches(*core);
    // The whole list is walked and each match is switched to. With Patrol, Guard, Patrol the first
    // entry stops Guard and starts, then the third entry stops the first and starts in its place.
    core->SwitchBehaviour("Patrol");
    EXPECT_EQ(Journal(), (Lines{"Guard stop", "Patrol start", "Patrol stop", "Patrol start"}));
    EXPECT_EQ(core->GetActiveBehaviour(), second.get());
    // The recorder was added after the first frame, so the start of Guard is not among the two
    // reports.
    EXPECT_EQ(switches.size(), 2u);

    auto replacement = Recording("Patrol");
    core->SetBehaviour("Patrol", replacement);
    // Entries 0 and 2 now hold one and the same object, while Guard at index 1 lies between them
    // untouched.
    EXPECT_EQ(core->GetBehaviour(0), replacement.get());
    EXPECT_EQ(core->GetBehaviour(2), replacement.get()) << "every entry of the name is replaced";
}

TEST_F(AICoreTest, BehavioursAndConditionsKeepTheirTypesInDataAndInCopies) {
    engine::SceneObject* object = CreateObject("Template");
    // While the object is inactive, the fields can be read before any creation hook needs them.
    // The template also stays inactive to the end, so only its copy acts in the frames below.
    object->SetActive(false);
    auto* core = object->AddComponent<AICore>();
    const auto problems = ReadFields(*core, R"({
        "defaultBehaviour": "Wait",
        "behaviours": [
            {"type": "AIIdleBehaviour", "name": "Wait", "transitions": [
                {"nextBehaviour": "Walk", "conditions": [{"type": "FlagCondition", "holds": true, "mute": true}]}
            ]},
            {"type": "RecordingBehaviour", "name": "Walk"}
        ]})");
    // The message is evaluated only when the assertion fails, that is, when the list has a first
    // entry to show.
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(core->GetBehaviourCount(), 2);
    // The "type" text picks the class to create; the casts show that the list holds the derived
    // objects and not bare base ones.
    EXPECT_NE(dynamic_cast<AIIdleBehaviour*>(core->GetBehaviour(0)), nullptr);
    EXPECT_NE(dynamic_cast<RecordingBehaviour*>(core->GetBehaviour(1)), nullptr);
    const Transition loaded = core->GetBehaviour(0)->GetTransition(0);
    auto* condition = dynamic_cast<FlagCondition*>(loaded.GetCondition(0));
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(condition->holds);
    EXPECT_TRUE(condition->IsMuted());

    engine::SceneObject* copy = engine::Instantiate(*object);
    copy->SetActive(true);
    auto* copiedCore = copy->GetComponent<AICore>();
    ASSERT_NE(copiedCore, nullptr);
    ASSERT_EQ(copiedCore->GetBehaviourCount(), 2);
    EXPECT_NE(copiedCore->GetBehaviour(0), core->GetBehaviour(0)) << "a copy gets behaviours of its own";
    EXPECT_NE(dynamic_cast<AIIdleBehaviour*>(copiedCore->GetBehaviour(0)), nullptr);
    const Transition copied = copiedCore->GetBehaviour(0)->GetTransition(0);
    // Copying a Transition value shares its condition list, as `loaded` does with the template's.
    // Instantiating the object has to make new lists, otherwise both agents would use the same
    // conditions, each of which knows a single core.
    EXPECT_NE(copied.GetConditions(), loaded.GetConditions()) << "and conditions of its own";
    EXPECT_FALSE(copied == loaded);
    auto* copiedCondition = dynamic_cast<FlagCondition*>(copied.GetCondition(0));
    ASSERT_NE(copiedCondition, nullptr);
    EXPECT_EQ(copiedCondition->GetCore(), copiedCore);
    Step(2);
    EXPECT_EQ(copiedCore->GetActiveBehaviour()->GetName(), "Walk") << "the muted condition counts as holding";
    EXPECT_EQ(copiedCondition->asked, 0);

    // The first name is registered but is a condition, not a behaviour; the second is not
    // registered at all. Each gives its own message, so a bad entry does not end the reading of
    // the list.
    const auto wrong =
        ReadFields(*core, R"({"behaviours": [{"type": "FlagCondition"}, {"type": "Nothing"}]})");
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_NE(wrong[0].find("not a kind of 'AIBehaviour'"), std::string::npos) << wrong[0];
    EXPECT_NE(wrong[1].find("unknown type 'Nothing'"), std::string::npos) << wrong[1];
}

TEST(TransitionTest, CopiesShareTheirConditionsAndCompareByThem) {
    Transition original = To("Guard", {true});
    Transition copy = original;
    copy.SetMute(true);
    EXPECT_TRUE(copy == original) << "mute is not compared";
    // Equal values must have equal hashes for the unordered set below, so mute has to stay out of
    // the hash as well as out of the comparison.
    EXPECT_EQ(std::hash<Transition>{}(copy), std::hash<Transition>{}(original));
    copy.AddCondition(std::make_unique<FlagCondition>());
    EXPECT_EQ(original.GetConditionLength(), 2) << "a copy shares the very list";

    // This one has the same target and also two conditions, so only the identity of the list tells
    // it apart.
    const Transition lookalike = To("Guard", {true, false});
    EXPECT_FALSE(lookalike == original) << "another list with the same target is another transition";
    // The list is shared this time and the target differs, so both parts take part in the
    // comparison.
    EXPECT_FALSE(Transition("Chase", original.GetConditions()) == original);
    const std::unordered_set<Transition> set{original, copy, lookalike};
    // `original` and `copy` are equal and take one place; `lookalike` takes the other.
    EXPECT_EQ(set.size(), 2u);

    auto patrol = Recording("Patrol");
    patrol->AddTransition(lookalike);
    patrol->AddTransition(original);
    patrol->AddTransition(original);
    // The list is lookalike, original, original. The copy equals the last two, and only one of
    // them is removed, which leaves two entries.
    EXPECT_TRUE(patrol->RemoveTransition(copy));
    ASSERT_EQ(patrol->GetTransitionCount(), 2);
    EXPECT_TRUE(patrol->GetTransition(0) == lookalike) << "the first equal one goes";
    EXPECT_TRUE(patrol->GetTransition(1) == original);
    EXPECT_FALSE(patrol->RemoveTransition(To("Guard")));
    // Index 5 is past the end and the call does nothing; reading index 9 below gives a transition
    // without conditions.
    patrol->RemoveTransition(5);
    EXPECT_EQ(patrol->GetTransitionCount(), 2);
    EXPECT_EQ(patrol->GetTransition(9).GetConditionLength(), 0);

    Transition edited = original;
    EXPECT_TRUE(edited.RemoveCondition(edited.GetCondition(1)));
    // The first call shortened the list from two entries to one, so index 1 no longer names a
    // condition and nothing is removed. The original shrinks along with it, because the list is
    // shared.
    EXPECT_FALSE(edited.RemoveCondition(edited.GetCondition(1)));
    EXPECT_EQ(original.GetConditionLength(), 1);
    edited.SetConditions(nullptr);
    EXPECT_EQ(edited.GetConditionLength(), 0) << "a missing list reads as an empty one";
    EXPECT_TRUE(edited.MakeTransition()) << "no conditions fire";
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
