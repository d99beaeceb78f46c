/*
 * Checks that two renderers sharing one material end up with separate colours once each carries a
 * tint, while the shared material keeps its own colour.
 */
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/MeshTint.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using MeshTintTest = veltra::test::SceneFixture;

TEST_F(MeshTintTest, PartsSharingAMaterialGetTheirOwnColours) {
    auto* shared = engine::Resources::Load<engine::Material>("materials/Marble.json");
    ASSERT_NE(shared, nullptr);
    const engine::Color original = shared->GetColor();
    const engine::Color colours[] = {{0.9f, 0.5f, 0.1f, 1.0f}, {0.2f, 0.2f, 0.25f, 1.0f}};
    engine::MeshRenderer* renderers[2] = {};
    for (int index = 0; index < 2; ++index) {
        engine::SceneObject* part = CreateObject("Part");
        // The part stays inactive while it is put together, so that its material and colour are
        // set before the components come to life.
        part->SetActive(false);
        part->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
        renderers[index] = part->AddComponent<engine::MeshRenderer>();
        renderers[index]->SetSharedMaterial(shared);
        part->AddComponent<MeshTint>()->color = colours[index];
        part->SetActive(true);
    }
    // No frame runs between activation and these checks, so the tint has to be applied as the part
    // becomes active.
    EXPECT_EQ(renderers[0]->GetMaterial()->GetColor(), colours[0]);
    EXPECT_EQ(renderers[1]->GetMaterial()->GetColor(), colours[1]);
    EXPECT_EQ(shared->GetColor(), original) << "the shared material is left alone";
}

} // namespace
