#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A directional light (the sun): it shines along its transform's forward axis. The lit shader uses
/// the first enabled light of an active object, in scene order.
class Light final : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;

    /// The light the lit shader uses, or null (then only ambient light).
    static Light* Main();

    /// The direction the light travels, in world space.
    Vector3 GetDirection() const;

    static void Register();
};

} // namespace engine
