#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

/// The interface demo: builds the two on-screen joysticks, moves the camera with the left one, turns
/// a target with the right one, and shows what the controls report. The spin button and the speed
/// slider call `Spin` and `SetSpeed` through their bound event lists.
class ControlsDemo final : public engine::Component {
public:
    void Spin();
    void SetSpeed(float value);

    static void Register();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Text> readout;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> viewer;
    float speed = 0.5f;
    int spins = 0;
    float spinLeft = 0.0f;
};
