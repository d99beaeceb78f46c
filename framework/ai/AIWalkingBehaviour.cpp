/*
 * Patrols a destination map with a coroutine that lives from Start to Stop. The routine waits on
 * WaitForReach, whose callbacks advance the shared index and send the navigation agent to that
 * point; after each wait it raises the events recorded for the current index. Start does not reset
 * the index, so a patrol resumed after a switch goes on from the point chosen last. Initialize
 * must have run first, since it creates the handle that starts the routine.
 */
#include "framework/ai/AIWalkingBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ai/AICore.h"
#include "framework/ai/WaitForReach.h"

namespace VeltraFPSRuntime::AI {

void AIWalkingBehaviour::SetModeDestinationMapProvider(DestinationMapProvider provider) {
    ModeDestinationMapProvider() = std::move(provider);
}

AIWalkingBehaviour::DestinationMapProvider& AIWalkingBehaviour::ModeDestinationMapProvider() {
    // One provider shared by all walking behaviours, created on first use, so it can be installed
    // at any point of startup.
    static DestinationMapProvider provider;
    return provider;
}

void AIWalkingBehaviour::Initialize(AICore& value) {
    AIBehaviour::Initialize(value);
    walkingProcessing = std::make_unique<CoroutineObject<>>(&value);
}

void AIWalkingBehaviour::Start() {
    AIBehaviour::Start();
    // Tests that a provider is installed, as calling an empty std::function throws
    // std::bad_function_call.
    if (const DestinationMapProvider& provider = ModeDestinationMapProvider()) {
        if (DestinationMap* modeMap = provider()) {
            // Overwrites the behaviour's own map, and Stop does not put it back. A null answer
            // keeps the current map.
            destinationMap = modeMap;
        }
    }
    if (engine::NavMeshAgent* agent = GetNavMeshAgent()) {
        agent->IsStopped(false);
    }
    // Null for a behaviour that was added through AICore::AddBehaviour and never initialised; it
    // then starts without a patrol.
    if (walkingProcessing) {
        walkingProcessing->Start([this] { return WalkingProcessing(); });
    }
}

void AIWalkingBehaviour::Stop() {
    AIBehaviour::Stop();
    if (walkingProcessing) {
        walkingProcessing->Stop();
    }
}

engine::Routine AIWalkingBehaviour::WalkingProcessing() {
    // Lives in the coroutine frame and is awaited again on every turn, so the two callbacks are
    // added only once.
    WaitForReach waitForReach(GetNavMeshAgent());
    const auto setDestination = [this](VeltraYieldInstruction&) {
        engine::NavMeshAgent* agent = GetNavMeshAgent();
        // Advances the index even when there is no agent to send.
        const std::optional<engine::Vector3> destination = GetDestination();
        if (agent != nullptr && destination) {
            agent->SetDestination(*destination);
        }
    };
    waitForReach.OnStartedCallback().Add(setDestination);
    waitForReach.OnDoneCallback().Add(setDestination);
    long long turnFrame = -1;
    int turnsThisFrame = 0;
    for (;;) {
        // Tested before each wait: with 4 points the routine ends once the index is 3. Without a
        // map the count is 0, which a non-negative index never matches.
        if (walkingType == WalkingType::Finite && index + 1 == GetCount()) {
            co_return;
        }
        co_await waitForReach;
        // An arrival answers twice (the finished wait once more); further turns within one frame mean no
        // new destination was taken (a point off the mesh): go on next frame instead of spinning.
        if (engine::Time::FrameCount() != turnFrame) {
            turnFrame = engine::Time::FrameCount();
            turnsThisFrame = 0;
        }
        // Turns 1 and 2 of a frame pass, and the third waits for the next frame, where the changed
        // frame number resets the counter.
        if (++turnsThisFrame > 2) {
            co_await engine::NextFrame{};
        }
        if (const DestinationEvent* found = GetDestinationEvent(index)) {
            // A copy: the designer's events may change the list while the patrol waits at the point.
            const DestinationEvent event = *found;
            event.InvokeEvent(DestinationEvent::InvokeTime::OnReadched);
            // With no delay the wait is skipped, and both events are raised in the same turn.
            if (event.GetDelay() > 0.0f) {
                co_await engine::WaitForSeconds{event.GetDelay()};
            }
            event.InvokeEvent(DestinationEvent::InvokeTime::OnComplete);
        }
    }
}

std::optional<engine::Vector3> AIWalkingBehaviour::GetDestination() {
    const int count = GetCount();
    switch (walkingType) {
    case WalkingType::Random:
        index = engine::Random::Range(0, count);
        break;
    case WalkingType::Sequential:
    case WalkingType::Finite:
        // With 4 points the index runs 1, 2, 3, 0. An index beyond a shortened map, or a count of
        // 0, also falls back to 0.
        index = index < count - 1 ? index + 1 : 0;
        break;
    }
    return GetLastDestination();
}

std::optional<engine::Vector3> AIWalkingBehaviour::GetLastDestination() const {
    const DestinationMap* map = destinationMap.Get();
    const engine::Transform* point = map != nullptr ? map->GetDestination(index) : nullptr;
    if (point == nullptr) {
        // An empty answer makes the caller skip SetDestination, so the agent keeps the destination
        // it had.
        return std::nullopt;
    }
    return point->GetPosition();
}

const DestinationEvent* AIWalkingBehaviour::GetDestinationEvent(int pointIndex) const {
    for (const DestinationEvent& event : destinationEvents) {
        if (event.GetIndex() == pointIndex) {
            // Points into the vector, so it is valid only until the list changes; the patrol
            // copies the record before raising events.
            return &event;
        }
    }
    return nullptr;
}

int AIWalkingBehaviour::GetCount() const {
    const DestinationMap* map = destinationMap.Get();
    return map != nullptr ? map->GetCount() : 0;
}

void AIWalkingBehaviour::Register() {
    engine::EnumBuilder<WalkingType>("AIWalkingBehaviour.WalkingType")
        .Value("Random", WalkingType::Random)
        .Value("Sequential", WalkingType::Sequential)
        .Value("Finite", WalkingType::Finite);
    engine::TypeBuilder<AIWalkingBehaviour>("AIWalkingBehaviour")
        .Base<AIBehaviour>()
        .Field("walkingType", &AIWalkingBehaviour::walkingType)
        .Field("destinationMap", &AIWalkingBehaviour::destinationMap)
        .Field("destinationEvents", &AIWalkingBehaviour::destinationEvents)
        .Field("index", &AIWalkingBehaviour::index);
}

} // namespace VeltraFPSRuntime::AI
