/*
 * Writes a tiny PNG and small JSON assets into a per-test assets folder and checks what the
 * resource loader makes of them as textures and sprites. The fixture points the loader at that
 * folder before each test and back at the regular assets afterwards, so paths in the tests are
 * relative to it. Failed loads are checked through the captured log as well as the null result.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <fstream>

namespace veltra::test {
namespace {

using engine::Sprite;
using engine::Vector4;

/// A 4 x 2 image written top row first, as image files store it: top row red, bottom row green, with
/// a blue pixel at the bottom right.
class ImageAssetTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        root = DataDir() / "assets";
        std::filesystem::create_directories(root / "textures");
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool blue = y == 1 && x == 3;
                pixels.insert(pixels.end(), {static_cast<unsigned char>(y == 0 ? 255 : 0),
                                             static_cast<unsigned char>(y == 1 && !blue ? 255 : 0),
                                             static_cast<unsigned char>(blue ? 255 : 0), 255});
            }
        }
        // The stride of 16 is 4 pixels times 4 channels. stbi_write_png returns 0 on failure and
        // creates no folders, so "textures" has to exist by now.
        ASSERT_NE(
            stbi_write_png((root / "textures" / "Marks.png").string().c_str(), 4, 2, 4, pixels.data(), 16),
            0);
        engine::Resources::SetAssetsRoot(root);
    }

    void TearDown() override {
        // The root outlives the fixture, so without this later tests would look for their assets
        // in this test's folder.
        engine::Resources::SetAssetsRoot(AssetsDir());
        RenderFixture::TearDown();
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::filesystem::path root;
};

TEST_F(ImageAssetTest, PngsLoadWithTheBottomRowFirst) {
    auto* texture = engine::Resources::Load<engine::Texture>("textures/Marks.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    // Row 0 is the second row of the file: green at x = 0, blue at x = 3. An unflipped load would
    // give red here.
    EXPECT_EQ(texture->GetPixel(0, 0), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(texture->GetPixel(3, 0), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(texture->GetPixel(0, 1), (engine::Color{1, 0, 0, 1}));
    // Found without its extension too.
    EXPECT_NE(engine::Resources::Load<engine::Texture>("textures/Marks"), nullptr);
}

TEST_F(ImageAssetTest, ABrokenImageIsReportedWithItsPath) {
    Write("textures/Broken.png", "not a picture");
    // Emptying the capture first ties the last captured line to this load.
    engine::Log::ClearCapture();
    EXPECT_EQ(engine::Resources::Load("textures/Broken.png"), nullptr);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("assets/textures/Broken.png"), std::string::npos);
}

TEST_F(ImageAssetTest, AnImageServesAsAWholeSprite) {
    Sprite* sprite = Sprite::Load("textures/Marks.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), engine::Resources::Load<engine::Texture>("textures/Marks.png"));
    EXPECT_EQ(sprite->GetRect(), Vector4(0, 0, 4, 2));
    EXPECT_EQ(sprite->GetOuterUV(), Vector4(0, 0, 1, 1));
    EXPECT_FALSE(sprite->HasBorder());
    // A second load has to hand back the same object, not an equal copy.
    EXPECT_EQ(Sprite::Load("textures/Marks.png"), sprite);
}

TEST_F(ImageAssetTest, SpriteAssetsCutARectangleWithBorders) {
    Write("Handle.json", R"({"format": 1, "type": "Sprite", "fields": {
        "texture": "textures/Marks.png", "rect": [1, 0, 2, 2], "pivot": [0, 1], "border": [0.5, 0.25, 0.5, 0.5]}})");
    Sprite* sprite = Sprite::Load("Handle");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetSize(), engine::Vector2(2, 2));
    EXPECT_EQ(sprite->pivot, engine::Vector2(0, 1));
    // The rectangle spans x 1 to 3 of 4 and the full height, so u runs from 1/4 to 3/4 and v from
    // 0 to 1.
    EXPECT_EQ(sprite->GetOuterUV(), Vector4(0.25f, 0, 0.75f, 1));
    // Borders count as left, bottom, right, top: (1 + 0.5) / 4 = 0.375, 0.25 / 2 = 0.125, (3 -
    // 0.5) / 4 = 0.625 and (2 - 0.5) / 2 = 0.75. The unequal bottom and top would expose a swap.
    EXPECT_EQ(sprite->GetInnerUV(), Vector4(0.375f, 0.125f, 0.625f, 0.75f));
    EXPECT_TRUE(sprite->HasBorder());
}

TEST_F(ImageAssetTest, OtherAssetsAreNotSprites) {
    Write("Red.json", R"({"format": 1, "type": "Material", "fields": {"shader": "Unlit"}})");
    engine::Log::ClearCapture();
    EXPECT_EQ(Sprite::Load("Red"), nullptr);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_NE(engine::Log::Captured().back().text.find("neither a sprite nor an image"), std::string::npos);
    EXPECT_EQ(Sprite::Load("Missing"), nullptr);
}

} // namespace
} // namespace veltra::test
