/*
 * Pins the input, layer and tag name constants to exact strings in an exact order, so a rename, a
 * reorder or an insertion in a list fails here. The layer names are also checked against the
 * engine's layer table, and the player mask is checked bit by bit.
 */
#include "engine/core/Layers.h"
#include "framework/core/INC.h"
#include "framework/core/LNC.h"
#include "framework/core/TNC.h"
#include "framework/core/VeltraExtension.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;

TEST(NameConstantsTest, InputListsHoldTheActionNamesInSetUpOrder) {
    EXPECT_THAT(INC::Axes, ElementsAre("Character Vertical", "Character Horizontal", "Camera Vertical",
                                       "Camera Horizontal", "Mouse ScrollWheel"));
    EXPECT_THAT(INC::Buttons,
                ElementsAre("Crouch", "Sprint", "Fire", "Reload", "Zoom", "Grab", "Change Fire Mode",
                            "Light Walk", "Jump", "Drop", "Left Tilt", "Right Tilt"));
    EXPECT_EQ(INC::Attack, "Fire");
}

TEST(NameConstantsTest, LayerListsMatchTheLayerTable) {
    EXPECT_THAT(LNC::AllLayers,
                ElementsAre("Player", "Weapon", "AI", "AI Friendly", "AI Enemy", "Remote Body"));
    EXPECT_THAT(LNC::LayersWithIndex(), ElementsAre("Player: 21", "Weapon: 22", "AI: 23", "AI Friendly: 24",
                                                    "AI Enemy: 25", "Remote Body: 26"));
    // The layers take consecutive indices from 21, so the list position gives the index: "AI" is
    // at position 2 and must resolve to 21 + 2 = 23.
    for (int index = 0; index < static_cast<int>(LNC::AllLayers.size()); ++index) {
        SCOPED_TRACE(LNC::AllLayers[index]);
        EXPECT_EQ(engine::Layers::NameToLayer(LNC::AllLayers[index]), 21 + index);
    }
}

TEST(NameConstantsTest, IgnorePlayerExcludesExactlyThePlayerLayer) {
    const engine::LayerMask mask = LNC::IgnorePlayer();
    // The count catches a mask that drops further layers, which the two single-bit checks below
    // would not notice.
    EXPECT_EQ(std::popcount(mask), 31);
    EXPECT_FALSE(VeltraExtension::HasLayer(mask, 21));
    EXPECT_TRUE(VeltraExtension::HasLayer(mask, 22));
}

TEST(NameConstantsTest, TagListHoldsEveryTag) {
    EXPECT_THAT(TNC::AllTags, ElementsAre("Player", "Weapon", "FPCamera", "FPWeaponLayer", "AI", "Terrain"));
}

} // namespace
} // namespace VeltraFPSRuntime::test
