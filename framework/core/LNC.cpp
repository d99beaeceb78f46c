/*
 * Builds a layer mask and a list of display texts from the layer names, both computed on the first
 * call and then kept.
 */
#include "framework/core/LNC.h"

#include <fmt/format.h>

namespace VeltraFPSRuntime::LNC {

engine::LayerMask IgnorePlayer() {
    // Clears one bit: layer 21 gives ~(1 << 21), or 0xFFDFFFFF. The `& 31` keeps the shift within
    // the 32-bit range.
    static const engine::LayerMask mask = ~(1u << (engine::Layers::NameToLayer(Player) & 31));
    return mask;
}

std::string LayerIndex(int index, std::string_view layer) {
    return fmt::format("{}: {}", layer, index);
}

const std::array<std::string, 6>& LayersWithIndex() {
    // The indices are written out here, not looked up in the layer table.
    static const std::array<std::string, 6> entries{LayerIndex(21, Player),  LayerIndex(22, Weapon),
                                                    LayerIndex(23, AI),      LayerIndex(24, AIFriendly),
                                                    LayerIndex(25, AIEnemy), LayerIndex(26, RemoteBody)};
    return entries;
}

} // namespace VeltraFPSRuntime::LNC
