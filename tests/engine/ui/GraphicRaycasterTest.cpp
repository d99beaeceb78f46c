/*
 * Casts rays at screen points through EventSystem::RaycastAll and checks which graphics are hit
 * and in what order. Hits are compared by object name, front to back, so the tests describe
 * stacking as a list of names. Changes to sibling order, sorting order or enabled state are
 * followed directly by another query with no frame stepped, so a query must see the scene as it is
 * at that moment.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace veltra::test {
namespace {

using namespace engine;

class GraphicRaycasterTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }

    Image* AddImage(const std::string& name, SceneObject& parent, Vector2 size, Vector2 offset = {0, 0}) {
        RectTransform* rect = MakeCentred(name, parent, size, offset);
        return rect->GetSceneObject().AddComponent<Image>();
    }

    // The first hit is the topmost one. An empty result becomes "nothing", so no object in these
    // tests may have that name.
    std::string TopName(Vector2 point) {
        const std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
        return hits.empty() ? std::string("nothing") : hits.front().gameObject->GetName();
    }

    // Keeps the order of the hits, so comparing the list checks the stacking as well as the
    // members.
    std::vector<std::string> HitNames(Vector2 point) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : EventSystem::RaycastAll(point)) {
            names.push_back(hit.gameObject->GetName());
        }
        return names;
    }

    SceneObject& Root() { return canvas->GetSceneObject(); }

    Canvas* canvas = nullptr;
    const Vector2 centre{400, 300};
};

TEST_F(GraphicRaycasterTest, TheLastDrawnTargetUnderThePointerComesFirst) {
    Image* back = AddImage("Back", Root(), {300, 300});
    AddImage("Front", Root(), {100, 100});
    // The child's centre lands at (300, 300), inside "Back" (250 to 550) but left of "Front" (350
    // to 450). The second query below therefore misses "Front" altogether.
    AddImage("Child", back->GetSceneObject(), {20, 20}, {-100, 0});
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"Front", "Back"}));
    // The child is drawn after its parent, so it is above it, but below the later sibling "Front".
    EXPECT_EQ(HitNames({300, 300}), (std::vector<std::string>{"Child", "Back"}));
    EXPECT_EQ(TopName({10, 10}), "nothing");
    // Moved after "Front", "Back" is drawn over it.
    back->GetTransform().SetSiblingIndex(1);
    EXPECT_EQ(TopName(centre), "Back");
}

TEST_F(GraphicRaycasterTest, NonTargetsHiddenAndTurnedAwayGraphicsAreSkipped) {
    AddImage("Back", Root(), {300, 300});
    Image* label = AddImage("Label", Root(), {100, 100});
    // The label is drawn over "Back", but a graphic that is no target lets the ray through to what
    // lies behind it.
    label->raycastTarget = false;
    EXPECT_EQ(TopName(centre), "Back");

    Image* disabled = AddImage("Disabled", Root(), {100, 100});
    disabled->SetEnabled(false);
    Image* inactive = AddImage("Inactive", Root(), {100, 100});
    inactive->GetSceneObject().SetActive(false);
    Image* reversed = AddImage("Reversed", Root(), {100, 100});
    // Half a turn about the vertical axis through its centre leaves the image covering the same
    // area with its back to the viewer. Only the facing can make the ray miss it.
    reversed->GetTransform().SetLocalRotation(AngleAxis(180.0f, Vectors::Up));
    EXPECT_EQ(TopName(centre), "Back");

    // A ray caster that accepts reversed graphics sees the turned one.
    Root().GetComponent<GraphicRaycaster>()->ignoreReversedGraphics = false;
    // "Reversed" is the last sibling, so it comes first as soon as it counts. The label and the
    // disabled and inactive images stay skipped.
    EXPECT_EQ(TopName(centre), "Reversed");
}

TEST_F(GraphicRaycasterTest, TransparentImagesAndTextsAreTargetsToo) {
    Image* invisible = AddImage("Invisible", Root(), {100, 100});
    // Zero alpha hides the picture but does not stop it from being hit. Letting rays through takes
    // raycastTarget = false instead.
    invisible->color = Color{1, 1, 1, 0};
    EXPECT_EQ(TopName(centre), "Invisible");
    RectTransform* labelRect = MakeCentred("Label", Root(), {50, 50});
    labelRect->GetSceneObject().AddComponent<Text>()->text = "Hi";
    EXPECT_EQ(TopName(centre), "Label");
}

TEST_F(GraphicRaycasterTest, HigherSortingOrderCanvasesAreHitFirst) {
    Canvas* overlay = MakeCanvas("Overlay");
    overlay->sortingOrder = 5;
    // The overlay's image is added before the base one, so the order in which the images were made
    // cannot explain the result.
    AddImage("OnOverlay", overlay->GetSceneObject(), {50, 50});
    AddImage("OnBase", Root(), {200, 200});
    EXPECT_EQ(HitNames(centre), (std::vector<std::string>{"OnOverlay", "OnBase"}));
    // With -1 the overlay drops below the base canvas, whose sorting order is left at its default.
    overlay->sortingOrder = -1;
    EXPECT_EQ(TopName(centre), "OnBase");
    // A disabled canvas draws nothing and is not hit.
    canvas->SetEnabled(false);
    EXPECT_EQ(TopName(centre), "OnOverlay");
    // Nor is a canvas without a ray caster.
    overlay->GetSceneObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // The overlay canvas itself is still enabled here, and the base canvas is still off, so
    // nothing remains to answer the ray.
    EXPECT_EQ(TopName(centre), "nothing");
}

TEST_F(GraphicRaycasterTest, GraphicsUnderADisabledNestedCanvasAreHidden) {
    AddImage("Back", Root(), {300, 300});
    RectTransform* panel = MakeCentred("Panel", Root(), {200, 200});
    auto* nested = panel->GetSceneObject().AddComponent<Canvas>();
    // The panel gets its own ray caster, so "Inside" can be hit through the nested canvas.
    panel->GetSceneObject().AddComponent<GraphicRaycaster>();
    AddImage("Inside", panel->GetSceneObject(), {50, 50});
    EXPECT_EQ(TopName(centre), "Inside");
    // The ray caster on the panel stays enabled. Its graphics must drop out because their canvas
    // is off, and the root's ray caster must not pick them up in its place.
    nested->SetEnabled(false);
    EXPECT_EQ(TopName(centre), "Back");
}

} // namespace
} // namespace veltra::test
