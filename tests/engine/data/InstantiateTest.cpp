/*
 * Copies a small gun hierarchy with Instantiate and checks what the copy receives: hierarchy,
 * fields, owned records, references and hooks. The source lives in the template scene, where no
 * hooks run, while World lives in the active scene as the target of references leading out of the
 * gun. The fixture sets one or more values for most kinds of field, then clears the hook log so
 * that its lines and frame numbers start at the copy. A test usually finds the copied objects by
 * path and compares them with the pointers kept to the originals.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Hooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using Lines = std::vector<std::string>;

/// A gun template in the template scene:
///   Gun (tag Weapon, layer 3) [Linker "gun"]
///     Barrel (0, 0, 1) [Linker "barrel"]
///       Muzzle
///         Flash (inactive) [Linker "flash"]
/// and an object of the active scene, World [Linker "world"], that the template refers to.
class InstantiateTest : public SceneFixture {
protected:
    // Builds the objects first and fills the references afterwards, because the gun and its barrel
    // refer to each other.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterDataTestTypes();
        world = CreateObject("World");
        worldLinker = AddProbe<Linker>(*world, "world");
        // World is live, so its own hook lines would otherwise mix with those of the copy.
        worldLinker->recordHooks = false;
        engine::Scene& templates = engine::SceneManager::TemplateScene();
        // Naming the template scene keeps the gun out of the active scene; the children follow
        // through their parent's scene.
        gun = SceneObject::Create("Gun", &templates);
        gun->SetTag("Weapon");
        gun->SetLayer(3);
        barrel = Child("Barrel", gun);
        barrel->GetTransform().SetLocalPosition({0, 0, 1});
        muzzle = Child("Muzzle", barrel);
        flash = Child("Flash", muzzle);
        // Leaves one branch inactive, to show that its component is copied but not created.
        flash->SetActive(false);
        gunLinker = AddProbe<Linker>(*gun, "gun");
        barrelLinker = AddProbe<Linker>(*barrel, "barrel");
        AddProbe<Linker>(*flash, "flash");

        gunLinker->speed = 3.5f;
        gunLinker->title = "AK";
        gunLinker->target = muzzle;
        gunLinker->anchor = &barrel->GetTransform();
        gunLinker->peer = barrelLinker;
        gunLinker->outside = worldLinker;
        // One marker points inside the gun and one outside, so a single list shows both outcomes:
        // the first must move to the copy, the second must stay on World.
        gunLinker->waypoints = {{{1, 2, 3}, 0.5f, muzzle}, {{4, 5, 6}, 1.0f, world}};
        auto rule = std::make_unique<DelayRule>();
        rule->priority = 2;
        rule->delay = 0.25f;
        // The rule is owned by the linker, so a copy can't share the pointer and needs an object
        // of its own.
        gunLinker->rule = std::move(rule);
        auto count = std::make_unique<CountRule>();
        count->priority = 1;
        count->count = 3;
        auto delay = std::make_unique<DelayRule>();
        delay->priority = 4;
        delay->delay = 0.5f;
        gunLinker->rules.push_back(std::move(count));
        gunLinker->rules.push_back(std::move(delay));
        // The three calls differ in their target: a component inside the gun, the gun object
        // itself and a component outside. The second also carries the muzzle's instance id as its
        // argument, which has to be translated to the copied muzzle although it is stored as a
        // value and not as a reference.
        gunLinker->onFire.AddCall({barrelLinker, "Receive", engine::Value(7), false});
        gunLinker->onFire.AddCall({gun, "Aim", engine::Value(muzzle->GetInstanceId()), false});
        gunLinker->onFire.AddCall({worldLinker, "Receive", engine::Value(9), false});
        barrelLinker->target = gun;
        barrelLinker->peer = gunLinker;
        // Goes last so that nothing from the set-up is left in the log and frames count from 0
        // here.
        HookLog::Clear();
    }

    static SceneObject* Child(const std::string& name, SceneObject* parent) {
        SceneObject* child = SceneObject::Create(name, parent->GetScene());
        child->GetTransform().SetParent(&parent->GetTransform(), false);
        return child;
    }

    SceneObject* world = nullptr;
    Linker* worldLinker = nullptr;
    SceneObject* gun = nullptr;
    SceneObject* barrel = nullptr;
    SceneObject* muzzle = nullptr;
    SceneObject* flash = nullptr;
    Linker* gunLinker = nullptr;
    Linker* barrelLinker = nullptr;
};

TEST_F(InstantiateTest, TemplatesNeverReceiveHooks) {
    Step(3);
    EXPECT_TRUE(HookLog::Lines().empty());
    // The gun's own active flag was not cleared; it is inactive because of the scene it is in.
    // That is why a copy of it in the active scene comes out active.
    EXPECT_FALSE(gun->ActiveInHierarchy());
    EXPECT_FALSE(gunLinker->HasBeenCreated());
}

TEST_F(InstantiateTest, CopyRunsCreationAndEnableHooksBeforeReturningWithReferencesAlreadyRemapped) {
    SceneObject* copy = engine::Instantiate(*gun);
    // Marks the moment the call returned. Hook lines above it ran inside Instantiate, and a hook
    // put off to a later point would land below it.
    HookLog::Add("test", "returned");
    // An object finishes create and enable before its child begins. The target lines already show
    // paths under Gun(Clone), so references were remapped before the first create hook. The frame
    // is 0 because no step has run yet.
    const Lines expected = {
        "0 Gun(Clone):gun.create",
        "0 Gun(Clone):gun.target=Gun(Clone)/Barrel/Muzzle",
        "0 Gun(Clone):gun.enable",
        "0 Barrel:barrel.create",
        "0 Barrel:barrel.target=Gun(Clone)",
        "0 Barrel:barrel.enable",
        "0 test.returned", // nothing for the inactive Flash
    };
    EXPECT_EQ(HookLog::Lines(), expected);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), &ActiveScene());
    EXPECT_TRUE(copy->ActiveInHierarchy());
    Step(1);
    // Start is not part of instantiation; it waits for the first frame.
    EXPECT_EQ(HookLog::LinesOfFrame(1).front(), "1 Gun(Clone):gun.start");
}

TEST_F(InstantiateTest, CopyHasTheHierarchyPoseTagsLayersAndActiveFlags) {
    SceneObject* copy = engine::Instantiate(*gun);
    EXPECT_EQ(copy->GetName(), "Gun(Clone)");
    EXPECT_EQ(copy->GetTag(), "Weapon");
    EXPECT_EQ(copy->GetLayer(), 3);
    engine::Transform* copyBarrel = copy->GetTransform().Find("Barrel");
    engine::Transform* copyFlash = copy->GetTransform().Find("Barrel/Muzzle/Flash");
    ASSERT_NE(copyBarrel, nullptr);
    ASSERT_NE(copyFlash, nullptr);
    // Both barrels have the same name, so the address is what shows that this is the new one.
    EXPECT_NE(&copyBarrel->GetSceneObject(), barrel);
    EXPECT_EQ(copyBarrel->GetLocalPosition(), Vector3(0, 0, 1));
    EXPECT_FALSE(copyFlash->GetSceneObject().ActiveSelf());
    // The component exists and has its label, but its create hook waits until Flash becomes
    // active.
    EXPECT_FALSE(copyFlash->GetSceneObject().GetComponent<Linker>()->HasBeenCreated());
    EXPECT_EQ(copyFlash->GetSceneObject().GetComponent<Linker>()->label, "flash");
    EXPECT_EQ(ActiveScene().ObjectCount(), 5u); // World and the four copies
    // The template still has its own four objects: none were moved out and none were added.
    EXPECT_EQ(engine::SceneManager::TemplateScene().ObjectCount(), 4u);
}

// Follows the references field by field. A target within the copied hierarchy must lead to its
// counterpart in the copy, and `outside` must still lead to World's linker.
TEST_F(InstantiateTest, ReferencesInsideGoToTheCopyAndReferencesOutsideStay) {
    SceneObject* copy = engine::Instantiate(*gun);
    auto* linker = copy->GetComponent<Linker>();
    SceneObject* copyBarrel = &copy->GetTransform().Find("Barrel")->GetSceneObject();
    SceneObject* copyMuzzle = &copy->GetTransform().Find("Barrel/Muzzle")->GetSceneObject();
    auto* copyBarrelLinker = copyBarrel->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    ASSERT_NE(copyBarrelLinker, nullptr);

    EXPECT_EQ(linker->speed, 3.5f);
    EXPECT_EQ(linker->title, "AK");
    EXPECT_EQ(linker->label, "gun");
    EXPECT_TRUE(linker->target == copyMuzzle);
    EXPECT_TRUE(linker->anchor == &copyBarrel->GetTransform());
    EXPECT_TRUE(linker->peer == copyBarrelLinker);
    EXPECT_TRUE(linker->outside == worldLinker);
    // The barrel refers back up to the gun, so remapping has to work from child to parent as well
    // as downwards.
    EXPECT_TRUE(copyBarrelLinker->target == copy);
    EXPECT_TRUE(copyBarrelLinker->peer == linker);

    ASSERT_EQ(linker->waypoints.size(), 2u);
    EXPECT_EQ(linker->waypoints[0].position, Vector3(1, 2, 3));
    EXPECT_EQ(linker->waypoints[0].wait, 0.5f);
    EXPECT_TRUE(linker->waypoints[0].marker == copyMuzzle);
    EXPECT_TRUE(linker->waypoints[1].marker == world);

    // The template is untouched.
    EXPECT_TRUE(gunLinker->target == muzzle);
    // Remapping must write to the copy's fields alone; the source has to keep its own targets.
    EXPECT_TRUE(gunLinker->peer == barrelLinker);
}

TEST_F(InstantiateTest, PolymorphicFieldsAreCopiedWithTheirConcreteType) {
    SceneObject* copy = engine::Instantiate(*gun);
    auto* linker = copy->GetComponent<Linker>();
    ASSERT_NE(linker->rule, nullptr);
    // A different address shows a deep copy rather than a second owner of the same rule.
    EXPECT_NE(linker->rule.get(), gunLinker->rule.get());
    // The cast gives null if the copy was made as some other kind of Rule, in which case Kind()
    // tells which one it was.
    auto* rule = dynamic_cast<DelayRule*>(linker->rule.get());
    ASSERT_NE(rule, nullptr) << linker->rule->Kind();
    EXPECT_EQ(rule->priority, 2);
    EXPECT_EQ(rule->delay, 0.25f);

    ASSERT_EQ(linker->rules.size(), 2u);
    // The list mixes kinds, so the concrete type has to be kept per element and in order: count
    // first, then delay.
    auto* count = dynamic_cast<CountRule*>(linker->rules[0].get());
    auto* delay = dynamic_cast<DelayRule*>(linker->rules[1].get());
    ASSERT_NE(count, nullptr);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(count->priority, 1);
    EXPECT_EQ(count->count, 3);
    EXPECT_EQ(delay->priority, 4);
    EXPECT_EQ(delay->delay, 0.5f);
    EXPECT_NE(linker->rules[0].get(), gunLinker->rules[0].get());
}

TEST_F(InstantiateTest, EventListTargetsAndObjectArgumentsAreRemapped) {
    SceneObject* copy = engine::Instantiate(*gun);
    auto* linker = copy->GetComponent<Linker>();
    SceneObject* copyMuzzle = &copy->GetTransform().Find("Barrel/Muzzle")->GetSceneObject();
    auto* copyBarrelLinker = copy->GetTransform().Find("Barrel")->GetSceneObject().GetComponent<Linker>();
    ASSERT_EQ(linker->onFire.Calls().size(), 3u);
    EXPECT_TRUE(linker->onFire.Calls()[0].target == copyBarrelLinker);
    EXPECT_TRUE(linker->onFire.Calls()[1].target == copy);
    EXPECT_TRUE(linker->onFire.Calls()[2].target == worldLinker);

    // Invoked without an argument, so the stored ones are used: 7 for the barrel, the muzzle for
    // Aim and 9 for World.
    linker->onFire.Invoke();
    EXPECT_EQ(copyBarrelLinker->received, (std::vector<int>{7}));
    // Had the first call kept its old target, the 7 would have arrived here, at the template's
    // barrel.
    EXPECT_TRUE(barrelLinker->received.empty());
    EXPECT_TRUE(linker->aimedAt == copyMuzzle) << "the object argument still names the template's muzzle";
    EXPECT_EQ(worldLinker->received, (std::vector<int>{9}));
}

TEST_F(InstantiateTest, InactiveTemplateGivesAnInactiveCopyCreatedOnFirstActivation) {
    // Clears the gun's own flag this time, which the copy takes over, unlike the inactivity that
    // comes from the template scene.
    gun->SetActive(false);
    SceneObject* copy = engine::Instantiate(*gun);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(HookLog::Lines().empty());
    Step(1);
    EXPECT_TRUE(HookLog::Lines().empty());
    copy->SetActive(true);
    // Frame 1, since one step has passed. The hooks run within SetActive, from the gun's create to
    // the barrel's enable, without waiting for another step.
    EXPECT_EQ(HookLog::Lines().front(), "1 Gun(Clone):gun.create");
    EXPECT_EQ(HookLog::Lines().back(), "1 Barrel:barrel.enable");
}

TEST_F(InstantiateTest, CopyUnderAParentAtAPose) {
    engine::Transform& rack = world->GetTransform();
    // Moves the parent away from the origin so that world and local positions differ. The copy is
    // expected at x = 1; had the position been taken as local to the rack, x would be 11.
    rack.SetPosition({10, 0, 0});
    SceneObject* copy = engine::Instantiate(*gun, {1, 2, 3}, engine::EulerToRotation({0, 90, 0}), &rack);
    EXPECT_EQ(copy->GetTransform().GetParent(), &rack);
    EXPECT_EQ(copy->GetScene(), world->GetScene());
    const Vector3 position = copy->GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.z, 3.0f, 1e-5f);
    // The barrel's offset turns with the copy and adds to its position: x = 1 + 1 = 2, z = 3 + 0 =
    // 3.
    const Vector3 barrelPosition = copy->GetTransform().Find("Barrel")->GetPosition();
    EXPECT_NEAR(barrelPosition.x, 2.0f, 1e-5f); // (0, 0, 1) turned 90 about y
    EXPECT_NEAR(barrelPosition.z, 3.0f, 1e-5f);

    world->SetActive(false);
    HookLog::Clear();
    SceneObject* hidden = engine::Instantiate(*gun, &rack);
    // The copy keeps its own active flag, but the inactive parent holds it back, so no hooks run.
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveInHierarchy());
    EXPECT_TRUE(HookLog::Lines().empty());
}

TEST_F(InstantiateTest, CopyOfALiveObjectInsideAFramePassStartsInTheNextFrame) {
    SceneObject* original = engine::Instantiate(*gun);
    Step(1);
    HookLog::Clear();
    SceneObject* copy = nullptr;
    worldLinker->onUpdate = [&](Probe&) {
        // The callback runs in both frames of the step below; the check limits it to one copy.
        if (copy == nullptr) {
            copy = engine::Instantiate(*original);
        }
    };
    Step(2);
    ASSERT_NE(copy, nullptr);
    // The suffix is appended to the source's name, which already carries one from the first copy.
    EXPECT_EQ(copy->GetName(), "Gun(Clone)(Clone)");
    EXPECT_TRUE(copy->GetComponent<Linker>()->target ==
                &copy->GetTransform().Find("Barrel/Muzzle")->GetSceneObject());
    Lines copyLines;
    for (const std::string& line : HookLog::Lines()) {
        // Cuts off the frame number: "1 Gun(Clone)(Clone):gun.create" becomes
        // "Gun(Clone)(Clone):gun.create". The prefix test then drops the lines of the original, of
        // World and of the barrels.
        const std::string who = line.substr(line.find(' ') + 1);
        if (who.starts_with("Gun(Clone)(Clone):") && !line.ends_with(".fixed")) {
            copyLines.push_back(line);
        }
    }
    // Creation hooks run at once in frame 1, in the middle of the update pass, but start, update
    // and late wait for frame 2.
    EXPECT_EQ(copyLines, (Lines{"1 Gun(Clone)(Clone):gun.create",
                                "1 Gun(Clone)(Clone):gun.target=Gun(Clone)(Clone)/Barrel/Muzzle",
                                "1 Gun(Clone)(Clone):gun.enable", "2 Gun(Clone)(Clone):gun.start",
                                "2 Gun(Clone)(Clone):gun.update", "2 Gun(Clone)(Clone):gun.late"}));
}

} // namespace
} // namespace veltra::test
