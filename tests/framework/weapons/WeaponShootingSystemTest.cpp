/*
 * Drives the common shooting loop with simulated buttons and checks fire modes, rates, dry clicks,
 * reloading, recoil and shell ejection. A minimal weapon replaces the actual shot with a record of
 * its frame and pitch, so the results show what the loop decides and not what a bullet does. The
 * fixture leaves the weapon inactive; a test first sets rates or adds components, then Arm loads
 * the magazine, activates the weapon and picks the mode. Time advances only through steps of 1/60
 * s, which lets a test state the distance between shots in frames.
 */
#include "framework/weapons/WeaponShootingSystem.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "framework/character/FPCController.h"
#include "framework/character/RecoilMapping.h"
#include "framework/core/INC.h"
#include "framework/input/InputController.h"
#include "framework/weapons/WeaponAnimationSystem.h"
#include "framework/weapons/WeaponBulletShellEffect.h"
#include "framework/weapons/WeaponDefaultReloadSystem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using FireMode = WeaponShootingSystem::FireMode;

/// Buttons the test presses (down this frame) and holds.
class Buttons final : public InputController {
public:
    // The transparent comparator lets the sets be searched with a string_view without building a
    // string for each query.
    std::set<std::string, std::less<>> down;
    std::set<std::string, std::less<>> held;

    float GetAxis(std::string_view) override { return 0.0f; }

    float GetAxisRaw(std::string_view) override { return 0.0f; }

    bool GetButtonDown(std::string_view action) override { return down.contains(action); }

    bool GetButton(std::string_view action) override {
        // A button that goes down also counts as held in that frame, so the press itself and the
        // hold after it join without a gap.
        return held.contains(action) || down.contains(action);
    }

    bool GetButtonUp(std::string_view) override { return false; }
};

/// Counts the shots of the concrete weapon and the frame of each.
class CountingShooter final : public WeaponShootingSystem {
public:
    std::vector<long long> shotFrames;
    /// The fire point's pitch as each shot left.
    std::vector<float> shotPitches;

protected:
    void FireProcessing() override {
        shotFrames.push_back(engine::Time::FrameCount());
        // The pitch is read here, inside the shot, because the spread is on the fire point only
        // until the shot is over.
        shotPitches.push_back(GetFirePoint()->GetLocalEulerAngles().x);
    }
};

class Magazine final : public WeaponDefaultReloadSystem {
public:
    void Load(int ammo, int maxAmmo, int clips) {
        // The maximum comes first, so the new count is set against the new limit.
        SetMaxAmmoCount(maxAmmo);
        SetAmmoCount(ammo);
        SetClipCount(clips);
    }
};

class WeaponShootingSystemTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        buttons = CreateObject("Input")->AddComponent<Buttons>();
        weapon = CreateObject("Rifle");
        // The weapon stays inactive until Arm is called, so a test can still change settings, add
        // components or give it a parent before it wakes.
        weapon->SetActive(false);
        magazine = weapon->AddComponent<Magazine>();
        shooter = weapon->AddComponent<CountingShooter>();
        shooter->OnDryFireCallback.Add([this] { ++dryShots; });
        shooter->OnStartShootingCallback.Add([this] { ++starts; });
        shooter->OnStopShootingCallback.Add([this] { ++stops; });
    }

    void Arm(FireMode mode, int ammo) {
        // Each test starts with a reserve of 100 and room for 30, so only the loaded count
        // differs.
        magazine->Load(ammo, 30, 100);
        weapon->SetActive(true);
        shooter->ChangeFireMode(mode);
    }

    /// The button goes down for one frame; `keepHeld` holds it afterwards.
    void PressFire(bool keepHeld = false) {
        buttons->down.insert(std::string(INC::Attack));
        Step();
        buttons->down.clear();
        // Holding begins after the frame of the press, so the loop sees one press followed by a
        // hold. It lasts until the test clears the set itself.
        if (keepHeld) {
            buttons->held.insert(std::string(INC::Attack));
        }
    }

    int Shots() const { return static_cast<int>(shooter->shotFrames.size()); }

    Buttons* buttons = nullptr;
    engine::SceneObject* weapon = nullptr;
    Magazine* magazine = nullptr;
    CountingShooter* shooter = nullptr;
    int dryShots = 0;
    int starts = 0;
    int stops = 0;
};

TEST_F(WeaponShootingSystemTest, SingleFiresOncePerPressAndIgnoresPressesDuringTheRate) {
    Arm(FireMode::Single, 10);
    // The button stays held for thirty frames, about half a second and several times the fire
    // rate.
    PressFire(true);
    Step(30);
    EXPECT_EQ(Shots(), 1) << "holding does not repeat";
    EXPECT_EQ(magazine->GetAmmoCount(), 9);

    buttons->held.clear();
    PressFire();
    // This press comes one frame, about 0.017 s, after the shot. It is dropped and not saved for
    // later: the count is still 2 here and reaches 3 only with the press after the pause.
    PressFire();
    EXPECT_EQ(Shots(), 2) << "the second press fell inside the 0.09 s wait";
    // Ten frames are about 0.17 s, enough for the 0.09 s wait to pass.
    Step(10);
    PressFire();
    EXPECT_EQ(Shots(), 3);
    EXPECT_EQ(magazine->GetAmmoCount(), 7);
    EXPECT_EQ(dryShots, 0);
}

TEST_F(WeaponShootingSystemTest, EmptyMagazineClicksWithoutTakingACartridge) {
    Arm(FireMode::Single, 0);
    PressFire();
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(dryShots, 1);
    EXPECT_EQ(magazine->GetAmmoCount(), 0);
    EXPECT_TRUE(shooter->IsShooting()) << "a click counts as shooting until the loop end";
    // Ten frames let the loop that the click started run to its end.
    Step(10);
    EXPECT_FALSE(shooter->IsShooting());
}

TEST_F(WeaponShootingSystemTest, BurstFiresItsCountFromOnePress) {
    shooter->SetQueueFireRate(0.05f);
    shooter->SetQueueCount(3);
    Arm(FireMode::Queue, 10);
    // The button is released after one frame, so the remaining shots of the burst do not depend on
    // it.
    PressFire();
    Step(20);
    ASSERT_EQ(Shots(), 3);
    EXPECT_EQ(magazine->GetAmmoCount(), 7);
    for (std::size_t shot = 1; shot < shooter->shotFrames.size(); ++shot) {
        const long long gap = shooter->shotFrames[shot] - shooter->shotFrames[shot - 1];
        EXPECT_GE(gap, 3) << "0.05 s is three frames of 1/60 s";
        // Four frames are accepted as well, because three added frame times can fall just short of
        // 0.05 s through rounding.
        EXPECT_LE(gap, 4);
    }
    // Start and stop are reported once for the whole burst, not once for each shot.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(WeaponShootingSystemTest, BurstEndsWithAClickWhenTheMagazineRunsDry) {
    // The single cartridge leaves with the first shot. The burst's next turn finds the magazine
    // empty, clicks once and ends, so the count does not go below zero.
    Arm(FireMode::Queue, 1);
    PressFire();
    Step(20);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(dryShots, 1);
    EXPECT_EQ(magazine->GetAmmoCount(), 0);
}

TEST_F(WeaponShootingSystemTest, AutomaticFireRepeatsEveryRatePlusAFrameWhileHeld) {
    shooter->SetFreeFireRate(0.09f);
    Arm(FireMode::Free, 30);
    PressFire(true);
    // With the frame of the press this makes 60 frames. Shots seven frames apart put the ninth 56
    // frames after the first, and a tenth would need 63, so nine fit.
    Step(59);
    // After the release the loop needs a few frames to notice and report its stop, which the last
    // check counts on.
    buttons->held.clear();
    Step(10);
    // 0.09 s waits through six frames of 1/60 s, then the loop takes one more.
    ASSERT_EQ(Shots(), 9);
    for (std::size_t shot = 1; shot < shooter->shotFrames.size(); ++shot) {
        EXPECT_EQ(shooter->shotFrames[shot] - shooter->shotFrames[shot - 1], 7);
    }
    EXPECT_EQ(magazine->GetAmmoCount(), 21);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(WeaponShootingSystemTest, AutomaticFireStopsAtAnEmptyMagazineAndClicksOnlyOnANewPress) {
    Arm(FireMode::Free, 2);
    PressFire(true);
    // Sixty frames leave ample time for both cartridges and for further turns of the loop while
    // the button is still held.
    Step(60);
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(dryShots, 0) << "holding from an empty magazine does not click";
    // The button was never released, but a new press is signalled on top of the hold, and that
    // signal is what makes the click.
    PressFire(true);
    Step(5);
    EXPECT_EQ(dryShots, 1);
    EXPECT_EQ(magazine->GetAmmoCount(), 0);
}

TEST_F(WeaponShootingSystemTest, ReloadingBlocksShots) {
    // The magazine holds 5 when the reload starts, so the base time is the one that applies.
    magazine->SetBaseReloadTime(1.0f);
    Arm(FireMode::Single, 5);
    buttons->down.insert(std::string(INC::Reload));
    Step();
    buttons->down.clear();
    ASSERT_TRUE(magazine->IsReloading());
    // A press during the reload is ignored altogether: it gives neither a shot nor a click, and it
    // is not carried over to the time after it.
    PressFire();
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(dryShots, 0);
    RunSeconds(1.1f);
    PressFire();
    EXPECT_EQ(Shots(), 1);
    // The reload filled the magazine from 5 to 30, and the shot took one.
    EXPECT_EQ(magazine->GetAmmoCount(), 29);
}

TEST_F(WeaponShootingSystemTest, CyclesFireModesAndAnnouncesOnlyChanges) {
    Arm(FireMode::Mute, 10);
    // The listener is added after Arm, so the change to Mute made there is not in the list.
    std::vector<FireMode> announced;
    shooter->OnFireModeChangedCallback.Add([&announced](FireMode mode) { announced.push_back(mode); });

    PressFire();
    EXPECT_EQ(Shots(), 0) << "a muted weapon runs no loop";

    // Mute is only a starting point: the button leads from it to Single, then round through Queue
    // and Free back to Single without passing Mute again.
    const FireMode expected[] = {FireMode::Single, FireMode::Queue, FireMode::Free, FireMode::Single};
    for (FireMode mode : expected) {
        buttons->down.insert(std::string(INC::ChangeFireMode));
        Step();
        buttons->down.clear();
        EXPECT_EQ(shooter->GetCurrentFireMode(), mode);
    }
    EXPECT_EQ(announced, std::vector<FireMode>(std::begin(expected), std::end(expected)));

    shooter->ChangeFireMode(FireMode::Single);
    EXPECT_EQ(announced.size(), 4u) << "changing to the current mode is not announced";
    Step(10);
    PressFire();
    EXPECT_EQ(Shots(), 1);
}

TEST_F(WeaponShootingSystemTest, HolsteredWeaponDoesNotFireAndResumesWhenDrawn) {
    Arm(FireMode::Single, 10);
    weapon->SetActive(false);
    // The frame passes while the weapon is inactive, so the press is lost. One shot in total after
    // drawing shows that it was not remembered.
    PressFire();
    EXPECT_EQ(Shots(), 0);
    weapon->SetActive(true);
    PressFire();
    EXPECT_EQ(Shots(), 1);
}

TEST_F(WeaponShootingSystemTest, CreatesANamedFirePointUnderTheWeapon) {
    Arm(FireMode::Single, 1);
    engine::Transform* point = shooter->GetFirePoint();
    ASSERT_NE(point, nullptr);
    // The name is built from the weapon object's own name, which the fixture sets to Rifle.
    EXPECT_EQ(point->GetSceneObject().GetName(), "Fire point [Rifle]");
    EXPECT_EQ(point->GetParent(), &weapon->GetTransform());
    EXPECT_EQ(WeaponShootingSystem::Instance.Get(), shooter);

    // The first range turns the point about x, the pitch. The small tolerance on both sides allows
    // for rounding in the angles.
    shooter->ApplyFirePointAccuracy(RangedFloat(2.0f, 3.0f), RangedFloat(-1.0f, -0.5f));
    const engine::Vector3 moved = point->GetLocalEulerAngles();
    EXPECT_GE(moved.x, 2.0f - 1e-3f);
    EXPECT_LE(moved.x, 3.0f + 1e-3f);
    shooter->ResetFirePointToOriginalAngle();
    EXPECT_NEAR(point->GetLocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(WeaponShootingSystemTest, RecoilPatternOfTheControllerStateSpreadsTheShotAndIsUndoneAfterIt) {
    engine::SceneObject* playerObject = CreateObject("Player");
    // The player is put together while inactive, with the mover added before the controller and
    // the weapon already its child, and then wakes as a whole.
    playerObject->SetActive(false);
    playerObject->AddComponent<engine::CharacterMover>();
    auto* player = playerObject->AddComponent<FPCController>();
    weapon->GetTransform().SetParent(&playerObject->GetTransform(), false);
    playerObject->SetActive(true);
    Step();

    RecoilMapping mapping;
    RecoilPattern pattern;
    pattern.SetVerticalBulletSpread(RangedFloat(2.0f, 3.0f));
    pattern.SetHorizontalBulletSpread(RangedFloat(0.0f, 0.0f));
    // The pattern belongs to the state the controller is in at this moment. The simulated axes
    // stay at zero, so no movement input changes that state before the shot.
    ASSERT_TRUE(mapping.Add(player->GetState(), pattern));
    shooter->SetRecoilMapping(&mapping);

    Arm(FireMode::Single, 5);
    PressFire();
    // The weapon has no animation system: the shot goes out with no kick, and nothing breaks.
    EXPECT_EQ(Shots(), 1);
    // Without the mapping the shot leaves straight.
    shooter->SetRecoilMapping(nullptr);
    // The wait of the first shot has to pass, or the second press would be ignored.
    Step(10);
    PressFire();
    ASSERT_EQ(shooter->shotPitches.size(), 2u);
    // The first pitch lies in the pattern's range of 2 to 3, and the second is level because no
    // mapping was set. The fire point itself is level again at the end, so the spread does not
    // build up from shot to shot.
    EXPECT_GE(shooter->shotPitches[0], 2.0f - 1e-3f);
    EXPECT_LE(shooter->shotPitches[0], 3.0f + 1e-3f);
    EXPECT_NEAR(shooter->shotPitches[1], 0.0f, 1e-3f);
    EXPECT_NEAR(shooter->GetFirePoint()->GetLocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(WeaponShootingSystemTest, ShotWithAPatternKicksTheWeaponModel) {
    engine::SceneObject* playerObject = CreateObject("Player");
    playerObject->SetActive(false);
    playerObject->AddComponent<engine::CharacterMover>();
    auto* player = playerObject->AddComponent<FPCController>();
    weapon->GetTransform().SetParent(&playerObject->GetTransform(), false);
    auto* animation = weapon->AddComponent<WeaponAnimationSystem>();
    // Sway would move the model as well; with it off, a change in position comes from the kick.
    animation->UseWeaponSwaySystem(false);
    playerObject->SetActive(true);
    Step();

    RecoilMapping mapping;
    RecoilPattern pattern;
    KickbackProperty kick;
    kick.SetKickbackPosition({0.0f, 0.0f, -0.05f});
    // Without random variation the push has a known direction, straight back along z.
    kick.SetRandomizePosition(false);
    pattern.SetWeaponKickbackProperty(kick);
    ASSERT_TRUE(mapping.Add(player->GetState(), pattern));
    shooter->SetRecoilMapping(&mapping);
    Arm(FireMode::Single, 5);
    // The resting position is taken after arming and before the shot, so it includes whatever
    // activation did to the model.
    const float rest = weapon->GetTransform().GetLocalPosition().z;
    PressFire();
    Step(2);
    // The limit is a tenth of the 0.05 kick, so the model only has to be clearly on its way back
    // after these frames, not at the full distance.
    EXPECT_LT(weapon->GetTransform().GetLocalPosition().z, rest - 0.005f) << "the model is pushed back";
}

TEST_F(WeaponShootingSystemTest, EveryShotEjectsAPooledShellThatReturnsAfterItsLifetime) {
    engine::SceneObject* shellRoot =
        engine::SceneObject::Create("Shell", &engine::SceneManager::TemplateScene());
    // Without gravity the shell's velocity comes from the throw alone.
    shellRoot->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* shellTemplate = shellRoot->AddComponent<BulletShell>();
    shellTemplate->SetDelayedTime(1.0f);
    auto* ejector = weapon->AddComponent<WeaponBulletShellEffect>();
    ejector->SetBulletShell(shellTemplate);
    ejector->SetThrowPoint(&weapon->GetTransform());

    Arm(FireMode::Single, 5);
    PressFire();
    std::vector<BulletShell*> shells = engine::FindObjectsOfType<BulletShell>();
    // The search finds active shells in the scene: the template is not among them, and neither is
    // a shell that has gone back to the pool.
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_GT(shells[0]->GetComponent<engine::Rigidbody>()->GetVelocity().z, 0.0f) << "thrown along the port";

    // The pause is long enough for the next shot but well within the first shell's lifetime of 1
    // s, so the first is still out and the second shot needs a shell of its own.
    Step(10);
    PressFire();
    EXPECT_EQ(engine::FindObjectsOfType<BulletShell>().size(), 2u);
    RunSeconds(1.5f);
    EXPECT_TRUE(engine::FindObjectsOfType<BulletShell>().empty()) << "both back in the pool";

    // A dry click ejects nothing.
    magazine->Load(0, 30, 0);
    PressFire();
    EXPECT_TRUE(engine::FindObjectsOfType<BulletShell>().empty());
}

} // namespace
} // namespace VeltraFPSRuntime::test
