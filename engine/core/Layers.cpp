/*
 * Maps layer indices to names through one mutable table, created with the default names on first
 * use. Lookups scan that table, so a renamed layer is found under its new name at once.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine::Layers {
namespace {

std::array<std::string, kLayerCount> DefaultNames() {
    std::array<std::string, kLayerCount> defaults;
    defaults[0] = "Default";
    defaults[1] = "TransparentFX";
    defaults[2] = "Ignore Raycast";
    defaults[4] = "Water";
    defaults[5] = "UI";
    defaults[21] = "Player";
    defaults[22] = "Weapon";
    defaults[23] = "AI";
    defaults[24] = "AI Friendly";
    defaults[25] = "AI Enemy";
    defaults[26] = "Remote Body";
    return defaults;
}

std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = DefaultNames();
    return names;
}

} // namespace

int NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them, layer 3 by default.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

// The view points into the table, so it must not be kept across SetLayerName or ResetToDefaults.
std::string_view LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Names()[layer];
}

void SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) {
        Names()[layer] = std::move(name);
    }
}

// "Water" (4) and "UI" (5) give 0x10 | 0x20 = 0x30. Unknown names add no bit, so a list of only
// unknown names gives 0.
LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1u << layer;
        }
    }
    return mask;
}

void ResetToDefaults() {
    Names() = DefaultNames();
}

} // namespace engine::Layers
