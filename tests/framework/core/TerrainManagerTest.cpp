/*
 * Places small terrains in a scene and asks a terrain manager's detectors which texture is
 * strongest at a world position. The fixture builds the terrains and owns their data, so each
 * terrain's pointer stays valid for the whole test. One test takes the manager from Instance()
 * once a terrain exists. The other adds it to an inactive object, so that the exclusion list is
 * set before activation looks for terrains.
 */
#include "framework/core/TerrainManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

class TerrainManagerTest : public veltra::test::SceneFixture {
protected:
    /// A 10 x 20 m terrain at `position` with a 2 x 2 alpha map of three layers "grass", "rock", "sand".
    engine::Terrain* MakeTerrain(const std::string& name, const engine::Vector3& position,
                                 bool withData = true) {
        engine::SceneObject* object = CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* terrain = object->AddComponent<engine::Terrain>();
        if (withData) {
            auto data = std::make_unique<engine::TerrainData>();
            data->SetSize({10.0f, 5.0f, 20.0f});
            data->SetLayers({{"Grass", "grass"}, {"Rock", "rock"}, {"Sand", "sand"}});
            // Rows along z, columns along x: (row 0, col 0) rock, (0, 1) a tie of grass and sand,
            // (1, 0) all zero, (1, 1) sand.
            data->SetAlphamaps(2, 2,
                               {0.2f, 0.7f, 0.1f, 0.4f, 0.2f, 0.4f, 0.0f, 0.0f, 0.0f, 0.1f, 0.3f, 0.6f});
            // The terrain gets only the raw pointer, so the data is kept in the fixture
            // afterwards. Moving the unique_ptr, or growing the vector later, does not move the
            // data itself.
            terrain->SetTerrainData(data.get());
            terrainData.push_back(std::move(data));
        }
        return terrain;
    }

    std::vector<std::unique_ptr<engine::TerrainData>> terrainData;
};

TEST_F(TerrainManagerTest, DetectorsAnswerTheDominantTextureAtAPoint) {
    // An origin away from zero makes the detector subtract the terrain's position: offset 1 is
    // world x 101.
    const engine::Vector3 origin{100.0f, 0.0f, -50.0f};
    engine::Terrain* terrain = MakeTerrain("Ground", origin);
    TerrainManager* manager = TerrainManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetTerrainTextureDetectorsCount(), 1);
    const TerrainTextureDetector* detector = manager->FindDetector(*terrain);
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->GetAlphamapWidth(), 2);
    EXPECT_EQ(detector->GetAlphamapHeight(), 2);
    EXPECT_EQ(detector->GetLayersCount(), 3);

    struct Case {
        const char* name;
        engine::Vector3 offset;
        std::string expected;
    };

    // Two cells over 10 m by 20 m make each cell 5 m wide and 10 m deep. Offset (6, 9.9) is column
    // 1, row 0, where grass and sand tie at 0.4. Offset (4.9, 10) is column 0, row 1, so a cell's
    // lower edge belongs to it, while x = 10 is already outside.
    const Case cases[] = {
        {"largest weight", {1.0f, 0.0f, 1.0f}, "rock"},
        {"a tie goes to the first layer", {6.0f, 0.0f, 9.9f}, "grass"},
        {"all zero gives the first layer", {4.9f, 0.0f, 10.0f}, "grass"},
        {"far cell", {9.9f, 3.0f, 19.9f}, "sand"},
        {"before the terrain", {-0.1f, 0.0f, 1.0f}, ""},
        {"past the far edge", {10.0f, 0.0f, 1.0f}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detector->GetTextureName(origin + c.offset), c.expected);
    }
}

TEST_F(TerrainManagerTest, TheExclusionListLeavesTerrainsWithoutADetector) {
    engine::Terrain* ground = MakeTerrain("Ground", engine::Vectors::Zero);
    engine::Terrain* hill = MakeTerrain("Hill", {50.0f, 0.0f, 0.0f});
    engine::Terrain* bare = MakeTerrain("Bare", {-50.0f, 0.0f, 0.0f}, false);

    engine::SceneObject* holder = CreateObject("Terrain Manager");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<TerrainManager>();
    manager->SetExcludingTerrains({"Hill"});
    holder->SetActive(true);

    EXPECT_EQ(TerrainManager::Instance(), manager);
    ASSERT_EQ(manager->GetTerrainTextureDetectorsCount(), 2);
    EXPECT_NE(manager->FindDetector(*ground), nullptr);
    EXPECT_EQ(manager->FindDetector(*hill), nullptr);
    const TerrainTextureDetector* bareDetector = manager->FindDetector(*bare);
    ASSERT_NE(bareDetector, nullptr) << "a terrain without data keeps an empty entry";
    EXPECT_FALSE(bareDetector->HasTerrainData());
    // This point is one metre in from Bare's corner, so the empty name comes from the missing data
    // and not from the position.
    EXPECT_EQ(bareDetector->GetTextureName({-49.0f, 0.0f, 1.0f}), "");
    EXPECT_EQ(manager->GetTerrainTextureDetector(0)->GetTerrain(), ground);
    // Two detectors occupy indices 0 and 1, so index 2 is the first one past the end and gives
    // null.
    EXPECT_EQ(manager->GetTerrainTextureDetector(2), nullptr);

    // Caching all terrains passes over the exclusion list, so Hill gains a detector and the count
    // rises from 2 to 3.
    manager->CacheAllTerrains();
    EXPECT_EQ(manager->GetTerrainTextureDetectorsCount(), 3);
    EXPECT_NE(manager->FindDetector(*hill), nullptr);
}

} // namespace
} // namespace VeltraFPSRuntime::test
