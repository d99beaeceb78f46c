/*
 * Checks how asset paths turn into files and how loaded assets are cached. Resolve reduces the
 * accepted spellings to one path below the assets root or returns a failure with a message, while
 * Load gives null for a refused path and logs the reason. Tests write small JSON files into the
 * fixture's asset folder, load them and inspect the object, its load count or the captured log.
 * Order matters: the log is cleared just before the calls under test, and a destroyed asset goes
 * away only when a step runs.
 */
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsMaterial.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace veltra::test {
namespace {

// A row fills either resolved or problem; an empty resolved selects the refusal branch in the
// test.
struct PathCase {
    const char* path;
    /// The resolved file relative to the assets root, or empty when refused.
    const char* resolved;
    /// Part of the problem when refused.
    const char* problem;
};

class AssetPathTest : public SceneFixture {
protected:
    // The types are registered before a test can load a file that names them in its "type" field.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterDataTestTypes();
        assets.emplace();
    }

    void TearDown() override {
        // The base is torn down while the asset folder still exists; the folder goes last.
        SceneFixture::TearDown();
        assets.reset();
    }

    // Optional so that the folder is created in SetUp and released in TearDown, not with the
    // fixture object. Each test gets its own.
    std::optional<AssetFolder> assets;
};

TEST_F(AssetPathTest, PathsStayInsideTheAssetsFolder) {
    // What counts is the depth below the root: "data/../build.json" goes one down and one up and
    // stays inside, while "data/../../secrets.json" ends one above it. A leading "assets/" is
    // dropped before counting, so "assets/../secrets.json" climbs out too. No file is written
    // here, so resolving does not need one to exist.
    const std::vector<PathCase> cases = {
        {"data/weapons/rifle.json", "data/weapons/rifle.json", ""},
        {"assets/data/rifle.json", "data/rifle.json", ""},
        {"data\\weapons\\rifle.json", "data/weapons/rifle.json", ""},
        {"data/../build.json", "build.json", ""},
        {"./data/rifle.json", "data/rifle.json", ""},
        {"/etc/passwd", "", "asset path '/etc/passwd' must be relative to assets/"},
        {"\\etc\\passwd", "", "must be relative to assets/"},
        {"../secrets.json", "", "asset path '../secrets.json' climbs out of assets/"},
        {"data/../../secrets.json", "", "climbs out of assets/"},
        {"data/weapons/../../../secrets.json", "", "climbs out of assets/"},
        {"assets/../secrets.json", "", "climbs out of assets/"},
        {"", "", "empty asset path"},
    };
    for (const PathCase& row : cases) {
        SCOPED_TRACE(row.path);
        const engine::Result<std::filesystem::path> resolved = engine::Resources::Resolve(row.path);
        if (std::string(row.resolved).empty()) {
            ASSERT_FALSE(resolved);
            EXPECT_NE(resolved.Message().find(row.problem), std::string::npos) << resolved.Message();
        } else {
            ASSERT_TRUE(resolved) << resolved.Message();
            EXPECT_EQ(resolved.Value(), assets->Root() / row.resolved);
        }
    }
}

TEST_F(AssetPathTest, RefusedPathsLoadNothingEvenWhenTheFileExists) {
    // A file just outside the assets folder.
    assets->Write("data/Loadout.json", R"({"format": 1, "type": "DataTestLoadout"})");
    // Placed beside the assets root and named after it, so a single ".." reaches it.
    const std::filesystem::path outside =
        assets->Root().parent_path() / (assets->Root().filename().string() + ".json");
    {
        // The inner scope closes the stream, so the content is on disk before the loads below.
        std::ofstream stream(outside);
        stream << R"({"format": 1, "type": "DataTestLoadout"})";
    }
    engine::Log::ClearCapture();
    const std::string climbing = "../" + outside.filename().string();
    EXPECT_EQ(engine::Resources::Load(climbing), nullptr);
    EXPECT_EQ(engine::Resources::Load(outside.string()), nullptr);
    EXPECT_NE(LoggedErrors().find("climbs out of assets/"), std::string::npos) << LoggedErrors();
    EXPECT_NE(LoggedErrors().find("must be relative to assets/"), std::string::npos) << LoggedErrors();
    // The same content loads from inside the folder, which shows that the path caused the refusals
    // and not the file.
    EXPECT_NE(engine::Resources::Load<Loadout>("data/Loadout.json"), nullptr);
    // With an error_code, remove reports a failure there instead of throwing out of the test.
    std::error_code error;
    std::filesystem::remove(outside, error);
}

TEST_F(AssetPathTest, AssetsAreLoadedOnceAndFoundWithOrWithoutExtension) {
    assets->Write("data/Loadout.json",
                  R"({"format": 1, "type": "DataTestLoadout", "fields": {"rounds": 7}})");
    auto* first = engine::Resources::Load<Loadout>("data/Loadout.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rounds, 7);
    // Comparing pointers proves that each spelling reaches the one cached object, not an equal
    // copy.
    EXPECT_EQ(engine::Resources::Load<Loadout>("data/Loadout"), first);
    EXPECT_EQ(engine::Resources::Load<Loadout>("assets/data/Loadout.json"), first);
    EXPECT_EQ(engine::Resources::Load<Loadout>("data\\Loadout.json"), first);
    EXPECT_EQ(first->loadedCalls, 1);
    // Asking for the wrong type gives null without breaking the cached asset.
    EXPECT_EQ(engine::Resources::Load<Linker>("data/Loadout.json"), nullptr);
    EXPECT_EQ(engine::Resources::Load<Loadout>("data/Loadout.json"), first);
}

TEST_F(AssetPathTest, DestroyingAnAssetReleasesItAndTheNextLoadReadsTheFileAgain) {
    assets->Write("data/Loadout.json",
                  R"({"format": 1, "type": "DataTestLoadout", "fields": {"rounds": 7}})");
    auto* first = engine::Resources::Load<Loadout>("data/Loadout.json");
    ASSERT_NE(first, nullptr);
    const engine::Ref<Loadout> ref(first);
    engine::Destroy(first);
    // Destroy only marks the asset, so the reference holds until the step. After that first
    // dangles and only ref may be asked.
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
    // The new value 9 tells a fresh read from the old cached 7.
    assets->Write("data/Loadout.json",
                  R"({"format": 1, "type": "DataTestLoadout", "fields": {"rounds": 9}})");
    auto* second = engine::Resources::Load<Loadout>("data/Loadout.json");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->rounds, 9);
}

TEST_F(AssetPathTest, ALoadHookAlreadyKnowsItsFileHoweverThePathWasWritten) {
    // The material's load hook reports out-of-range values; the warning must name the file.
    const char* const spellings[] = {"data/physics/Slippery.json", "data/physics/Slippery",
                                     "assets/data/physics/Slippery.json"};
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        // Empties the cache so the hook runs for each spelling; a cached material would load
        // without a warning and the count of one below would fail.
        engine::Resources::Clear();
        assets->Write("data/physics/Slippery.json",
                      R"({"format": 1, "type": "PhysicsMaterial", "fields": {"friction": -1}})");
        engine::Log::ClearCapture();
        auto* material = engine::Resources::Load<engine::PhysicsMaterial>(spelling);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->GetPath(), "data/physics/Slippery.json");
        // The friction of -1 from the file is raised to 0, and the load still succeeds with a
        // warning.
        EXPECT_FLOAT_EQ(material->GetFriction(), 0.0f);
        ASSERT_EQ(engine::Log::Captured().size(), 1u);
        EXPECT_TRUE(engine::Log::Captured().front().text.starts_with("data/physics/Slippery.json: friction"))
            << engine::Log::Captured().front().text;
    }
    // The hook runs once per load, also for a data asset without problems.
    assets->Write("data/Loadout.json", R"({"format": 1, "type": "DataTestLoadout"})");
    auto* loadout = engine::Resources::Load<Loadout>("data/Loadout");
    ASSERT_NE(loadout, nullptr);
    EXPECT_EQ(loadout->loadedCalls, 1);
    EXPECT_EQ(engine::Resources::Load<Loadout>("data/Loadout.json"), loadout);
    EXPECT_EQ(loadout->loadedCalls, 1);
}

} // namespace
} // namespace veltra::test
