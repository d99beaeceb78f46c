/*
 * Holds a terrain's height grid and layer weights as flat arrays and answers lookups in them. The
 * setters accept an array only if its length fits the given dimensions and otherwise log an error
 * and keep the old data. Terrain components add themselves to one shared list when enabled and
 * leave it when disabled, which is how other code finds them.
 */
#include "engine/terrain/Terrain.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Built on first use, so it exists whenever the first terrain is enabled. The pointers are not
// owned.
std::vector<Terrain*>& Active() {
    static std::vector<Terrain*> terrains;
    return terrains;
}

} // namespace

void TerrainData::SetHeights(int resolution, std::vector<float> values) {
    // The sign is tested before the cast, which would turn a negative resolution into a huge one.
    // Resolution 0 with no values is valid and empties the grid.
    if (resolution < 0 ||
        values.size() != static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution)) {
        Log::Error(fmt::format("{}: {} heights do not fill a {} x {} grid", GetName(), values.size(),
                               resolution, resolution));
        return;
    }
    heightmapResolution = resolution;
    heights = std::move(values);
}

float TerrainData::GetInterpolatedHeight(float normalisedX, float normalisedZ) const {
    // Bilinear blending needs two samples each way; a single sample counts as a flat terrain.
    if (heightmapResolution < 2) {
        return heights.empty() ? 0.0f : heights.front() * size.y;
    }
    const float last = static_cast<float>(heightmapResolution - 1);
    const float x = std::clamp(normalisedX, 0.0f, 1.0f) * last;
    const float z = std::clamp(normalisedZ, 0.0f, 1.0f) * last;
    // Keeps the right-hand neighbour inside the grid. With resolution 5 and an input of 1, x is 4
    // and x0 becomes 3, so fx is 1 and the last column is read exactly.
    const int x0 = std::min(static_cast<int>(x), heightmapResolution - 2);
    const int z0 = std::min(static_cast<int>(z), heightmapResolution - 2);
    const float fx = x - static_cast<float>(x0);
    const float fz = z - static_cast<float>(z0);
    auto at = [&](int column, int row) {
        return heights[static_cast<std::size_t>(row * heightmapResolution + column)];
    };
    // Blends along x on two rows, then between the rows along z. If the rows give 0.3 and 0.5 and
    // fz is 0.5, the result is 0.4, or 8 metres at a size.y of 20.
    const float near = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * fx;
    const float far = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * fx;
    return (near + (far - near) * fz) * size.y;
}

float TerrainData::GetAlphamapWeight(int row, int column, int layer) const {
    if (row < 0 || row >= alphamapHeight || column < 0 || column >= alphamapWidth || layer < 0 ||
        layer >= GetAlphamapLayers()) {
        return 0.0f;
    }
    // The weights of one cell lie side by side. With width 4 and 3 layers, row 1, column 2, layer
    // 1 is at (1 * 4 + 2) * 3 + 1 = 19.
    const std::size_t index =
        (static_cast<std::size_t>(row) * alphamapWidth + static_cast<std::size_t>(column)) * layers.size() +
        layer;
    // The layer list is set separately from the weights, so the index is checked against the
    // actual array.
    return index < alphamapWeights.size() ? alphamapWeights[index] : 0.0f;
}

// The expected length uses the current layer count, so the layers must be set first: 2 x 2 cells
// with 3 layers take 12 weights.
void TerrainData::SetAlphamaps(int width, int height, std::vector<float> weights) {
    const std::size_t expected =
        static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * layers.size();
    if (weights.size() != expected) {
        Log::Error(fmt::format("{}: {} alpha-map weights do not fill {} x {} cells of {} layers", GetName(),
                               weights.size(), width, height, layers.size()));
        return;
    }
    alphamapWidth = width;
    alphamapHeight = height;
    alphamapWeights = std::move(weights);
}

void TerrainData::Register() {
    TypeBuilder<TerrainLayer>("TerrainLayer")
        .Field("name", &TerrainLayer::name)
        .Field("diffuseTexture", &TerrainLayer::diffuseTexture);
    TypeBuilder<TerrainData>("TerrainData")
        .Field("size", &TerrainData::size)
        .Field("heightmapResolution", &TerrainData::heightmapResolution)
        .Field("heights", &TerrainData::heights)
        .Field("layers", &TerrainData::layers)
        .Field("alphamapWidth", &TerrainData::alphamapWidth)
        .Field("alphamapHeight", &TerrainData::alphamapHeight)
        .Field("alphamapWeights", &TerrainData::alphamapWeights);
}

// This is the live list, not a copy, so enabling or disabling a terrain while looping over it
// invalidates the loop's iterators.
const std::vector<Terrain*>& Terrain::ActiveTerrains() {
    return Active();
}

void Terrain::OnEnable() {
    Active().push_back(this);
}

void Terrain::OnDisable() {
    // Removes this terrain and keeps the others in order.
    std::erase(Active(), this);
}

void Terrain::Register() {
    TypeBuilder<Terrain>("Terrain").Base<Component>().Field("terrainData", &Terrain::terrainData);
}

} // namespace engine
