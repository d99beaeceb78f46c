/*
 * Runs the two reload systems against a simulated Reload button and checks how cartridges move
 * from the reserve to the magazine and when. In these tests the ammo count is the magazine and the
 * clip count is the reserve, counted in single cartridges. A test loads the counts, presses the
 * button for one frame and then lets time pass, sampling the counts between the moments at which
 * they should change. The default system refills in one go after a wait, while the sequential one
 * inserts cartridges one by one between a start and an end step.
 */
#include "engine/core/SceneObject.h"
#include "framework/core/INC.h"
#include "framework/input/InputController.h"
#include "framework/weapons/WeaponDefaultReloadSystem.h"
#include "framework/weapons/WeaponSequentialReloadSystem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace VeltraFPSRuntime::test {
namespace {

/// Reports "Reload" pressed while `pressed` is set.
class ReloadButton final : public InputController {
public:
    bool pressed = false;

    float GetAxis(std::string_view) override { return 0.0f; }

    float GetAxisRaw(std::string_view) override { return 0.0f; }

    // Only the Reload action is answered, and the flag alone decides, so a press lasts for as many
    // frames as the flag stays set.
    bool GetButtonDown(std::string_view action) override { return pressed && action == INC::Reload; }

    bool GetButton(std::string_view action) override { return GetButtonDown(action); }

    bool GetButtonUp(std::string_view) override { return false; }
};

/// Gives the test the counts a designer would set.
template <typename Base> class Loaded final : public Base {
public:
    void Load(int ammo, int maxAmmo, int clips, int maxClips) {
        // Both maxima go in before their counts, so each count meets its new limit. The this->
        // prefix is needed because Base is a template parameter, and its members are not found by
        // plain name.
        this->SetMaxAmmoCount(maxAmmo);
        this->SetAmmoCount(ammo);
        this->SetMaxClipCount(maxClips);
        this->SetClipCount(clips);
    }
};

using DefaultReload = Loaded<WeaponDefaultReloadSystem>;
using SequentialReload = Loaded<WeaponSequentialReloadSystem>;

class WeaponReloadSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        button = CreateObject("Input")->AddComponent<ReloadButton>();
        weapon = CreateObject("Weapon");
    }

    // The flag is up for exactly one frame. It must drop again, or the frames run afterwards would
    // keep asking for a reload.
    void PressReload() {
        button->pressed = true;
        Step();
        button->pressed = false;
    }

    ReloadButton* button = nullptr;
    engine::SceneObject* weapon = nullptr;
};

TEST_F(WeaponReloadSystemTest, DefaultReloadRefillsByItsType) {
    struct Case {
        const char* name;
        WeaponDefaultReloadSystem::ReloadType type;
        int ammo, clips;
        int expectedAmmo, expectedClips;
    };

    // The default type fetches only the gap: 20 of 30 needs 10, so a reserve of 25 leaves 15, and
    // a reserve of 5 gives 25 and 0. The realistic type throws away what is in the magazine: with
    // 60 in reserve a whole 30 is taken and 30 stay, and with only 12 the magazine ends at 12,
    // fewer than it had.
    const Case cases[] = {
        {"default, reserve covers the gap", WeaponDefaultReloadSystem::ReloadType::Default, 20, 25, 30, 15},
        {"default, short reserve", WeaponDefaultReloadSystem::ReloadType::Default, 20, 5, 25, 0},
        {"default, empty magazine", WeaponDefaultReloadSystem::ReloadType::Default, 0, 100, 30, 70},
        {"realistic loses the old cartridges", WeaponDefaultReloadSystem::ReloadType::Realistic, 20, 60, 30,
         30},
        {"realistic, short reserve", WeaponDefaultReloadSystem::ReloadType::Realistic, 20, 12, 12, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto* reload = CreateObject("Gun")->AddComponent<DefaultReload>();
        reload->Load(testCase.ammo, 30, testCase.clips, 512);
        reload->SetReloadType(testCase.type);
        reload->SetBaseReloadTime(0.5f);
        reload->SetFullReloadTime(1.0f);
        int starts = 0;
        int ends = 0;
        reload->SubscribeOnStartReloadCallback([&starts] { ++starts; });
        reload->SubscribeOnEndReloadCallback([&ends] { ++ends; });

        PressReload();
        EXPECT_TRUE(reload->IsReloading());
        EXPECT_EQ(starts, 1);
        RunSeconds(0.3f);
        EXPECT_EQ(reload->GetAmmoCount(), testCase.ammo) << "nothing moves before the wait has passed";
        // An empty magazine waits the full time of 1.0 s, the others the base time of 0.5 s.
        // Together with the 0.3 s already run this makes 1.2 s or 0.7 s, a little past each.
        RunSeconds(testCase.ammo == 0 ? 0.9f : 0.4f);
        EXPECT_EQ(reload->GetAmmoCount(), testCase.expectedAmmo);
        EXPECT_EQ(reload->GetClipCount(), testCase.expectedClips);
        EXPECT_FALSE(reload->IsReloading());
        EXPECT_EQ(ends, 1);
        // Each case makes its own gun, but they all listen to the same button. Switching this one
        // off keeps the next press from starting it again and calling back into counters that no
        // longer exist.
        reload->GetSceneObject().SetActive(false);
    }
}

TEST_F(WeaponReloadSystemTest, EmptyMagazineTakesTheFullReloadTime) {
    auto* reload = weapon->AddComponent<DefaultReload>();
    reload->Load(0, 10, 50, 512);
    reload->SetBaseReloadTime(0.5f);
    reload->SetFullReloadTime(1.5f);
    int fulls = 0;
    int bases = 0;
    reload->SubscribeOnFullReloadCallback([&fulls] { ++fulls; });
    reload->SubscribeOnBaseReloadCallback([&bases] { ++bases; });

    PressReload();
    // At 1.0 s the base time of 0.5 s is long over and the full time of 1.5 s is not, so an
    // unchanged magazine shows which wait was chosen. The next check comes at 1.6 s.
    RunSeconds(1.0f);
    EXPECT_EQ(reload->GetAmmoCount(), 0);
    RunSeconds(0.6f);
    EXPECT_EQ(reload->GetAmmoCount(), 10);
    EXPECT_EQ(fulls, 1);
    EXPECT_EQ(bases, 0);
}

TEST_F(WeaponReloadSystemTest, RefusesWithoutReserveOrWithAFullMagazine) {
    auto* reload = weapon->AddComponent<DefaultReload>();
    // The reserve is ample, so the full magazine is the only reason to refuse.
    reload->Load(30, 30, 100, 512);
    PressReload();
    EXPECT_FALSE(reload->IsReloading()) << "smart reloading refuses a full magazine";

    // The same full magazine is accepted once this check is switched off.
    reload->SmartReloading(false);
    PressReload();
    EXPECT_TRUE(reload->IsReloading());
}

TEST_F(WeaponReloadSystemTest, AutoReloadNeedsAReserve) {
    auto* reload = weapon->AddComponent<DefaultReload>();
    reload->AutoReloading(true);
    reload->SetBaseReloadTime(0.2f);
    reload->SetFullReloadTime(0.2f);
    reload->Load(0, 8, 0, 512);
    int starts = 0;
    reload->SubscribeOnStartReloadCallback([&starts] { ++starts; });
    // Thirty frames with an empty magazine and an empty reserve must not start anything.
    Step(30);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(reload->GetAmmoCount(), 0);

    // The five cartridges go to the reserve, and the next frame starts the reload with no button
    // pressed. All five then move into the magazine, which leaves 0 in reserve.
    reload->AddAmmo(5);
    Step();
    EXPECT_TRUE(reload->IsReloading());
    RunSeconds(0.3f);
    EXPECT_EQ(reload->GetAmmoCount(), 5);
    EXPECT_EQ(reload->GetClipCount(), 0);
    EXPECT_EQ(starts, 1);
}

TEST_F(WeaponReloadSystemTest, HolsteringInterruptsWithoutRefilling) {
    auto* reload = weapon->AddComponent<DefaultReload>();
    reload->Load(3, 30, 100, 512);
    reload->SetBaseReloadTime(1.0f);
    int ends = 0;
    reload->SubscribeOnEndReloadCallback([&ends] { ++ends; });
    PressReload();
    RunSeconds(0.5f);
    // The weapon goes inactive halfway through the 1 s wait. The further second that runs would
    // reveal a refill that was still pending.
    weapon->SetActive(false);
    EXPECT_FALSE(reload->IsReloading());
    RunSeconds(1.0f);
    EXPECT_EQ(reload->GetAmmoCount(), 3);
    EXPECT_EQ(reload->GetClipCount(), 100);
    EXPECT_EQ(ends, 0);

    weapon->SetActive(true);
    PressReload();
    EXPECT_TRUE(reload->IsReloading()) << "the interrupted reload freed its handle";
    RunSeconds(1.1f);
    // The second attempt completes: 3 + 27 = 30.
    EXPECT_EQ(reload->GetAmmoCount(), 30);
}

TEST_F(WeaponReloadSystemTest, ReserveIsCappedAtItsMaximum) {
    auto* reload = weapon->AddComponent<DefaultReload>();
    reload->Load(0, 10, 500, 512);
    EXPECT_FALSE(reload->IsFull());
    // 500 + 100 would be 600, so the reserve stops at 512. IsFull speaks of the reserve, since it
    // turns true while the magazine is still empty.
    reload->AddAmmo(100);
    EXPECT_EQ(reload->GetClipCount(), 512);
    EXPECT_TRUE(reload->IsFull());
    EXPECT_EQ(reload->GetAmmoCount(), 0) << "ammunition goes to the reserve, not the magazine";
}

TEST_F(WeaponReloadSystemTest, SequentialReloadInsertsOneCartridgePerIteration) {
    auto* reload = weapon->AddComponent<SequentialReload>();
    // Three places are free but only two cartridges are in reserve, so the reserve ends the loop.
    // The start step lasts until 0.5 s, cartridges arrive at 1.0 s and 1.5 s, and the end step
    // finishes at 2.0 s. The samples at 0.75, 1.25, 1.75 and 2.25 s lie midway between these
    // moments, so a frame more or less does not matter.
    reload->Load(5, 8, 2, 512);
    reload->SetStartTime(0.5f);
    reload->SetIterationTime(0.5f);
    reload->SetEndTime(0.5f);
    int iterations = 0;
    int ends = 0;
    reload->SubscribeOnIterationReloadCallback([&iterations] { ++iterations; });
    reload->SubscribeOnEndReloadCallback([&ends] { ++ends; });

    PressReload();
    RunSeconds(0.75f);
    EXPECT_EQ(reload->GetAmmoCount(), 5);
    RunSeconds(0.5f);
    EXPECT_EQ(reload->GetAmmoCount(), 6);
    EXPECT_EQ(reload->GetClipCount(), 1);
    RunSeconds(0.5f);
    EXPECT_EQ(reload->GetAmmoCount(), 7);
    EXPECT_EQ(reload->GetClipCount(), 0);
    EXPECT_TRUE(reload->IsReloading()) << "the end step still runs";
    RunSeconds(0.5f);
    EXPECT_FALSE(reload->IsReloading());
    EXPECT_EQ(iterations, 2);
    EXPECT_EQ(ends, 1);
}

TEST_F(WeaponReloadSystemTest, InterruptedSequentialReloadKeepsInsertedCartridges) {
    auto* reload = weapon->AddComponent<SequentialReload>();
    reload->Load(0, 6, 20, 512);
    reload->SetStartTime(0.2f);
    reload->SetIterationTime(0.4f);
    PressReload();
    // Cartridges arrive at 0.6 s and 1.0 s and the next is due at 1.4 s, so stopping at 1.1 s
    // leaves two inserted and 18 in reserve. Each cartridge is moved in its own iteration, so an
    // interruption has nothing to undo.
    RunSeconds(1.1f);
    weapon->SetActive(false);
    EXPECT_EQ(reload->GetAmmoCount(), 2);
    EXPECT_EQ(reload->GetClipCount(), 18);
    EXPECT_FALSE(reload->IsReloading());
}

} // namespace
} // namespace VeltraFPSRuntime::test
