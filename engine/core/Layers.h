#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
/// Every layer except "Ignore Raycast" (2): the mask queries use when none is given.
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << 2);

/// The 32 named layers. Layers 21 to 26 carry the framework's names.
namespace Layers {
/// Index of the named layer, or -1.
int NameToLayer(std::string_view name);
/// Name of a layer, empty when unnamed or out of range.
std::string_view LayerToName(int layer);
void SetLayerName(int layer, std::string name);
LayerMask GetMask(std::initializer_list<std::string_view> names);
void ResetToDefaults();
} // namespace Layers

} // namespace engine
