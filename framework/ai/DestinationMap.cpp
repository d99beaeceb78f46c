/*
 * Looks up, replaces or moves one route point by its index, with each access bounds-checked first.
 */
#include "framework/ai/DestinationMap.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime::AI {

engine::Transform* DestinationMap::GetDestination(int index) const {
    return index >= 0 && index < GetCount() ? destinations[static_cast<std::size_t>(index)].Get() : nullptr;
}

void DestinationMap::SetDestination(int index, engine::Transform* destination) {
    // Only the stored reference changes; neither the old nor the new transform is moved.
    if (index >= 0 && index < GetCount()) {
        destinations[static_cast<std::size_t>(index)] = destination;
    }
}

void DestinationMap::SetDestination(int index, const engine::Vector3& position) {
    // This moves the transform itself, so whatever else uses that transform sees the new position.
    if (engine::Transform* destination = GetDestination(index)) {
        destination->SetPosition(position);
    }
}

void DestinationMap::Register() {
    engine::TypeBuilder<DestinationMap>("DestinationMap")
        .Base<engine::Component>()
        .Field("destinations", &DestinationMap::destinations);
}

} // namespace VeltraFPSRuntime::AI
