/*
 * Builds and registers a camera pose with its speeds; Default repeats the values of the class's
 * member initialisers, so change both together.
 */
#include "framework/character/DeathCameraProperties.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

// Constructed during static initialisation, so globals in other source files cannot count on it
// being ready while their own initialisers run.
const DeathCameraProperties DeathCameraProperties::Default{engine::Vector3{0.0f, -0.5f, 0.0f},
                                                           engine::Vector3{0.0f}, 5.0f, 5.0f};

DeathCameraProperties::DeathCameraProperties(engine::Vector3 positionValue, engine::Vector3 rotationValue,
                                             float positionSpeedValue, float rotationSpeedValue)
    : position(positionValue), rotation(rotationValue), positionSpeed(positionSpeedValue),
      rotationSpeed(rotationSpeedValue) {
}

void DeathCameraProperties::Register() {
    engine::TypeBuilder<DeathCameraProperties>("DeathCameraProperties")
        .Field("position", &DeathCameraProperties::position)
        .Field("rotation", &DeathCameraProperties::rotation)
        .Field("positionSpeed", &DeathCameraProperties::positionSpeed)
        .Field("rotationSpeed", &DeathCameraProperties::rotationSpeed);
}

} // namespace VeltraFPSRuntime
