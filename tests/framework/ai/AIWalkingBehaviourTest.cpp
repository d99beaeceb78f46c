/*
 * Lets agents walk over a flat floor and checks where they go and when the events of their route
 * points are raised. MakeMap places the points, Walking builds a behaviour whose event records log
 * into `visits`, and Agent creates the walker, sets its speed and stores its object for the log.
 * Tests call them in that order before running any frame, since the listeners read the agent's
 * position. The expectations rest on how a patrol works: the next point is chosen on arrival, and
 * the event raised is that of the chosen point, not of the one reached.
 */
#include "framework/ai/AIWalkingBehaviour.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AIIdleBehaviour.h"
#include "framework/ai/DestinationMap.h"
#include "tests/framework/ai/AITestSupport.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace VeltraFPSRuntime::AI::test {
namespace {

using engine::Vector3;
using InvokeTime = DestinationEvent::InvokeTime;
using WalkingType = AIWalkingBehaviour::WalkingType;

/// A raised point event: the point index of its record, and when and where the agent was.
struct Visit {
    int index;
    float time;
    Vector3 position;
};

// Height is left out, so only the distance across the floor counts, whatever height the agent's
// origin has.
float Flat(const Vector3& a, const Vector3& b) {
    return glm::distance(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
}

/// A 20 x 20 m floor with patrol points; agents walk fast so that routes take little time.
class AIWalkingBehaviourTest : public AIFixture {
protected:
    void SetUp() override {
        AIFixture::SetUp();
        BuildFloor();
    }

    void TearDown() override {
        // The provider is static and would carry over into the next test, where its map no longer
        // exists. It is cleared before the scene goes.
        AIWalkingBehaviour::SetModeDestinationMapProvider({});
        AIFixture::TearDown();
    }

    DestinationMap* MakeMap(const std::string& name, const std::vector<Vector3>& points) {
        engine::SceneObject* holder = CreateObject(name);
        std::vector<engine::Ref<engine::Transform>> destinations;
        for (std::size_t index = 0; index < points.size(); ++index) {
            engine::SceneObject* point = CreateObject(name + " point " + std::to_string(index));
            point->GetTransform().SetPosition(points[index]);
            destinations.emplace_back(&point->GetTransform());
        }
        auto* map = holder->AddComponent<DestinationMap>();
        map->SetDestinations(std::move(destinations));
        return map;
    }

    /// A walking behaviour over `map` with an event record per point that logs into `visits`.
    std::shared_ptr<AIWalkingBehaviour> Walking(DestinationMap* map, WalkingType type,
                                                InvokeTime invokeTime = InvokeTime::OnReadched,
                                                float delay = 0.0f) {
        auto walking = std::make_shared<AIWalkingBehaviour>();
        walking->SetName("Walk");
        walking->SetWalkingType(type);
        walking->SetDestinationMap(map);
        std::vector<DestinationEvent> events;
        // The record's index ties it to its point, so the map must already have its destinations
        // when this runs.
        for (int index = 0; index < map->GetCount(); ++index) {
            DestinationEvent event;
            event.SetIndex(index);
            event.SetDelay(delay);
            event.SetEventInvoke(invokeTime);
            // The index is captured by value for each record, while `agentObject` is read when the
            // event is raised, by which time Agent has set it.
            event.GetEventCallback().AddListener([this, index](const engine::Value&) {
                visits.push_back(
                    {index, engine::Time::TimeSinceStart(), agentObject->GetTransform().GetPosition()});
            });
            events.push_back(std::move(event));
        }
        walking->SetDestinationEvents(std::move(events));
        return walking;
    }

    AICore* Agent(AICore::BehaviourList behaviours, const Vector3& start = {-6.0f, 0.0f, -6.0f}) {
        // The default is always "Walk", the name Walking gives, so the list has to contain such a
        // behaviour.
        AICore* core = CreateCore("Agent", std::move(behaviours), "Walk", true, start);
        engine::NavMeshAgent* agent = core->GetNavMeshAgent();
        // Set after activation but before the first frame, so the first leg is already walked at
        // this speed: 12 m take about two seconds.
        agent->SetSpeed(6.0f);
        agent->SetAcceleration(40.0f);
        agent->SetStoppingDistance(0.3f);
        agentObject = &core->GetSceneObject();
        return core;
    }

    std::vector<int> Indices(std::size_t count) const {
        std::vector<int> indices;
        // Stops at the shorter of the two lengths, so too few visits show up as a failed
        // comparison and not as a read past the end.
        for (std::size_t entry = 0; entry < count && entry < visits.size(); ++entry) {
            indices.push_back(visits[entry].index);
        }
        return indices;
    }

    std::vector<Visit> visits;
    engine::SceneObject* agentObject = nullptr;
};

TEST_F(AIWalkingBehaviourTest, SequentialWalkingGoesRoundThePointsStartingWithTheSecond) {
    const std::vector<Vector3> points{{-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 6.0f}};
    DestinationMap* map = MakeMap("Route", points);
    Agent({Walking(map, WalkingType::Sequential)});
    Step(1);
    // A sequential walk advances its index before it picks a point, so from 0 it goes to 1. The
    // agent starts on point 0 in any case.
    EXPECT_NEAR(agentObject->GetComponent<engine::NavMeshAgent>()->GetDestination().x, 6.0f, 0.05f)
        << "the first destination is point 1";
    // Arriving four times takes legs of 12, 13.4, 13.4 and 12 m, about 51 m or 8.5 s at 6 m/s, and
    // each arrival gives two visits.
    RunSeconds(12.0f);
    ASSERT_GE(visits.size(), 8u);
    // On each arrival the next point is chosen at once and the event of that chosen point is raised,
    // twice (the finished wait answers once more).
    EXPECT_EQ(Indices(8), (std::vector<int>{2, 2, 0, 0, 1, 1, 2, 2}));
    for (const Visit& visit : visits) {
        // Adding 2 modulo 3 steps back by one: an event for point 2 is raised at point 1, and an
        // event for point 0 at point 2.
        const std::size_t reached = static_cast<std::size_t>((visit.index + 2) % 3);
        // The agent counts as arrived within its stopping distance of 0.3 m; the rest is
        // tolerance.
        EXPECT_LT(Flat(visit.position, points[reached]), 0.45f) << "the agent has arrived at " << reached;
    }
    EXPECT_EQ(visits[0].time, visits[1].time) << "the pair comes in one frame";
    // The next leg is over 13 m and takes more than two seconds, so a gap of one second tells two
    // arrivals apart.
    EXPECT_GT(visits[2].time, visits[1].time + 1.0f);
}

TEST_F(AIWalkingBehaviourTest, FiniteWalkingStopsChoosingOnceTheLastPointIsChosen) {
    const std::vector<Vector3> points{{-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f}};
    DestinationMap* map = MakeMap("Route", points);
    auto walking = Walking(map, WalkingType::Finite);
    AICore* core = Agent({walking});
    RunSeconds(8.0f);
    // Up to nine entries are compared, so a second event, such as the repeated answer seen in
    // sequential walking, would fail here.
    EXPECT_EQ(Indices(9), (std::vector<int>{2})) << "the routine ends right after choosing point 2";
    EXPECT_EQ(walking->GetIndex(), 2);
    EXPECT_LT(Flat(agentObject->GetTransform().GetPosition(), points[2]), 0.45f)
        << "yet the agent walks there";

    // Switching to the behaviour that is already active stops and starts it again.
    core->SwitchBehaviour("Walk");
    RunSeconds(2.0f);
    EXPECT_EQ(walking->GetIndex(), 2) << "a restarted finished walk ends at once";
    EXPECT_EQ(visits.size(), 1u);
}

TEST_F(AIWalkingBehaviourTest, RandomWalkingPicksEitherPointAndAlwaysTheOnlyOne) {
    DestinationMap* pair = MakeMap("Pair", {{-6.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}});
    Agent({Walking(pair, WalkingType::Random)});
    RunSeconds(20.0f);
    int seen[2] = {0, 0};
    for (const Visit& visit : visits) {
        // The visit index addresses the array directly, which works because the map has exactly
        // two points.
        ++seen[visit.index];
    }
    EXPECT_GT(seen[0], 1);
    EXPECT_GT(seen[1], 1);

    // Built without event records, so this walker adds nothing to `visits`; its index and final
    // position are checked instead.
    auto single = std::make_shared<AIWalkingBehaviour>();
    single->SetName("Single");
    single->SetDestinationMap(MakeMap("Single", {{4.0f, 0.0f, 4.0f}}));
    AICore* other = CreateCore("Other", {single}, "Single", true, {-4.0f, 0.0f, 4.0f});
    RunSeconds(4.0f);
    EXPECT_EQ(single->GetIndex(), 0);
    EXPECT_LT(Flat(other->GetTransform().GetPosition(), {4.0f, 0.0f, 4.0f}), 0.45f);
}

TEST(DestinationEventTest, AnEventIsRaisedWhenItsInvokeTimeHoldsTheMoment) {
    struct Case {
        const char* name;
        InvokeTime invokeTime;
        InvokeTime moment;
        bool raised;
    };

    const Case cases[] = {
        {"both on reach", InvokeTime::Both, InvokeTime::OnReadched, true},
        {"both on complete", InvokeTime::Both, InvokeTime::OnComplete, true},
        {"complete on reach", InvokeTime::OnComplete, InvokeTime::OnReadched, false},
        {"complete on complete", InvokeTime::OnComplete, InvokeTime::OnComplete, true},
        {"reach on reach", InvokeTime::OnReadched, InvokeTime::OnReadched, true},
        {"reach on complete", InvokeTime::OnReadched, InvokeTime::OnComplete, false},
        {"disabled on reach", InvokeTime::Disabled, InvokeTime::OnReadched, false},
        {"disabled on complete", InvokeTime::Disabled, InvokeTime::OnComplete, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new event for each case, so that no listener from an earlier one is counted.
        DestinationEvent event;
        event.SetEventInvoke(c.invokeTime);
        int raised = 0;
        event.GetEventCallback().AddListener([&raised](const engine::Value&) { ++raised; });
        event.InvokeEvent(c.moment);
        EXPECT_EQ(raised, c.raised ? 1 : 0);
    }
}

TEST_F(AIWalkingBehaviourTest, AnEventDelayHoldsThePatrolRoutineButNotTheAgent) {
    const std::vector<Vector3> points{{-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f}};
    DestinationMap* map = MakeMap("Route", points);
    // Records set to Both are raised on reaching and again on completion, with the delay of half a
    // second in between.
    Agent({Walking(map, WalkingType::Sequential, InvokeTime::Both, 0.5f)});
    RunSeconds(4.0f);
    // Reach, complete after the delay, then the same once more for the repeated answer.
    ASSERT_GE(visits.size(), 4u);
    // The tolerance is one and a half frames at 60 frames per second, 0.025 s, because a wait can
    // end only on a frame.
    EXPECT_NEAR(visits[1].time - visits[0].time, 0.5f, 1.5f / 60.0f);
    // The repeated answer starts its own round in the frame in which the first one completes.
    EXPECT_EQ(visits[2].time, visits[1].time);
    EXPECT_NEAR(visits[3].time - visits[2].time, 0.5f, 1.5f / 60.0f);
    // From a standstill, half a second at these settings covers about 2.5 m: 0.45 m while speeding
    // up for 0.15 s, then 2.1 m at full speed.
    EXPECT_GT(glm::distance(visits[1].position, visits[0].position), 1.5f)
        << "the agent is already on its way to the next point";
}

TEST_F(AIWalkingBehaviourTest, AGameModesMapReplacesTheAgentsOwnAndTheWalkGoesOnAfterASwitch) {
    DestinationMap* own = MakeMap("Own", {{-6.0f, 0.0f, -6.0f}, {-6.0f, 0.0f, 6.0f}, {-3.0f, 0.0f, 0.0f}});
    DestinationMap* mode = MakeMap("Mode", {{6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f}});
    // Set before the agent's first frame, so the walk takes the mode's map from its start and
    // never heads for its own points.
    AIWalkingBehaviour::SetModeDestinationMapProvider([mode] { return mode; });
    auto walking = Walking(own, WalkingType::Sequential);
    auto idle = std::make_shared<AIIdleBehaviour>();
    idle->SetName("Idle");
    AICore* core = Agent({walking, idle});
    Step(1);
    EXPECT_EQ(walking->GetDestinationMap(), mode);
    RunSeconds(4.0f);
    ASSERT_FALSE(visits.empty());
    EXPECT_LT(Flat(visits.front().position, {6.0f, 0.0f, 6.0f}), 0.45f) << "it reached the mode's point 1";

    core->SwitchBehaviour("Idle");
    // Read after the stop, so it is the index the walk has to resume from.
    const int index = walking->GetIndex();
    const std::size_t raised = visits.size();
    RunSeconds(3.0f);
    EXPECT_EQ(visits.size(), raised) << "a stopped walk chooses nothing";
    core->SwitchBehaviour("Walk");
    // A restart advances the index once, just as the first start does, and does so inside the
    // switch. The modulo covers a walk stopped at the last point.
    EXPECT_EQ(walking->GetIndex(), (index + 1) % mode->GetCount())
        << "a restarted walk goes on from its index";
}

TEST_F(AIWalkingBehaviourTest, PointsOffTheMeshAreTriedAFewTimesPerFrameAtMost) {
    DestinationMap* map = MakeMap("Route", {{-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}});
    auto walking = Walking(map, WalkingType::Sequential);
    Agent({walking});
    // After one second the agent is still on its way to point 1, about halfway along the 12 m.
    RunSeconds(1.0f);
    // The route changes to points no destination can be set at: once the agent has arrived where it
    // was going, every answer of the wait finds it arrived again.
    walking->SetDestinationMap(MakeMap("Outside", {{200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 300.0f}}));
    RunSeconds(4.0f);
    // The four seconds above let it finish that leg; clearing leaves only the visits made while
    // standing.
    visits.clear();
    const long long frame = engine::Time::FrameCount();
    Step(10);
    // Shows that all ten frames really passed, since a routine that looped without waiting would
    // hold up the first of them.
    EXPECT_EQ(engine::Time::FrameCount(), frame + 10);
    EXPECT_GE(visits.size(), 10u) << "the choice is tried again every frame";
    // At most three choices per frame over ten frames give 30, and each choice raises one event.
    EXPECT_LE(visits.size(), 30u) << "and the routine waits for the next frame instead of spinning";
}

TEST_F(AIWalkingBehaviourTest, AnAgentDestroyedOrUnloadedMidWalkTakesItsPatrolAlong) {
    DestinationMap* map = MakeMap("Route", {{-6.0f, 0.0f, -6.0f}, {6.0f, 0.0f, -6.0f}});
    AICore* core = Agent({Walking(map, WalkingType::Sequential)});
    RunSeconds(3.0f);
    ASSERT_FALSE(visits.empty());
    // The reference tests false once its object is gone, so it can be checked after the
    // destruction, unlike the plain pointer.
    const engine::Ref<AICore> destroyed = core;
    engine::Destroy(&core->GetSceneObject());
    Step(2);
    EXPECT_FALSE(destroyed);
    const std::size_t raised = visits.size();
    RunSeconds(3.0f);
    // A routine that outlived its agent would go on choosing points and add visits in these three
    // seconds.
    EXPECT_EQ(visits.size(), raised);

    // The map belongs to an object of its own, so it outlived the first agent and can serve the
    // second.
    AICore* second = Agent({Walking(map, WalkingType::Sequential)});
    RunSeconds(1.0f);
    const engine::Ref<AICore> unloaded = second;
    // Here the whole scene is replaced, map and points included, and nothing destroys the agent by
    // name.
    engine::SceneManager::LoadScene("Demo");
    Step(2);
    EXPECT_FALSE(unloaded) << "the scene went, walking agent and routine with it";
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
