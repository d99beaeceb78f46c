/*
 * Feeds the joysticks' axes into the scene: they are created at start, and each frame their values
 * are read once and used for the camera, the target and the readout. Spin and SetSpeed only change
 * fields, which the next update picks up. Camera, target and readout are each optional.
 */
#include "game/demo/ControlsDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"
#include "framework/input/mobile/MInputHelper.h"

#include <fmt/format.h>

using VeltraFPSRuntime::AInput;
using VeltraFPSRuntime::Mobile::MInputHelper;

void ControlsDemo::OnStart() {
    MInputHelper::CreateCanvas();
    MInputHelper::CreateJoystick("Move Stick", std::string(VeltraFPSRuntime::INC::CharVertical),
                                 std::string(VeltraFPSRuntime::INC::CharHorizontal));
    engine::SceneObject* look =
        MInputHelper::CreateJoystick("Look Stick", std::string(VeltraFPSRuntime::INC::CamVertical),
                                     std::string(VeltraFPSRuntime::INC::CamHorizontal));
    // The look stick sits in the bottom right corner, mirrored from the move stick.
    if (auto* area = look->GetComponent<engine::RectTransform>()) {
        // Anchors, pivot and a zero position together put the stick's bottom right corner on that
        // of its parent.
        area->anchorMin = {1.0f, 0.0f};
        area->anchorMax = {1.0f, 0.0f};
        area->pivot = {1.0f, 0.0f};
        area->anchoredPosition = {0.0f, 0.0f};
    }
}

void ControlsDemo::OnUpdate() {
    const float moveX = AInput::GetAxis(VeltraFPSRuntime::INC::CharHorizontal);
    const float moveY = AInput::GetAxis(VeltraFPSRuntime::INC::CharVertical);
    const float lookX = AInput::GetAxis(VeltraFPSRuntime::INC::CamHorizontal);
    const float lookY = AInput::GetAxis(VeltraFPSRuntime::INC::CamVertical);
    const float dt = engine::Time::DeltaTime();
    if (engine::Transform* camera = viewer.Get()) {
        // Full deflection moves the camera 3 units per second, so half deflection over 0.02 s
        // moves it 0.03. The speed setting plays no part here.
        camera->Translate(engine::Vector3(moveX, 0.0f, moveY) * (3.0f * dt), true);
    }
    if (engine::Transform* turned = target.Get()) {
        // At the default speed of 0.5, full deflection turns the target 90 degrees per second.
        float degrees = lookX * 180.0f * speed * dt;
        if (spinLeft > 0.0f) {
            // A requested spin is paid out at 360 degrees per second, 7.2 in a frame of 0.02 s.
            // Taking the smaller value makes the last step end exactly on the full turn.
            const float step = std::min(spinLeft, 360.0f * dt);
            spinLeft -= step;
            degrees += step;
        }
        turned->Rotate({lookY * 90.0f * speed * dt, degrees, 0.0f}, false);
    }
    if (engine::Text* text = readout.Get()) {
        text->text = fmt::format("Move {:+.2f} {:+.2f}   Look {:+.2f} {:+.2f}   Spins {}   Speed {:.2f}",
                                 moveX, moveY, lookX, lookY, spins, speed);
    }
}

void ControlsDemo::Spin() {
    ++spins;
    // Added rather than set, so presses during a spin queue up: two quick ones leave 720 degrees,
    // about two seconds of turning.
    spinLeft += 360.0f;
}

// Scales the turning by the stick only; at 0 a requested spin still runs.
void ControlsDemo::SetSpeed(float value) {
    speed = value;
}

void ControlsDemo::Register() {
    engine::TypeBuilder<ControlsDemo>("ControlsDemo")
        .Base<engine::Component>()
        .Field("readout", &ControlsDemo::readout)
        .Field("target", &ControlsDemo::target)
        .Field("viewer", &ControlsDemo::viewer)
        .Field("speed", &ControlsDemo::speed)
        .Field("spins", &ControlsDemo::spins)
        .Operation("Spin", &ControlsDemo::Spin)
        .Operation("SetSpeed", &ControlsDemo::SetSpeed);
}
