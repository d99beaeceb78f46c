#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/ai/AIBehaviour.h"
#include "framework/ai/DestinationEvent.h"
#include "framework/ai/DestinationMap.h"
#include "framework/core/CoroutineObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace VeltraFPSRuntime::AI {

/// Patrols the points of a destination map, at random, in sequence or once through, raising the
/// designer events of the points it reaches. It moves by setting the navigation agent's destination;
/// the agent walks on to the next point as soon as it arrives.
class AIWalkingBehaviour : public AIBehaviour {
public:
    enum class WalkingType { Random = 0, Sequential = 1, Finite = 2 };

    /// Answers the destination map a game mode imposes on every walking agent, or null for none.
    using DestinationMapProvider = std::function<DestinationMap*()>;

    /// Installed by the game layer (its free and team modes patrol their own maps); empty uninstalls.
    static void SetModeDestinationMapProvider(DestinationMapProvider provider);

    /// Also makes the patrol routine's handle on the core.
    void Initialize(AICore& core) override;
    /// After the base start: takes the mode's map if there is one, releases the navigation agent and
    /// starts the patrol routine unless it runs.
    void Start() override;
    /// After the base stop, stops the patrol routine.
    void Stop() override;

    WalkingType GetWalkingType() const { return walkingType; }

    void SetWalkingType(WalkingType value) { walkingType = value; }

    DestinationMap* GetDestinationMap() const { return destinationMap.Get(); }

    void SetDestinationMap(DestinationMap* value) { destinationMap = value; }

    const std::vector<DestinationEvent>& GetDestinationEvents() const { return destinationEvents; }

    void SetDestinationEvents(std::vector<DestinationEvent> value) { destinationEvents = std::move(value); }

    /// The index of the destination chosen last.
    int GetIndex() const { return index; }

    static void Register();

protected:
    /// The patrol: sets the next destination on every arrival and runs the points' events.
    virtual engine::Routine WalkingProcessing();

private:
    /// Advances `index` by the walking type and answers that point, or nothing without one.
    std::optional<engine::Vector3> GetDestination();
    /// The position of the destination at `index`, or nothing without one.
    std::optional<engine::Vector3> GetLastDestination() const;
    /// The first event record of the point at `pointIndex`, or null.
    const DestinationEvent* GetDestinationEvent(int pointIndex) const;
    int GetCount() const;

    static DestinationMapProvider& ModeDestinationMapProvider();

    WalkingType walkingType = WalkingType::Random;
    engine::Ref<DestinationMap> destinationMap;
    std::vector<DestinationEvent> destinationEvents;
    int index = 0;
    std::unique_ptr<CoroutineObject<>> walkingProcessing;
};

} // namespace VeltraFPSRuntime::AI
