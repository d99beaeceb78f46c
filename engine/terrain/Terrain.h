#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"

#include <string>
#include <vector>

namespace engine {

/// One texture layer of a terrain; its diffuse texture name is the key footsteps and decals look up.
struct TerrainLayer {
    std::string name;
    std::string diffuseTexture;
};

/// Heights and texture weights of a terrain, as a data asset.
class TerrainData final : public DataAsset {
public:
    /// Width (x), height (y) and length (z) in metres.
    Vector3 GetSize() const { return size; }

    void SetSize(const Vector3& value) { size = value; }

    int GetHeightmapResolution() const { return heightmapResolution; }

    /// Normalised heights (0-1) in a resolution x resolution grid, row by row along z.
    const std::vector<float>& GetHeights() const { return heights; }

    void SetHeights(int resolution, std::vector<float> values);
    /// Height in metres at a normalised grid point, bilinear.
    float GetInterpolatedHeight(float normalisedX, float normalisedZ) const;

    int GetAlphamapWidth() const { return alphamapWidth; }

    int GetAlphamapHeight() const { return alphamapHeight; }

    int GetAlphamapLayers() const { return static_cast<int>(layers.size()); }

    /// Weight of `layer` at alpha-map cell (row, column); 0 outside the map.
    float GetAlphamapWeight(int row, int column, int layer) const;
    /// Sets the whole alpha map: height x width cells of `layers.size()` weights, row by row.
    void SetAlphamaps(int width, int height, std::vector<float> weights);

    const std::vector<TerrainLayer>& GetLayers() const { return layers; }

    void SetLayers(std::vector<TerrainLayer> values) { layers = std::move(values); }

    static void Register();

private:
    Vector3 size{100.0f, 20.0f, 100.0f};
    int heightmapResolution = 0;
    std::vector<float> heights;
    int alphamapWidth = 0;
    int alphamapHeight = 0;
    std::vector<float> alphamapWeights;
    std::vector<TerrainLayer> layers;
};

/// A terrain in the scene: its data, placed at its transform's position.
class Terrain final : public Component {
public:
    TerrainData* GetTerrainData() const { return terrainData.Get(); }

    void SetTerrainData(TerrainData* data) { terrainData = data; }

    /// Terrains of active objects with the component enabled, in the order they became active.
    static const std::vector<Terrain*>& ActiveTerrains();

    static void Register();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<TerrainData> terrainData;
};

} // namespace engine
