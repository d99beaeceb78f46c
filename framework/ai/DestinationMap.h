#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace VeltraFPSRuntime::AI {

/// The points of a patrol route, placed in the level as transforms.
class DestinationMap final : public engine::Component {
public:
    const std::vector<engine::Ref<engine::Transform>>& GetDestinations() const { return destinations; }

    void SetDestinations(std::vector<engine::Ref<engine::Transform>> value) {
        destinations = std::move(value);
    }

    /// Null for an index outside the list or a point that is gone.
    engine::Transform* GetDestination(int index) const;
    /// Replaces the entry; out-of-range indices change nothing.
    void SetDestination(int index, engine::Transform* destination);
    /// Moves the entry's transform; out-of-range indices and missing points change nothing.
    void SetDestination(int index, const engine::Vector3& position);

    int GetCount() const { return static_cast<int>(destinations.size()); }

    static void Register();

private:
    std::vector<engine::Ref<engine::Transform>> destinations;
};

} // namespace VeltraFPSRuntime::AI
