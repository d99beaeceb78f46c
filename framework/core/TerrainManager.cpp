/*
 * Answers which texture dominates at a world point by copying each terrain's layer weights into
 * memory once and reading them from there. Creating the manager builds a detector for each active
 * terrain whose name is not excluded; a caller then picks a detector and asks it for a texture
 * name. The weights are a snapshot, so later changes to an alpha map, the exclusion list or the
 * set of active terrains show only after CacheAllTerrains runs again. That call clears the vector,
 * so detector pointers handed out earlier must not be kept across it.
 */
#include "framework/core/TerrainManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>

namespace VeltraFPSRuntime {

TerrainTextureDetector::TerrainTextureDetector(engine::Terrain& source) : terrain(&source) {
    engine::TerrainData* data = source.GetTerrainData();
    if (data == nullptr) {
        return;
    }
    terrainData = data;
    alphamapWidth = data->GetAlphamapWidth();
    alphamapHeight = data->GetAlphamapHeight();
    layersCount = data->GetAlphamapLayers();
    // The cast comes first so that the whole product is computed in std::size_t: 512 x 512 cells
    // with 4 layers reserve 1,048,576 floats.
    weights.reserve(static_cast<std::size_t>(alphamapWidth) * alphamapHeight * layersCount);
    for (int row = 0; row < alphamapHeight; ++row) {
        for (int column = 0; column < alphamapWidth; ++column) {
            for (int layer = 0; layer < layersCount; ++layer) {
                // The layer varies fastest, then the column, then the row. GetTextureName computes
                // its offsets from this order, so the two must change together.
                weights.push_back(data->GetAlphamapWeight(row, column, layer));
            }
        }
    }
    for (const engine::TerrainLayer& layer : data->GetLayers()) {
        layerTextures.push_back(layer.diffuseTexture);
    }
}

std::string TerrainTextureDetector::GetTextureName(const engine::Vector3& worldPoint) const {
    const engine::Terrain* source = terrain.Get();
    const engine::TerrainData* data = terrainData.Get();
    if (source == nullptr || data == nullptr || layersCount == 0) {
        return {};
    }
    const engine::Vector3 relative = worldPoint - source->GetTransform().GetPosition();
    const engine::Vector3 size = data->GetSize();
    // Both sizes are divisors below, and zero would give infinity or NaN.
    if (size.x <= 0.0f || size.z <= 0.0f) {
        return {};
    }
    // Only the terrain's position is subtracted, so its rotation and scale play no part. With a
    // size of 1000 and 512 columns, a point 250 along x lands at 250 / 1000 * 512 = 128.
    const float columnPosition = relative.x / size.x * static_cast<float>(alphamapWidth);
    const float rowPosition = relative.z / size.z * static_cast<float>(alphamapHeight);
    // Tested before the casts, because -0.5 would truncate to the valid column 0. The negated form
    // also rejects NaN, for which every comparison is false. A point exactly on the far edge
    // counts as outside.
    if (!(columnPosition >= 0.0f && columnPosition < static_cast<float>(alphamapWidth) &&
          rowPosition >= 0.0f && rowPosition < static_cast<float>(alphamapHeight))) {
        return {};
    }
    const int column = static_cast<int>(columnPosition);
    const int row = static_cast<int>(rowPosition);
    // Index of the cell's first layer weight: with 512 columns and 4 layers, row 2 and column 3
    // give (2 * 512 + 3) * 4 = 4108.
    const std::size_t cell = (static_cast<std::size_t>(row) * alphamapWidth + column) * layersCount;
    int dominant = 0;
    float heaviest = 0.0f;
    for (int layer = 0; layer < layersCount; ++layer) {
        if (weights[cell + layer] > heaviest) {
            heaviest = weights[cell + layer];
            dominant = layer;
        }
    }
    // The terrain may list fewer layers than its alpha map has, in which case the winner has no
    // name and the result is empty.
    return dominant < static_cast<int>(layerTextures.size()) ? layerTextures[dominant] : std::string();
}

void TerrainManager::CacheAllTerrains() {
    // Passes an empty list, so the saved excludingTerrains are not applied here and those terrains
    // get detectors too.
    CacheAllTerrains({});
}

void TerrainManager::CacheAllTerrains(const std::vector<std::string>& excluding) {
    terrainTextureDetectors.clear();
    for (engine::Terrain* terrain : engine::Terrain::ActiveTerrains()) {
        const std::string& terrainName = terrain->GetSceneObject().GetName();
        // Names must match exactly, including case, and terrains sharing an excluded name are all
        // skipped.
        if (std::find(excluding.begin(), excluding.end(), terrainName) != excluding.end()) {
            continue;
        }
        terrainTextureDetectors.emplace_back(*terrain);
    }
}

const TerrainTextureDetector* TerrainManager::GetTerrainTextureDetector(int index) const {
    if (index < 0 || index >= GetTerrainTextureDetectorsCount()) {
        return nullptr;
    }
    return &terrainTextureDetectors[static_cast<std::size_t>(index)];
}

const TerrainTextureDetector* TerrainManager::FindDetector(const engine::Terrain& terrain) const {
    for (const TerrainTextureDetector& detector : terrainTextureDetectors) {
        if (detector.GetTerrain() == &terrain) {
            return &detector;
        }
    }
    return nullptr;
}

void TerrainManager::OnCreate() {
    CacheAllTerrains(excludingTerrains);
}

void TerrainManager::Register() {
    engine::TypeBuilder<TerrainManager>("TerrainManager")
        .Base<engine::Component>()
        .Field("excludingTerrains", &TerrainManager::excludingTerrains);
}

} // namespace VeltraFPSRuntime
