#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/terrain/Terrain.h"
#include "framework/core/Singleton.h"

#include <string>
#include <vector>

namespace VeltraFPSRuntime {

/// What one terrain needs to answer which texture dominates at a point: its alpha map, read once.
class TerrainTextureDetector {
public:
    TerrainTextureDetector() = default;

    /// Reads the terrain's alpha map; a terrain without terrain data makes an empty detector.
    explicit TerrainTextureDetector(engine::Terrain& terrain);

    /// Whether the terrain had terrain data to read.
    bool HasTerrainData() const { return terrainData.Get() != nullptr; }

    engine::Terrain* GetTerrain() const { return terrain.Get(); }

    engine::TerrainData* GetTerrainData() const { return terrainData.Get(); }

    int GetAlphamapWidth() const { return alphamapWidth; }

    int GetAlphamapHeight() const { return alphamapHeight; }

    int GetLayersCount() const { return layersCount; }

    /// The diffuse texture name of the layer weighing most at the world point (the first on ties, the
    /// first layer when all weigh 0); empty for an empty detector or a point outside the terrain.
    std::string GetTextureName(const engine::Vector3& worldPoint) const;

private:
    engine::Ref<engine::Terrain> terrain;
    engine::Ref<engine::TerrainData> terrainData;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int layersCount = 0;
    /// height x width x layers, row by row.
    std::vector<float> weights;
    std::vector<std::string> layerTextures;
};

/// Keeps a texture detector per active terrain, built when the manager is created.
class TerrainManager final : public Singleton<TerrainManager> {
public:
    /// Rebuilds the detectors for every active terrain.
    void CacheAllTerrains();
    /// Rebuilds the detectors for the active terrains whose names are not in `excluding`.
    void CacheAllTerrains(const std::vector<std::string>& excluding);

    const std::vector<TerrainTextureDetector>& GetTerrainTextureDetectors() const {
        return terrainTextureDetectors;
    }

    /// Null when `index` is outside the list.
    const TerrainTextureDetector* GetTerrainTextureDetector(int index) const;

    int GetTerrainTextureDetectorsCount() const { return static_cast<int>(terrainTextureDetectors.size()); }

    /// The detector of `terrain`, or null when it has none (excluded, or not active at caching).
    const TerrainTextureDetector* FindDetector(const engine::Terrain& terrain) const;

    const std::vector<std::string>& GetExcludingTerrains() const { return excludingTerrains; }

    void SetExcludingTerrains(std::vector<std::string> value) { excludingTerrains = std::move(value); }

    static void Register();

protected:
    void OnCreate() override;

private:
    /// Names of terrains that get no detector.
    std::vector<std::string> excludingTerrains;
    std::vector<TerrainTextureDetector> terrainTextureDetectors;
};

} // namespace VeltraFPSRuntime
