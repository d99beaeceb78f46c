#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace VeltraFPSRuntime::Mobile {

/// Builds the touch controls' scene objects from code, on the layer "UI". Joysticks use the sprite
/// resources "Sprites/Handles/Handle_Outline" (ring) and "Sprites/Handles/Handle_Plain" (knob).
class MInputHelper {
public:
    MInputHelper() = delete;

    static constexpr const char* kRingSprite = "Sprites/Handles/Handle_Outline";
    static constexpr const char* kStickSprite = "Sprites/Handles/Handle_Plain";

    /// The scene's canvas, or a new screen-space canvas "Canvas" scaled to an 800 x 600 reference with
    /// a ray caster, plus an "EventSystem" object when the scene has no event system.
    static engine::SceneObject* CreateCanvas();
    /// A 160 x 30 button `name` at the canvas centre (or `position` from it), answering for the action
    /// `name`, with a child "Text" showing the name.
    static engine::SceneObject* CreateButton(const std::string& name);
    static engine::SceneObject* CreateButton(const std::string& name, engine::Vector2 position);
    /// A 300 x 300 touch area `name` at the canvas's bottom left, holding a 200 x 200 ring "Background"
    /// and its 100 x 100 knob "Stick", answering for the two axis names.
    static engine::SceneObject* CreateJoystick(const std::string& name, const std::string& vertical,
                                               const std::string& horizontal);
    /// The same with the touch area stretched over the left half of the canvas and the ring at `position`.
    static engine::SceneObject* CreateJoystick(const std::string& name, engine::Vector2 position,
                                               const std::string& vertical, const std::string& horizontal);
};

} // namespace VeltraFPSRuntime::Mobile
