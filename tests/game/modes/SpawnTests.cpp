/*
 * Checks the two ways soldiers are put into a scene: a keeper that fills a list of slots and
 * refills them after deaths, and a spawner that places a single copy. The keeper sits under an
 * inactive holder, so a test can still change its templates before switching the holder on.
 * Filling is checked straight after that switch, refilling by stepping frames until the body
 * disappears.
 */
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "framework/health/AIHealth.h"
#include "game/modes/Spawner.h"
#include "game/modes/spawn.h"
#include "tests/game/modes/ModeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using VeltraFPSRuntime::AI::AIHealth;

/// The team-deathmatch slots: two enemy slots and one ally slot, made inactive and switched on as the
/// match's level object switches the scene's slots on.
class SpawnTest : public modes::test::ModeFixture {
protected:
    void SetUp() override {
        ModeFixture::SetUp();
        holder = Hidden("Match");
        auto* keeper = CreateObject("Spawn");
        // Parenting to the inactive holder comes before AddComponent, so the keeper does not wake
        // until a test activates the holder and the fields below are set in time.
        keeper->GetTransform().SetParent(&holder->GetTransform());
        slots = keeper->AddComponent<spawn>();
        slots->enemyPref = Template("prefabs/soldiers/TDMEnemy.json");
        slots->borpref = Template("prefabs/soldiers/TDMAlly.json");
        slots->enemies = {Marker("Enemy 0", {-5.0f, 0.0f, 10.0f}), Marker("Enemy 1", {5.0f, 0.0f, 10.0f})};
        slots->bot = {Marker("Ally 0", {0.0f, 0.0f, -10.0f})};
        // Designer-sized one short: the list grows to the slots.
        slots->instantiatedenemys.resize(1);
    }

    static engine::Vector3 PositionOf(const engine::Ref<engine::SceneObject>& object) {
        return object->GetTransform().GetPosition();
    }

    // Both pointers are set in SetUp and refer to objects of the scene; the fixture does not
    // delete them.
    engine::SceneObject* holder = nullptr;
    spawn* slots = nullptr;
};

TEST_F(SpawnTest, EverySlotGetsACopyAtItsPositionAsSoonAsTheKeeperIsCreated) {
    // No frame is stepped after this, so the copies have to exist by the time the activation
    // returns.
    holder->SetActive(true);
    EXPECT_EQ(spawn::instance.Get(), slots);
    // The list started with one entry and must now have two. The size is asserted because the loop
    // below indexes it.
    ASSERT_EQ(slots->instantiatedenemys.size(), 2u);
    ASSERT_EQ(slots->instantiatedbot.size(), 1u);
    for (std::size_t slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(slots->instantiatedenemys[slot]);
        EXPECT_EQ(slots->instantiatedenemys[slot]->GetName(), "TDMEnemy(Clone)");
        EXPECT_LT(
            glm::distance(PositionOf(slots->instantiatedenemys[slot]), PositionOf(slots->enemies[slot])),
            1e-4f);
    }
    ASSERT_TRUE(slots->instantiatedbot[0]);
    EXPECT_EQ(slots->instantiatedbot[0]->GetName(), "TDMAlly(Clone)");
    EXPECT_LT(glm::distance(PositionOf(slots->instantiatedbot[0]), PositionOf(slots->bot[0])), 1e-4f);
}

TEST_F(SpawnTest, ADeadSoldiersSlotIsRefilledOnTheFrameAfterItsBodyIsRemoved) {
    holder->SetActive(true);
    Step(60);
    // These are Refs, not raw pointers, because a Ref tests false once its object is destroyed;
    // the loop below ends on that.
    const engine::Ref<engine::SceneObject> first = slots->instantiatedenemys[0];
    const engine::Ref<engine::SceneObject> untouched = slots->instantiatedenemys[1];
    const engine::Ref<engine::SceneObject> ally = slots->instantiatedbot[0];
    first->GetComponent<AIHealth>()->TakeDamage(100);
    int frames = 0;
    // The cap of 400 frames, about 6.7 s, turns a body that never goes away into a failure instead
    // of an endless loop.
    while (first && frames < 400) {
        Step(1);
        ++frames;
        // The step may just have removed the body, so the Ref is tested again before the slot is
        // compared with it.
        if (first) {
            EXPECT_EQ(slots->instantiatedenemys[0].Get(), first.Get())
                << "no refill while the body lies there";
        }
    }
    ASSERT_FALSE(first) << "the Des binding removes the body";
    // The tolerance of 0.05 s is three frames at 60 per second, so removal may take roughly 177 to
    // 183 frames.
    EXPECT_NEAR(frames / 60.0f, 3.0f, 0.05f);
    EXPECT_FALSE(slots->instantiatedenemys[0]) << "the removal happens after the keeper's frame";
    Step(1);
    ASSERT_TRUE(slots->instantiatedenemys[0]);
    EXPECT_LT(glm::distance(PositionOf(slots->instantiatedenemys[0]), PositionOf(slots->enemies[0])), 1e-4f);
    // Only the emptied slot may change: the other enemy and the ally must still be the same
    // objects, not new copies.
    EXPECT_EQ(slots->instantiatedenemys[1].Get(), untouched.Get());
    EXPECT_EQ(slots->instantiatedbot[0].Get(), ally.Get());
}

TEST_F(SpawnTest, AMissingTemplateLeavesItsSlotsEmptyAndIsReportedOnce) {
    // Cleared while the holder is still inactive, so the keeper never sees an ally template.
    slots->borpref = nullptr;
    holder->SetActive(true);
    Step(10);
    EXPECT_FALSE(slots->instantiatedbot[0]);
    EXPECT_TRUE(slots->instantiatedenemys[0]);
    int reports = 0;
    // Lines are counted one by one, since Logged only tells whether there is a match; ten frames
    // with the slot still empty must not add a second report.
    for (const engine::LogLine& line : engine::Log::Captured()) {
        reports += line.text.find("no ally template") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

class SpawnerTest : public modes::test::ModeFixture {};

TEST_F(SpawnerTest, OnItsFirstFrameItPlacesOneCopyAtItsOwnPosition) {
    engine::SceneObject* place = Marker("Sentry", {3.0f, 0.0f, -6.0f});
    auto* spawner = place->AddComponent<Spawner>();
    // Assigning the template after AddComponent is early enough, because the copy is made on the
    // first frame and not when the component is added.
    spawner->spawn = Template("prefabs/soldiers/TDMEnemy.json");
    EXPECT_FALSE(spawner->enemy);
    Step(1);
    ASSERT_TRUE(spawner->enemy);
    EXPECT_NE(spawner->enemy.Get(), place);
    EXPECT_LT(glm::distance(spawner->enemy->GetTransform().GetPosition(), engine::Vector3(3.0f, 0.0f, -6.0f)),
              1e-4f);
    Step(10);
    // Ten further frames show that the spawner does not place another copy on later updates.
    EXPECT_EQ(Soldiers("TDMEnemy(Clone)").size(), 1u) << "one copy only";
}

TEST_F(SpawnerTest, WithoutATemplateItLogsAndMakesNothing) {
    auto* spawner = Marker("Sentry", {0.0f, 0.0f, 0.0f})->AddComponent<Spawner>();
    Step(1);
    EXPECT_FALSE(spawner->enemy);
    EXPECT_TRUE(Logged("no template", "error"));
}

} // namespace
