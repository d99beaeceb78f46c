/*
 * Checks where row, column and grid layout groups put their children and what sizes they give
 * them. The fixture makes a canvas before each test; a test then adds a group, configures it, adds
 * children and calls Step so that the layout has run before anything is measured. Places are read
 * back from screen bounds and turned into offsets from the group's top-left corner, so the
 * expected numbers do not depend on where the group sits. Table-driven tests deactivate each
 * finished group before building the next.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltra::test {
namespace {

using namespace engine;

/// A child's place in its group: left and top edges measured from the group's top-left corner.
struct Placed {
    float left;
    float top;
    float width;
    float height;
};

class LayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }

    /// A group object of the given size at the screen centre.
    RectTransform* MakeGroup(const std::string& name, Vector2 size) {
        return MakeCentred(name, canvas->GetSceneObject(), size);
    }

    /// Children with preferred sizes (negative = none) and a starting size delta of 10 x 10.
    std::vector<RectTransform*> AddChildren(RectTransform& group, int count, Vector2 preferred,
                                            Vector2 sizeDelta = {10, 10}) {
        std::vector<RectTransform*> children;
        for (int index = 0; index < count; ++index) {
            RectTransform* child =
                MakeCentred("Child" + std::to_string(index), group.GetSceneObject(), sizeDelta);
            // The preferred size is kept apart from the size delta, so the two can be told apart
            // in the result: a group that controls sizes gives 50 x 30 where one that leaves them
            // alone keeps 10 x 10.
            auto* element = child->GetSceneObject().AddComponent<LayoutElement>();
            element->preferredWidth = preferred.x;
            element->preferredHeight = preferred.y;
            children.push_back(child);
        }
        return children;
    }

    // Index 0 of the bounds is the bottom-left corner and index 1 the top-right, with y growing
    // upwards. Subtracting the child's top from the group's top turns that round, so the offset
    // grows downwards: a child starting 10 below the group's top edge yields 10.
    static Placed PlaceOf(const RectTransform& group, const RectTransform& child) {
        const auto outer = ScreenBounds(group);
        const auto inner = ScreenBounds(child);
        return Placed{inner[0].x - outer[0].x, outer[1].y - inner[1].y, inner[1].x - inner[0].x,
                      inner[1].y - inner[0].y};
    }

    // Pairs children and expected places by index, which is the order of creation and not
    // necessarily the order on the screen, as the reversed row shows.
    void ExpectPlaces(const RectTransform& group, const std::vector<RectTransform*>& children,
                      const std::vector<Placed>& expected) {
        // A length mismatch leaves this helper before the loop can index past the end of expected.
        // The calling test still carries on, because a fatal assertion returns only from the
        // function it stands in.
        ASSERT_EQ(children.size(), expected.size());
        for (std::size_t index = 0; index < children.size(); ++index) {
            SCOPED_TRACE("child " + std::to_string(index));
            const Placed actual = PlaceOf(group, *children[index]);
            EXPECT_NEAR(actual.left, expected[index].left, 1e-3f);
            EXPECT_NEAR(actual.top, expected[index].top, 1e-3f);
            EXPECT_NEAR(actual.width, expected[index].width, 1e-3f);
            EXPECT_NEAR(actual.height, expected[index].height, 1e-3f);
        }
    }

    Canvas* canvas = nullptr;
};

struct GroupCase {
    const char* name;
    Vector2 groupSize;
    int childCount;
    // A negative component means that the child states no preference on that axis.
    Vector2 childPreferred;
    // Takes the common base class, so one table can serve rows and columns alike.
    std::function<void(HorizontalOrVerticalLayoutGroup&)> configure;
    bool vertical;
    std::vector<Placed> expected;
};

// A setting that a case leaves out keeps its default, and the expected numbers rely on that: no
// padding or spacing, upper-left alignment, child sizes controlled by the group, and forced
// expansion on both axes.
TEST_F(LayoutGroupTest, RowsAndColumnsPlaceTheirChildren) {
    const GroupCase cases[] = {
        {"row at preferred sizes",
         {300, 100},
         3,
         {50, 30},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // Each child starts one width and one gap after the last: 10, then 10 + 50 + 5 = 65,
             // then 120. With expansion off, the unused width stays empty at the right.
             g.padding = RectOffset{10, 10, 10, 10};
             g.spacing = 5;
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         false,
         {{10, 10, 50, 30}, {65, 10, 50, 30}, {120, 10, 50, 30}}},
        {"row sharing the surplus",
         {300, 100},
         3,
         {50, 30},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // Expansion is left on, so the children split what padding and gaps leave over: (300
             // - 20 - 10) / 3 = 90 wide. Across the row each one fills 100 - 20 = 80.
             g.padding = RectOffset{10, 10, 10, 10};
             g.spacing = 5;
         },
         false,
         {{10, 10, 90, 80}, {105, 10, 90, 80}, {200, 10, 90, 80}}},
        {"row centred, sizes not controlled",
         {300, 100},
         3,
         {-1, -1},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The children keep their 10 x 10 size delta, so the row is 3 * 10 + 2 * 5 = 40 wide.
             // Centred in the padded 280 it starts at 10 + (280 - 40) / 2 = 130, and its top is 10
             // + (80 - 10) / 2 = 45.
             g.padding = RectOffset{10, 10, 10, 10};
             g.spacing = 5;
             g.childAlignment = TextAnchor::MiddleCenter;
             g.childControlWidth = false;
             g.childControlHeight = false;
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         false,
         {{130, 45, 10, 10}, {145, 45, 10, 10}, {160, 45, 10, 10}}},
        {"row aligned lower right",
         {300, 100},
         2,
         {40, 20},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The row is aligned as one block 80 wide, so it starts at 300 - 80 = 220; the top is
             // 100 - 20 = 80.
             g.childAlignment = TextAnchor::LowerRight;
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         false,
         {{220, 80, 40, 20}, {260, 80, 40, 20}}},
        {"row squeezed below preferred",
         {60, 20},
         2,
         {50, 20},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The two children want 100 but the group has 60. They shrink equally to 30 each
             // instead of overflowing, which is possible because no minimum width is set on them.
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         false,
         {{0, 0, 30, 20}, {30, 0, 30, 20}}},
        {"row reversed",
         {300, 100},
         2,
         {40, 20},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The last child is placed first, so child 0 lands at 40 and child 1 at 0. The block
             // itself still starts at the left edge.
             g.reverseArrangement = true;
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         false,
         {{40, 0, 40, 20}, {0, 0, 40, 20}}},
        {"column filling the width",
         {100, 300},
         2,
         {-1, 40},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The third padding value is the top one, so the tops are 5 and 5 + 40 + 10 = 55.
             // Width expansion stays on, which stretches children without a preferred width to the
             // full 100.
             g.padding = RectOffset{0, 0, 5, 0};
             g.spacing = 10;
             g.childForceExpandHeight = false;
         },
         true,
         {{0, 5, 100, 40}, {0, 55, 100, 40}}},
        {"column centred",
         {100, 300},
         2,
         {50, 40},
         [](HorizontalOrVerticalLayoutGroup& g) {
             // The same centring applies on both axes: (100 - 50) / 2 = 25 across, and (300 - 2 *
             // 40) / 2 = 110 down for the first child.
             g.childAlignment = TextAnchor::MiddleCenter;
             g.childForceExpandWidth = false;
             g.childForceExpandHeight = false;
         },
         true,
         {{25, 110, 50, 40}, {25, 150, 50, 40}}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* groupRect = MakeGroup(c.name, c.groupSize);
        // The two group types are siblings, so the conditional expression has no common pointer
        // type until one branch is cast to the base; the other then converts by itself.
        HorizontalOrVerticalLayoutGroup* group =
            c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                             groupRect->GetSceneObject().AddComponent<VerticalLayoutGroup>())
                       : groupRect->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
        c.configure(*group);
        const std::vector<RectTransform*> children = AddChildren(*groupRect, c.childCount, c.childPreferred);
        Step(1);
        ExpectPlaces(*groupRect, children, c.expected);
        // Groups of all cases share one canvas and one centre, so a finished one is switched off
        // to keep it out of the steps of later cases.
        groupRect->GetSceneObject().SetActive(false);
    }
}

// Covers two ways of leaving a row: a deactivated object and an active one whose element asks to
// be ignored. The last child must close up to 50, directly after the first, with no hole for the
// two between them.
TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
    RectTransform* groupRect = MakeGroup("Row", {300, 100});
    auto* group = groupRect->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> children = AddChildren(*groupRect, 4, {50, 20});
    children[1]->GetSceneObject().SetActive(false);
    children[2]->GetComponent<LayoutElement>()->ignoreLayout = true;
    Step(1);
    ExpectPlaces(*groupRect, {children[0], children[3]}, {{0, 0, 50, 20}, {50, 0, 50, 20}});
}

// The label has no LayoutElement, so the width and height the row gives it have to come from the
// Text component itself.
TEST_F(LayoutGroupTest, ATextChildGetsItsPreferredWidth) {
    RectTransform* groupRect = MakeGroup("Row", {400, 100});
    auto* group = groupRect->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* label = MakeCentred("Label", groupRect->GetSceneObject(), {10, 10});
    auto* text = label->GetSceneObject().AddComponent<Text>();
    text->text = "Campaign";
    text->fontSize = 20;
    Step(1);
    const float preferred = TextGenerator::GetPreferredWidth("Campaign", text->GetGenerationSettings());
    // Guards the comparison below against passing on a trivial measurement, such as zero or the
    // label's starting width of 10.
    ASSERT_GT(preferred, 40.0f);
    EXPECT_NEAR(label->GetRect().width, preferred, 1e-3f);
    EXPECT_NEAR(label->GetRect().height, text->GetPreferredSize(1), 1e-3f);
    // The line height must exceed the font size of 20, which also rules out the starting height of
    // 10.
    EXPECT_GT(label->GetRect().height, 20.0f);
}

// The inner column has no LayoutElement either. Its size is built up from its children and handed
// to the outer row, so 40 x 74 can appear only if the inner needs are known before the outer row
// assigns sizes.
TEST_F(LayoutGroupTest, NestedGroupsReportWhatTheirChildrenNeed) {
    RectTransform* outerRect = MakeGroup("Outer", {400, 200});
    auto* outer = outerRect->GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    outer->childForceExpandWidth = false;
    outer->childForceExpandHeight = false;
    RectTransform* innerRect = MakeCentred("Inner", outerRect->GetSceneObject(), {10, 10});
    auto* inner = innerRect->GetSceneObject().AddComponent<VerticalLayoutGroup>();
    inner->padding = RectOffset{5, 5, 5, 5};
    inner->spacing = 2;
    inner->childForceExpandWidth = false;
    inner->childForceExpandHeight = false;
    AddChildren(*innerRect, 3, {30, 20});
    Step(1);
    // 30 wide plus padding; three 20-high children, two gaps and padding.
    EXPECT_NEAR(innerRect->GetRect().width, 40.0f, 1e-3f);
    EXPECT_NEAR(innerRect->GetRect().height, 74.0f, 1e-3f);
}

struct GridCase {
    const char* name;
    Vector2 groupSize;
    int childCount;
    std::function<void(GridLayoutGroup&)> configure;
    std::vector<Placed> expected;
};

// Cells take the grid's cell size whatever the child started with. Spacing defaults to zero,
// filling to rows first from the upper left, and alignment to the upper left.
TEST_F(LayoutGroupTest, GridsFillCellsFromTheStartCorner) {
    const GridCase cases[] = {
        {"flexible wraps to the width",
         {200, 100},
         5,
         [](GridLayoutGroup& g) {
             // Four cells need 4 * 40 + 3 * 10 = 190 and fit into 200; a fifth would need 240. It
             // wraps to the next row at 30 + 10 = 40.
             g.cellSize = {40, 30};
             g.spacing = {10, 10};
         },
         {{0, 0, 40, 30}, {50, 0, 40, 30}, {100, 0, 40, 30}, {150, 0, 40, 30}, {0, 40, 40, 30}}},
        {"two columns centred",
         {200, 100},
         3,
         [](GridLayoutGroup& g) {
             // The occupied block is 80 x 60, so it starts at (200 - 80) / 2 = 60 and (100 - 60) /
             // 2 = 20. The half-empty second row is not centred on its own.
             g.cellSize = {40, 30};
             g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             g.constraintCount = 2;
             g.childAlignment = TextAnchor::MiddleCenter;
         },
         {{60, 20, 40, 30}, {100, 20, 40, 30}, {60, 50, 40, 30}}},
        {"two rows, padded, upper centre",
         {120, 80},
         3,
         [](GridLayoutGroup& g) {
             // Three children in two rows need two columns, 54 wide, which start at (120 - 54) / 2
             // = 33. The second row is at 8 + 23 + 5 = 36. Filling still runs along the row first,
             // even though the row count is what is fixed.
             g.cellSize = {27, 23};
             g.spacing = {0, 5};
             g.padding = RectOffset{0, 0, 8, 0};
             g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
             g.constraintCount = 2;
             g.childAlignment = TextAnchor::UpperCenter;
         },
         {{33, 8, 27, 23}, {60, 8, 27, 23}, {33, 36, 27, 23}}},
        {"from the lower right, columns first",
         {200, 100},
         3,
         [](GridLayoutGroup& g) {
             // The start corner belongs to the occupied 80 x 60 block, not to the group. That
             // block stays at the upper left, so child 0 is at (40, 30), child 1 goes above it and
             // child 2 begins the column to the left.
             g.cellSize = {40, 30};
             g.startCorner = GridLayoutGroup::Corner::LowerRight;
             g.startAxis = GridLayoutGroup::Axis::Vertical;
             g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
             g.constraintCount = 2;
         },
         {{40, 30, 40, 30}, {40, 0, 40, 30}, {0, 30, 40, 30}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* groupRect = MakeGroup(c.name, c.groupSize);
        auto* grid = groupRect->GetSceneObject().AddComponent<GridLayoutGroup>();
        c.configure(*grid);
        std::vector<RectTransform*> children;
        for (int index = 0; index < c.childCount; ++index) {
            // The 5 x 5 start differs from every cell size in the table, so a child the grid
            // failed to resize would be noticed.
            children.push_back(
                MakeCentred("Cell" + std::to_string(index), groupRect->GetSceneObject(), {5, 5}));
        }
        Step(1);
        ExpectPlaces(*groupRect, children, c.expected);
        groupRect->GetSceneObject().SetActive(false);
    }
}

} // namespace
} // namespace veltra::test
