/*
 * Checks how a hit on a body part reaches the character that owns it: the part's armour is used up
 * first, then the remainder plus a bonus goes to the character's health. The fixture assembles the
 * soldier while inactive, and each test activates it once its parts are in place, because that is
 * when areas are tied to their character. Tests then hit an area and compare its armour, the
 * character's health and the recorded events. An area keeps no life of its own and answers from
 * the character it is bound to.
 */
#include "framework/health/HealthHitArea.h"

#include "engine/core/Transform.h"
#include "framework/health/CharacterHealth.h"
#include "tests/framework/health/HealthRecorder.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A character "Soldier" with a hit area on its head; the areas are bound when the character is created.
class HealthHitAreaTest : public veltra::test::SceneFixture {
protected:
    // The soldier stays inactive on purpose, so a test can still add parts before SetActive(true)
    // triggers the binding. An area added after that moment would not be covered by it.
    void SetUp() override {
        SceneFixture::SetUp();
        soldier = CreateObject("Soldier");
        soldier->SetActive(false);
        head = AddPart("Head", soldier->GetTransform());
        health = soldier->AddComponent<CharacterHealth>();
        health->UseRegeneration(false);
    }

    // The part is parented before it gets its area, so the component is added with the part
    // already under its character.
    HealthHitArea* AddPart(const std::string& name, engine::Transform& parent) {
        engine::SceneObject* part = CreateObject(name);
        part->GetTransform().SetParent(&parent);
        return part->AddComponent<HealthHitArea>();
    }

    engine::SceneObject* soldier = nullptr;
    HealthHitArea* head = nullptr;
    CharacterHealth* health = nullptr;
};

TEST_F(HealthHitAreaTest, ArmourAbsorbsUntilUsedUpThenTheBonusIsAddedToEveryHit) {
    soldier->SetActive(true);
    head->SetProtection(25);
    head->SetMultiplier(10);
    HealthRecorder recorder(*health);

    struct Step {
        int hit;
        int protectionAfter;
        int healthAfter;
        const char* reported;
    };

    // Armour starts at 25. A hit of 10 leaves 15 and still reports damage 0. The hit of -20 counts
    // as 20, uses up the 15 and passes on 5, without the bonus. Only the last hit meets no armour,
    // so it arrives as 20 + 10 = 30.
    const Step steps[] = {
        {10, 15, 100, "damage 0"},
        {-20, 0, 95, "damage 5"},
        {20, 0, 65, "damage 30"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.hit);
        recorder.events.clear();
        head->TakeDamage(step.hit);
        EXPECT_EQ(head->GetProtection(), step.protectionAfter);
        EXPECT_EQ(health->GetHealth(), step.healthAfter);
        EXPECT_EQ(head->GetHealth(), step.healthAfter);
        EXPECT_THAT(recorder.events, ElementsAre(step.reported));
    }
}

TEST_F(HealthHitAreaTest, AnAreaAnswersLifeFromItsCharacterSoASenderSeesTheKill) {
    soldier->SetActive(true);
    head->SetProtection(0);
    head->SetMultiplier(50);
    EXPECT_TRUE(head->IsAlive());
    // 60 plus the bonus of 50 makes 110, enough to kill; without the bonus the character would
    // keep 40.
    head->TakeDamage(60);
    EXPECT_FALSE(head->IsAlive());
    EXPECT_EQ(head->GetHealth(), 0);
}

TEST_F(HealthHitAreaTest, ANegativeArmourOrAMissingCharacterPassesNothingOn) {
    soldier->SetActive(true);
    // Negative armour differs from zero: zero lets the hit through with its bonus, while -1 blocks
    // it entirely and is not used up.
    head->SetProtection(-1);
    HealthRecorder recorder(*health);
    head->TakeDamage(80);
    EXPECT_EQ(health->GetHealth(), 100);
    EXPECT_THAT(recorder.events, IsEmpty());
    EXPECT_EQ(head->GetProtection(), -1);

    // With no character bound, the hit does not even wear down the armour, which stays at its
    // initial 25, and the area reads as dead with 0 health.
    HealthHitArea* loose = CreateObject("Crate Lid")->AddComponent<HealthHitArea>();
    loose->TakeDamage(80);
    EXPECT_EQ(loose->GetRootHealthComponent(), nullptr);
    EXPECT_EQ(loose->GetHealth(), 0);
    EXPECT_FALSE(loose->IsAlive());
    EXPECT_EQ(loose->GetProtection(), 25);
}

TEST_F(HealthHitAreaTest, CreationBindsTheAreasOfTheCharacterAndItsActiveDescendantsOnly) {
    HealthHitArea* onRoot = soldier->AddComponent<HealthHitArea>();
    // The spine carries no area itself, so the arm is found only if the search goes deeper than
    // direct children.
    engine::SceneObject* spine = CreateObject("Spine");
    spine->GetTransform().SetParent(&soldier->GetTransform());
    HealthHitArea* arm = AddPart("Arm", spine->GetTransform());
    HealthHitArea* holstered = AddPart("Holster", soldier->GetTransform());
    // Only this part is switched off, so it remains inactive when the soldier is activated and the
    // search passes it over.
    holstered->GetSceneObject().SetActive(false);
    HealthHitArea* elsewhere = CreateObject("Other")->AddComponent<HealthHitArea>();

    soldier->SetActive(true);
    EXPECT_EQ(head->GetRootHealthComponent(), health);
    EXPECT_EQ(arm->GetRootHealthComponent(), health);
    EXPECT_EQ(onRoot->GetRootHealthComponent(), health);
    EXPECT_EQ(holstered->GetRootHealthComponent(), nullptr);
    EXPECT_EQ(elsewhere->GetRootHealthComponent(), nullptr);

    // An area on the character's own object forwards to the character, not to itself.
    onRoot->SetProtection(0);
    // The bonus is left at its default, and the loss of exactly 30 shows that it adds nothing.
    onRoot->TakeDamage(30);
    EXPECT_EQ(health->GetHealth(), 70);
}

TEST_F(HealthHitAreaTest, AnAreaRefusesItselfAsItsRoot) {
    soldier->SetActive(true);
    // An area that accepted itself as root would forward its hits to itself without end. The
    // refusal also leaves the earlier binding in place, so the next hit still reaches the soldier.
    head->Initialize(head);
    EXPECT_EQ(head->GetRootHealthComponent(), health);
    head->SetProtection(0);
    head->TakeDamage(10);
    EXPECT_EQ(health->GetHealth(), 90);
}

} // namespace
} // namespace VeltraFPSRuntime::test
