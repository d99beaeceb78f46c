/*
 * Runs components with an OnGUI body for whole frames and inspects the quads that end up in the
 * draw list. A test gives each GuiProbe a function that issues GUI calls; Frame() clears the list,
 * steps once and returns the quads in drawing order. GUI coordinates start at the top left with y
 * downwards, while quads have y upwards, so expected corners are written as the screen height
 * minus the GUI y. The textures are held by the fixture or the test, and the probes use plain
 * pointers to them, so they must outlive the frames.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace veltra::test {
namespace {

using namespace engine;

/// Runs a test-supplied body as its OnGUI and records the event types it saw.
class GuiProbe final : public Component {
public:
    // May be empty, in which case the probe only records its passes. It can be replaced between
    // frames to change what a living component draws.
    std::function<void(GuiProbe&)> body;
    std::vector<EventType> passes;

protected:
    void OnGUI() override {
        // Event::current is set only while a GUI pass runs, so the type is copied here and can be
        // compared after the frame.
        passes.push_back(Event::current->type);
        // Calling an empty std::function throws, and some tests pass nullptr as the body.
        if (body) {
            body(*this);
        }
    }
};

void ExpectCorner(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

class GuiPassTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Two separate textures let a test tell from a quad's texture which component drew it.
        texture = std::make_unique<Texture>(4, 4);
        otherTexture = std::make_unique<Texture>(2, 2);
    }

    GuiProbe* AddProbe(const std::string& name, std::function<void(GuiProbe&)> body) {
        auto* probe = CreateObject(name)->AddComponent<GuiProbe>();
        probe->body = std::move(body);
        return probe;
    }

    /// Runs one frame on an empty draw list and returns what was drawn.
    std::vector<Quad2D> Frame() {
        DrawList2D::Clear();
        Step(1);
        return DrawList2D::Quads();
    }

    std::unique_ptr<Texture> texture;
    std::unique_ptr<Texture> otherTexture;
};

TEST_F(GuiPassTest, OnGuiRunsALayoutThenARepaintPassEveryFrame) {
    GuiProbe* probe = AddProbe("Probe", nullptr);
    Step(2);
    EXPECT_EQ(probe->passes, (std::vector<EventType>{EventType::Layout, EventType::Repaint, EventType::Layout,
                                                     EventType::Repaint}));
    // Outside the passes there is no current event, so code running elsewhere in the frame must
    // not dereference it.
    EXPECT_EQ(Event::current, nullptr);
    // Disabled components and inactive objects get no pass; the time scale does not matter.
    probe->passes.clear();
    probe->SetEnabled(false);
    GuiProbe* paused = AddProbe("Paused", nullptr);
    // With the time scale at 0 the game is paused, yet the probe still gets its two passes. A
    // pause menu drawn in OnGUI depends on this.
    Time::SetTimeScale(0.0f);
    Step(1);
    EXPECT_TRUE(probe->passes.empty());
    EXPECT_EQ(paused->passes.size(), 2u);
    paused->GetSceneObject().SetActive(false);
    Step(1);
    // Still the two passes of the earlier frame: the inactive object has gained none.
    EXPECT_EQ(paused->passes.size(), 2u);
    // The time scale is a global setting, so it is put back before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(GuiPassTest, DrawTextureMapsTopLeftGuiPixelsOntoTheScreen) {
    Texture* image = texture.get();
    AddProbe("Probe", [image](GuiProbe&) {
        GUI::color = Color{1.0f, 0.5f, 0.25f, 0.5f};
        GUI::DrawTexture(Rect{10, 20, 30, 40}, image);
    });
    const std::vector<Quad2D> quads = Frame();
    // Drawn in the repaint pass only.
    ASSERT_EQ(quads.size(), 1u);
    const float height = static_cast<float>(Screen::Height());
    // Corners run bottom left, top left, top right, bottom right. The rectangle covers GUI y 20 to
    // 60, which on a screen 600 pixels high becomes 580 down to 540.
    ExpectCorner(quads[0].corners[0], {10, height - 60});
    ExpectCorner(quads[0].corners[1], {10, height - 20});
    ExpectCorner(quads[0].corners[2], {40, height - 20});
    ExpectCorner(quads[0].corners[3], {40, height - 60});
    // Corner 1 is the top left and has v = 1, so the texture's v axis points up even though GUI y
    // points down.
    EXPECT_EQ(quads[0].uv[1], (Vector2{0, 1}));
    EXPECT_EQ(quads[0].texture, image);
    EXPECT_EQ(quads[0].color, (Color{1.0f, 0.5f, 0.25f, 0.5f}));
}

TEST_F(GuiPassTest, ARotationLastsForTheRestOfItsComponentsPassOnly) {
    Texture* image = texture.get();
    AddProbe("Spinner", [image](GuiProbe&) {
        // The rotation changes the GUI matrix and not a single call, so both draws after it are
        // turned. It is set once per pass, and drawing twice must not add a second turn.
        GUIUtility::RotateAroundPivot(90.0f, Vector2{100, 100});
        GUI::DrawTexture(Rect{100, 100, 20, 10}, image);
        GUI::DrawTexture(Rect{100, 100, 20, 10}, image);
    });
    AddProbe("Plain", [image](GuiProbe&) { GUI::DrawTexture(Rect{100, 100, 20, 10}, image); });
    const std::vector<Quad2D> quads = Frame();
    ASSERT_EQ(quads.size(), 3u);
    const float height = static_cast<float>(Screen::Height());
    // Turned clockwise on the screen about (100, 100): the top-right GUI corner (120, 100) goes to
    // (100, 120), which is 120 pixels down from the top.
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        ExpectCorner(quads[index].corners[2], {100, height - 120});
        // The top-left corner is the pivot itself and stays where it is.
        ExpectCorner(quads[index].corners[1], {100, height - 100});
    }
    // "Plain" draws the same rectangle after the spinner and must not inherit its matrix.
    ExpectCorner(quads[2].corners[2], {120, height - 100});
    // Next frame the spinner starts from an unturned matrix again, so it turns by 90 degrees only.
    const std::vector<Quad2D> again = Frame();
    ASSERT_EQ(again.size(), 3u);
    ExpectCorner(again[0].corners[2], {100, height - 120});
}

TEST_F(GuiPassTest, LowerDepthDrawsOnTopAndDepthIsKeptPerComponent) {
    Texture* first = texture.get();
    Texture* second = otherTexture.get();
    // "Front" is created first, so in creation order it would be drawn first and lie underneath.
    // Its depth of -2 has to move it behind "Back" in the list, already in the first frame in
    // which it is set.
    GuiProbe* front = AddProbe("Front", [first](GuiProbe&) {
        GUI::depth = -2;
        GUI::DrawTexture(Rect{0, 0, 10, 10}, first);
    });
    AddProbe("Back", [second](GuiProbe&) { GUI::DrawTexture(Rect{0, 0, 10, 10}, second); });
    std::vector<Quad2D> quads = Frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, second);
    EXPECT_EQ(quads[1].texture, first);
    // The depth a component set stays with it on later frames.
    front->body = [first](GuiProbe&) {
        // The new body no longer assigns the depth, so the value read here is the one kept from
        // the frame before.
        EXPECT_EQ(GUI::depth, -2);
        GUI::DrawTexture(Rect{0, 0, 10, 10}, first);
    };
    quads = Frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].texture, first);
}

TEST_F(GuiPassTest, TheGuiPassDrawsAfterTheCanvases) {
    Canvas* canvas = MakeCanvas();
    MakeCentred("Panel", canvas->GetSceneObject(), {100, 100})->GetSceneObject().AddComponent<Image>();
    Texture* image = texture.get();
    AddProbe("Overlay", [image](GuiProbe&) {
        // The expected order is the panel's image, this red rectangle, the box's background, its
        // glyphs, then the texture. That is at least four quads even before any glyph.
        GUI::DrawRect(Rect{0, 0, 5, 5}, Color{1, 0, 0, 1});
        GUI::Box(Rect{10, 10, 200, 40}, "Paused");
        GUI::DrawTexture(Rect{0, 0, 800, 600}, image);
    });
    const std::vector<Quad2D> quads = Frame();
    ASSERT_GE(quads.size(), 4u);
    // An image without a sprite has no texture, which identifies this quad as the panel. Its
    // bottom-left corner is the centre (400, 300) less half of 100 on both axes.
    EXPECT_EQ(quads[0].texture, nullptr);
    ExpectCorner(quads[0].corners[0], {350, 250});
    EXPECT_EQ(quads[1].color, (Color{1, 0, 0, 1}));
    // The box's text adds glyph quads between its background and the last texture.
    EXPECT_GT(quads.size(), 4u);
    // The quad before the last is a glyph, and glyphs are drawn from a texture, unlike the plain
    // rectangles.
    EXPECT_NE(quads[quads.size() - 2].texture, nullptr);
    EXPECT_EQ(quads.back().texture, image);
}

TEST_F(GuiPassTest, ScaleToFitAndScaleAndCropKeepThePicturesAspect) {
    // A picture twice as wide as it is high, drawn into a square, so fitting and cropping give
    // different results.
    auto wide = std::make_unique<Texture>(20, 10);
    Texture* image = wide.get();
    AddProbe("Fit", [image](GuiProbe&) {
        GUI::DrawTexture(Rect{0, 0, 100, 100}, image, ScaleMode::ScaleToFit);
        GUI::DrawTexture(Rect{0, 0, 100, 100}, image, ScaleMode::ScaleAndCrop);
    });
    const std::vector<Quad2D> quads = Frame();
    ASSERT_EQ(quads.size(), 2u);
    const float height = static_cast<float>(Screen::Height());
    // Fitted: 100 x 50, centred vertically.
    ExpectCorner(quads[0].corners[1], {0, height - 25});
    ExpectCorner(quads[0].corners[3], {100, height - 75});
    // Cropped: the whole square, showing the middle half of the picture's width.
    ExpectCorner(quads[1].corners[1], {0, height});
    // To fill the height of 100 the picture must be 200 wide, of which 100 are shown. That half is
    // centred, so u runs from 0.25 to 0.75.
    EXPECT_NEAR(quads[1].uv[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(quads[1].uv[2].x, 0.75f, 1e-5f);
}

} // namespace
} // namespace veltra::test
