/*
 * Adds a small rotation to the object each frame, sized by the time that has passed, so the rate
 * does not depend on the frame rate.
 */
#include "game/Turntable.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <glm/gtc/quaternion.hpp>

void Turntable::OnUpdate() {
    const float length = glm::length(axis);
    // An axis of zero length cannot be normalised; dividing by it would spoil the rotation.
    if (length <= 0.0f) {
        return;
    }
    const float seconds = unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // At 30 degrees per second, a frame of 0.02 s turns the object by 0.6 degrees.
    const engine::Quaternion turn =
        glm::angleAxis(degreesPerSecond * seconds * engine::kDeg2Rad, axis / length);
    engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.GetLocalRotation() * turn);
}

void Turntable::Register() {
    engine::TypeBuilder<Turntable>("Turntable")
        .Base<engine::Component>()
        .Field("degreesPerSecond", &Turntable::degreesPerSecond)
        .Field("axis", &Turntable::axis)
        .Field("unscaledTime", &Turntable::unscaledTime);
}
