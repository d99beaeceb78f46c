#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class FogMode {
    Linear,             ///< from none at fogStartDistance to full at fogEndDistance
    Exponential,        ///< 1 - e^(-density * distance)
    ExponentialSquared, ///< 1 - e^(-(density * distance)^2)
};

/// Ambient light and fog of the view.
struct EnvironmentSettings {
    /// Added to every lit surface, whatever the sun does.
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;

    /// How much of the fog colour covers a point `distance` metres from the camera (0 without fog).
    float FogAmount(float distance) const;
};

/// A scene's ambient light and fog: while enabled (the most recently enabled one wins), the renderer
/// uses its settings.
class SceneLighting final : public Component {
public:
    EnvironmentSettings settings;

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

namespace RenderSettings {
/// The settings in use: the active SceneLighting's (changes go to it), or the process defaults when
/// no scene has one.
EnvironmentSettings& Current();
} // namespace RenderSettings

} // namespace engine
