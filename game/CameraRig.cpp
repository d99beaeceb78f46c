/*
 * Moves and turns the rig from the keyboard once per frame. The turn is applied first, so the step
 * that follows uses the new heading, and the step stays horizontal whatever the pitch.
 */
#include "game/CameraRig.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"

#include <glm/gtc/quaternion.hpp>

namespace {

// Gives -1, 0 or 1; holding both keys cancels out to 0.
float KeyAxis(engine::KeyCode negative, engine::KeyCode positive) {
    return (engine::Input::GetKey(positive) ? 1.0f : 0.0f) - (engine::Input::GetKey(negative) ? 1.0f : 0.0f);
}

} // namespace

void CameraRig::OnUpdate() {
    using engine::KeyCode;
    const float dt = engine::Time::DeltaTime();
    engine::Transform& transform = GetTransform();
    const float turn = KeyAxis(KeyCode::Q, KeyCode::E);
    if (turn != 0.0f) {
        // Multiplying on the left turns about the world's up axis, so a pitched rig does not roll.
        // At 90 degrees per second, a 0.02 s frame turns 1.8 degrees.
        const engine::Quaternion yaw =
            glm::angleAxis(turn * turnSpeed * dt * engine::kDeg2Rad, engine::Vectors::Up);
        transform.SetRotation(yaw * transform.GetRotation());
    }
    const float forward = KeyAxis(KeyCode::S, KeyCode::W);
    const float sideways = KeyAxis(KeyCode::A, KeyCode::D);
    if (forward == 0.0f && sideways == 0.0f) {
        return;
    }
    engine::Vector3 ahead = transform.GetRotation() * engine::Vectors::Forward;
    ahead.y = 0.0f;
    // Looking straight up or down leaves no horizontal heading, and normalizing a zero vector
    // would give NaN.
    if (glm::length(ahead) <= 0.0f) {
        return;
    }
    ahead = glm::normalize(ahead);
    const engine::Vector3 right = glm::cross(engine::Vectors::Up, ahead);
    engine::Vector3 step = ahead * forward + right * sideways;
    // Normalizing keeps diagonals, 1.41 long before this, at moveSpeed.
    step = glm::normalize(step) * moveSpeed * dt;
    transform.SetPosition(transform.GetPosition() + step);
}

void CameraRig::Register() {
    engine::TypeBuilder<CameraRig>("CameraRig")
        .Base<engine::Component>()
        .Field("moveSpeed", &CameraRig::moveSpeed)
        .Field("turnSpeed", &CameraRig::turnSpeed);
}
