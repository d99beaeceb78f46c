/*
 * Exercises free helpers for layer masks, generated identifiers, and scene transforms. The mask
 * and identifier cases need no scene and run from tables of inputs and results. The hierarchy,
 * freeze and look-at cases use the scene fixture, because they change real objects. The look-at
 * case also needs a frame to have run, since the turn is scaled by delta time.
 */
#include "framework/core/VeltraExtension.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

TEST(VeltraExtensionTest, ExcludeLayerClearsOneBitModulo32) {
    struct Case {
        const char* name;
        engine::LayerMask mask;
        int layer;
        engine::LayerMask expected;
    };

    // The layer number wraps at 32 before it becomes a bit: 33 gives bit 1, so 0xffffffff loses 2
    // and becomes 0xfffffffd, and -1 gives bit 31. Clearing a bit that is already clear changes
    // nothing.
    const Case cases[] = {
        {"layer 33 clears bit 1", 0xffffffffu, 33, 0xfffffffdu},
        {"layer 0", 0xffffffffu, 0, 0xfffffffeu},
        {"layer 31", 0xffffffffu, 31, 0x7fffffffu},
        {"layer -1 is 31", 0xffffffffu, -1, 0x7fffffffu},
        {"bit already clear", 0b101u, 1, 0b101u},
        {"only that bit", 0b101u, 2, 0b001u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VeltraExtension::ExcludeLayer(c.mask, c.layer), c.expected);
        // HasLayer has to wrap the number in the same way, or layers 33 and -1 would test a
        // different bit from the one cleared.
        EXPECT_FALSE(VeltraExtension::HasLayer(VeltraExtension::ExcludeLayer(c.mask, c.layer), c.layer));
    }
    EXPECT_TRUE(VeltraExtension::HasLayer(0b10u, 33));
}

TEST(VeltraExtensionTest, GenerateIdCutsGuidTextsBeforeRemovingTheirHyphens) {
    struct Case {
        const char* name;
        int length;
        std::size_t expected;
    };

    // A GUID text has 36 characters, with hyphens after 8, 12, 16 and 20 hex digits. Cutting comes
    // first, so 32 characters hold four hyphens and leave 28 digits, and 9 characters leave 8. A
    // length of 37 takes one whole GUID and one digit of the next, 32 + 1 = 33. Zero and negative
    // lengths give an empty text.
    const Case cases[] = {
        {"item identifiers", 32, 28},
        {"pool identifiers", 7, 7},
        {"one whole guid", 36, 32},
        {"into a second guid", 37, 33},
        {"up to the first hyphen", 9, 8},
        {"nothing", 0, 0},
        {"negative", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = VeltraExtension::GenerateID(c.length);
        EXPECT_EQ(id.size(), c.expected);
        // The cast is needed because isdigit is undefined for negative char values. An empty
        // identifier passes, as all_of is true for an empty range.
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) {
            return std::isdigit(static_cast<unsigned char>(ch)) || (ch >= 'a' && ch <= 'f');
        })) << id;
    }
    EXPECT_NE(VeltraExtension::GenerateID(32), VeltraExtension::GenerateID(32));
}

class VeltraExtensionSceneTest : public veltra::test::SceneFixture {};

TEST_F(VeltraExtensionSceneTest, PathsAndLayersFollowTheHierarchy) {
    engine::SceneObject* root = CreateObject("Root");
    engine::SceneObject* child = CreateObject("Child");
    engine::SceneObject* leaf = CreateObject("Leaf");
    child->GetTransform().SetParent(&root->GetTransform());
    leaf->GetTransform().SetParent(&child->GetTransform());
    leaf->SetActive(false);
    EXPECT_EQ(VeltraExtension::GetPath(leaf->GetTransform()), "Root/Child/Leaf");
    EXPECT_EQ(VeltraExtension::GetPath(root->GetTransform()), "Root");

    VeltraExtension::SetLayerRecursively(*child, 22);
    EXPECT_EQ(root->GetLayer(), 0);
    EXPECT_EQ(child->GetLayer(), 22);
    EXPECT_EQ(leaf->GetLayer(), 22) << "inactive descendants too";

    // The list form skips the null entry and touches only the objects named: child keeps 22
    // although its parent changes to 23.
    const std::vector<engine::SceneObject*> listed{root, nullptr, leaf};
    VeltraExtension::SetLayer(listed, 23);
    EXPECT_EQ(root->GetLayer(), 23);
    EXPECT_EQ(child->GetLayer(), 22);
    EXPECT_EQ(leaf->GetLayer(), 23);
}

TEST_F(VeltraExtensionSceneTest, FreezeSetsOneLocalComponent) {
    engine::Transform& transform = CreateObject("Frozen")->GetTransform();
    // The three components differ, so a write to the wrong axis, or to more than one, shows up in
    // the result.
    transform.SetLocalPosition({1, 2, 3});
    transform.SetLocalEulerAngles({10, 20, 30});
    VeltraExtension::FreezePosition(transform, VeltraExtension::Axis::Y, 7.0f);
    VeltraExtension::FreezeRotation(transform, VeltraExtension::Axis::Z, 0.0f);
    EXPECT_EQ(transform.GetLocalPosition(), engine::Vector3(1, 7, 3));
    const engine::Vector3 euler = transform.GetLocalEulerAngles();
    EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 20.0f, 1e-3f);
    // An angle of zero may read back just below 360, so the check takes the shorter way round:
    // 359.9999 counts as 0.0001.
    EXPECT_NEAR(std::min(euler.z, 360.0f - euler.z), 0.0f, 1e-3f);
}

TEST_F(VeltraExtensionSceneTest, LookAtTurnsTowardsTheTargetByDeltaTimeTimesSmooth) {
    engine::Transform& looker = CreateObject("Looker")->GetTransform();
    engine::Transform& target = CreateObject("Target")->GetTransform();
    target.SetPosition({10, 0, 0});
    Step();

    // One frame of 1/60 s at smooth 30 is half of the way.
    VeltraExtension::LookAt(looker, target, 30.0f);
    // The target is 90 degrees to the side, and 30 / 60 = 0.5 of that turn is 45 degrees.
    EXPECT_NEAR(engine::Angle(looker.GetRotation(), engine::IdentityRotation()), 45.0f, 0.01f);
    // At smooth 60 or more the step is whole.
    VeltraExtension::LookAt(looker, target, 120.0f);
    // The factor 120 / 60 = 2 is held at 1, so the remaining 45 degrees are covered exactly,
    // without turning past the target.
    EXPECT_NEAR(glm::distance(looker.Forward(), engine::Vectors::Right), 0.0f, 1e-4f);
}

} // namespace
} // namespace VeltraFPSRuntime::test
