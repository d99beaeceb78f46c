#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <array>

namespace engine::bullet {

/// Project-wide physics settings, kept whether or not a world exists.
struct Settings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<LayerMask, kLayerCount> collisionMatrix;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;

    Settings() { collisionMatrix.fill(kAllLayers); }

    bool LayersCollide(int a, int b) const { return (collisionMatrix[a & 31] >> (b & 31)) & 1u; }
};

Settings& CurrentSettings();

} // namespace engine::bullet
