/*
 * Pins down the life cycle of a plain health: damage, clamping to limits, death, and waking at
 * once or after a delay. Tests change the value through TakeDamage or SetHealth and compare the
 * recorded event order, since other components rely on it. A killing hit reports the death first
 * and the damage second. A delayed wake-up makes the health count as alive immediately, then runs
 * a countdown over the following frames, so those tests must step the scene. Designer event lists
 * and code subscribers are both covered, the lists running first.
 */
#include "framework/health/ObjectHealth.h"

#include "engine/data/EventList.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/framework/health/HealthRecorder.h"
#include "tests/support/SceneFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectHealthTest : public veltra::test::SceneFixture {
protected:
    // Each call makes a new object, so the rounds of a table test start again from 100 health with
    // no subscribers left over.
    ObjectHealth* MakeHealth(const std::string& name = "Crate") {
        return CreateObject(name)->AddComponent<ObjectHealth>();
    }
};

TEST_F(ObjectHealthTest, DamageIsTheAbsoluteAmountAndDeathIsReportedBeforeTheKillingHit) {
    struct Case {
        const char* name;
        int minHealth;
        int damage;
        int health;
        std::vector<std::string> events;
    };

    // The event carries the size of the hit, not the health lost: 150 is reported although only
    // 100 could be taken. A floor of 10 keeps the health above 0, so no death follows. The
    // smallest int has no positive counterpart in an int, so its size is capped at the largest
    // int.
    const Case cases[] = {
        {"negative damage hurts as positive", 0, -30, 70, {"damage 30"}},
        {"a hit to exactly 0 kills", 0, 100, 0, {"dead", "damage 100"}},
        {"overkill stops at the minimum", 0, 150, 0, {"dead", "damage 150"}},
        {"a minimum above 0 never dies", 10, 500, 10, {"damage 500"}},
        {"the smallest int neither overflows nor heals",
         0,
         std::numeric_limits<int>::min(),
         0,
         {"dead", fmt::format("damage {}", std::numeric_limits<int>::max())}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ObjectHealth* health = MakeHealth();
        health->SetMinHealth(test.minHealth);
        HealthRecorder recorder(*health);
        health->TakeDamage(test.damage);
        EXPECT_EQ(health->GetHealth(), test.health);
        EXPECT_EQ(health->IsAlive(), test.health > 0);
        EXPECT_EQ(recorder.events, test.events);
    }
}

TEST_F(ObjectHealthTest, FurtherHitsOnTheDeadRunNoSecondDeath) {
    ObjectHealth* health = MakeHealth();
    HealthRecorder recorder(*health);
    health->TakeDamage(150);
    health->TakeDamage(20);
    // Clamped to 0, which the health already is, so it adds no entry. The zero hit after it is
    // still reported as damage.
    health->SetHealth(-5);
    health->TakeDamage(0);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "damage 150", "damage 20", "damage 0"));
}

TEST_F(ObjectHealthTest, SetHealthClampsToTheLimits) {
    struct Case {
        const char* name;
        int minHealth;
        int maxHealth;
        int value;
        int stored;
    };

    const Case cases[] = {
        {"above the maximum", 0, 100, 500, 100},
        {"below the minimum", 0, 100, -5, 0},
        {"inside", 0, 100, 60, 60},
        {"on the minimum", 20, 100, 20, 20},
        {"below a raised minimum", 20, 100, 5, 20},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ObjectHealth* health = MakeHealth();
        // The limits go in before the value because changing them later would not clamp it again.
        health->SetMinHealth(test.minHealth);
        health->SetMaxHealth(test.maxHealth);
        health->SetHealth(test.value);
        EXPECT_EQ(health->GetHealth(), test.stored);
    }
}

TEST_F(ObjectHealthTest, LimitSettersStoreWithoutClampingTheCurrentHealth) {
    ObjectHealth* health = MakeHealth();
    // The minimum cannot end up below 0.
    health->SetMinHealth(-10);
    EXPECT_EQ(health->GetMinHealth(), 0);
    health->SetMaxHealth(50);
    EXPECT_EQ(health->GetMaxHealth(), 50);
    EXPECT_EQ(health->GetHealth(), 100);
    // Writing the health back to itself is what applies the new maximum, taking it from 100 to 50.
    health->SetHealth(health->GetHealth());
    EXPECT_EQ(health->GetHealth(), 50);
}

TEST_F(ObjectHealthTest, StartingAtZeroCountsAsAliveUntilTheFirstChange) {
    ObjectHealth* health = MakeHealth();
    // Loading stores the 0 without running the death logic, so nothing is reported until a change
    // goes through the health. Even a hit of 0 is enough to do that.
    ASSERT_THAT(ReadJson(*health, R"({"health": 0})"), IsEmpty());
    HealthRecorder recorder(*health);
    EXPECT_FALSE(health->IsAlive());
    EXPECT_THAT(recorder.events, IsEmpty());
    health->TakeDamage(0);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "damage 0"));
}

TEST_F(ObjectHealthTest, HealingTheDeadWakesItOnceAtOnceWithoutADelay) {
    ObjectHealth* health = MakeHealth();
    HealthRecorder recorder(*health);
    health->TakeDamage(100);
    // Only crossing between dead and alive is reported. The step from 60 to 80 adds nothing, while
    // SetHealth(0) reports a death without a damage entry.
    health->SetHealth(60);
    EXPECT_TRUE(health->IsAlive());
    health->SetHealth(80);
    health->SetHealth(0);
    health->SetHealth(10);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "damage 100", "wake up", "dead", "wake up"));
    EXPECT_THAT(recorder.timers, IsEmpty());
}

TEST_F(ObjectHealthTest, ADelayedWakeUpCountsDownEveryFrameFromTheFullDelay) {
    ObjectHealth* health = MakeHealth();
    health->SetWakeUpDelay(2.0f);
    std::vector<double> designerTimers;
    int designerBefore = 0;
    int designerWakeUps = 0;
    // The designer's timer list gets the remaining time as a generic value. It is collected
    // separately to check that both kinds of listener are called equally often.
    health->GetOnWakeUpTimerEvent1().AddListener([&designerTimers](const engine::Value& remaining) {
        designerTimers.push_back(remaining.AsNumber());
    });
    health->GetOnBeforeWakeUpEvent().AddListener(
        [&designerBefore](const engine::Value&) { ++designerBefore; });
    health->GetOnWakeUpEvent().AddListener([&designerWakeUps](const engine::Value&) { ++designerWakeUps; });
    HealthRecorder recorder(*health);
    health->TakeDamage(100);
    recorder.events.clear();
    Step(); // a frame has passed, so the countdown has a frame time to subtract

    // Healing sets the value at once and starts the wait. The announcement and the first timer
    // call, with the full 2 seconds, happen inside this call before a frame passes.
    health->SetHealth(60);
    EXPECT_TRUE(health->IsAlive()) << "alive while the wake-up is pending";
    EXPECT_THAT(recorder.events, ElementsAre("before wake up"));
    ASSERT_EQ(recorder.timers.size(), 1u);
    EXPECT_FLOAT_EQ(recorder.timers.front(), 2.0f);

    // 1.9 s stays just short of the delay, and the further 0.2 s crosses it at 2.1 s.
    RunSeconds(1.9f);
    EXPECT_EQ(recorder.Count("wake up"), 0);
    RunSeconds(0.2f);
    EXPECT_THAT(recorder.events, ElementsAre("before wake up", "wake up"));
    EXPECT_EQ(designerBefore, 1);
    EXPECT_EQ(designerWakeUps, 1);
    // One timer call per frame of the two seconds, each smaller than the last.
    EXPECT_NEAR(static_cast<double>(recorder.timers.size()), 2.0 / frameDelta, 1.5);
    // Starts at 1 because each entry is compared with the one before it.
    for (std::size_t index = 1; index < recorder.timers.size(); ++index) {
        EXPECT_LT(recorder.timers[index], recorder.timers[index - 1]);
    }
    // The frame that uses up the delay reports the wake-up and not a timer value of zero or below.
    EXPECT_GT(recorder.timers.back(), 0.0f);
    ASSERT_EQ(designerTimers.size(), recorder.timers.size());
    EXPECT_DOUBLE_EQ(designerTimers.front(), 2.0);

    RunSeconds(1.0f);
    EXPECT_EQ(recorder.Count("wake up"), 1);
}

TEST_F(ObjectHealthTest, ADeathDuringTheWakeUpDelayCancelsTheWakeUp) {
    ObjectHealth* health = MakeHealth();
    health->SetWakeUpDelay(2.0f);
    HealthRecorder recorder(*health);
    health->TakeDamage(100);
    health->SetHealth(60);
    RunSeconds(1.0f);
    // Kills halfway through the delay, taking exactly the 60 just healed. The next 3 seconds go
    // far beyond the remaining one, so a countdown left running would show up.
    health->TakeDamage(60);
    RunSeconds(3.0f);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "damage 100", "before wake up", "dead", "damage 60"));

    // A new heal has to start a countdown of its own after the cancelled one. The total of one
    // wake-up shows that the first never completed.
    health->SetHealth(30);
    RunSeconds(2.1f);
    EXPECT_EQ(recorder.Count("wake up"), 1);
}

TEST_F(ObjectHealthTest, HealingAnInactiveObjectStillWakesIt) {
    ObjectHealth* health = MakeHealth();
    health->SetWakeUpDelay(2.0f);
    HealthRecorder recorder(*health);
    health->TakeDamage(100);
    health->GetSceneObject().SetActive(false);
    // An inactive object gets no frames to count down in, so the delay is skipped: the wake-up
    // comes at once, with neither an announcement nor a wait.
    health->SetHealth(50);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "damage 100", "wake up"));
}

TEST_F(ObjectHealthTest, TheDesignerListsRunFirstThenSubscribersInTheirOrder) {
    ObjectHealth* health = MakeHealth();
    ObjectHealth* mirror = MakeHealth("Mirror");
    // The damage list calls another health's TakeDamage with the event's argument, as scene data binds it.
    const std::string binding = fmt::format(
        R"({{"onTakeDamageEvent": [{{"target": {}, "operation": "TakeDamage", "passArgument": true}}]}})",
        mirror->GetInstanceId().value);
    ASSERT_THAT(ReadJson(*health, binding), IsEmpty());
    std::vector<std::string> order;
    health->GetOnDeathEvent().AddListener(
        [&order](const engine::Value&) { order.push_back("designer death"); });
    health->OnDeadCallback().Add([&order] { order.push_back("first death subscriber"); });
    health->OnDeadCallback().Add([&order] { order.push_back("second death subscriber"); });
    // Reads the mirror's health inside the callback. Finding it at 0 already proves that the
    // designer list ran before this subscriber.
    health->OnTakeDamageCallback().Add([&order, mirror](int amount) {
        order.push_back(fmt::format("damage {}, mirror at {}", amount, mirror->GetHealth()));
    });

    // The list passes on the positive 130, not the raw -130, and that is enough to kill the mirror
    // too.
    health->TakeDamage(-130);
    EXPECT_THAT(order, ElementsAre("designer death", "first death subscriber", "second death subscriber",
                                   "damage 130, mirror at 0"));
    EXPECT_FALSE(mirror->IsAlive());
}

TEST_F(ObjectHealthTest, AnUnsubscribedCallbackIsNotCalled) {
    ObjectHealth* health = MakeHealth();
    int calls = 0;
    // Add returns the id that Remove needs, so a subscriber must keep it to be able to leave
    // again.
    const CallbackId id = health->OnDeadCallback().Add([&calls] { ++calls; });
    EXPECT_TRUE(health->OnDeadCallback().Remove(id));
    health->TakeDamage(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(ObjectHealthTest, ASubscriberThatHealsOnDeathGetsTheWakeUpReported) {
    ObjectHealth* health = MakeHealth();
    // The recorder has to subscribe before the healing callback. In the other order the nested
    // heal would record its wake-up ahead of the death that caused it.
    HealthRecorder recorder(*health);
    health->OnDeadCallback().Add([health] { health->SetHealth(100); });
    health->TakeDamage(100);
    EXPECT_THAT(recorder.events, ElementsAre("dead", "wake up", "damage 100"));
    EXPECT_TRUE(health->IsAlive());
    // The outer hit must not mark the health dead again after the nested heal. If it did, this
    // second lethal hit would not count as a new death.
    health->TakeDamage(100);
    EXPECT_EQ(recorder.Count("dead"), 2);
}

} // namespace
} // namespace VeltraFPSRuntime::test
