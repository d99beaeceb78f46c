/*
 * Loads a full scene file and checks that objects, fields, references, prefab instances and event
 * calls arrive as written. The fixture writes a prefab, a data asset and the scene to a temporary
 * assets folder, loads the scene and runs one frame, so a test begins with the scene live and
 * frame 1 in the hook log. Ids in a file are local to that file: a scene reaches into a prefab
 * instance through the instance's id plus an inner id, or a list of ids when instances are nested.
 * One test adds a nested prefab and a second scene of its own.
 */
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

// The linker's target is object 3, which comes later in the list, so references can't be resolved
// in a single pass from top to bottom. Scenes use these same ids for overrides: 2 is the linker, 3
// the barrel.
constexpr const char* kTurretPrefab = R"({
  "format": 1,
  "objects": [
    {"id": 1, "name": "Turret",
     "components": [{"id": 2, "type": "DataTestLinker", "fields": {"label": "turret", "target": {"ref": 3}}}]},
    {"id": 3, "name": "Barrel", "parent": 1, "position": [0, 1, 0]}
  ]
})";

// Writes "magazine" where the field is registered as "rounds", to exercise the alias.
constexpr const char* kLoadout = R"({
  "format": 1,
  "type": "DataTestLoadout",
  "fields": {"damage": 42, "magazine": 12, "title": "Standard"}
})";

// Object 1 refers to objects, a transform and components by local id, to an asset by path, and binds
// an event list; objects 10 and 11 are prefab instances, one with overrides; 12 refers into instance 10.
constexpr const char* kBaseScene = R"({
  "format": 1,
  "objects": [
    {"id": 1, "name": "Base", "tag": "Respawn", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"id": 2, "type": "DataTestLinker", "fields": {
        "label": "base", "speed": 2.5, "count": 4, "armed": true, "title": "HQ", "offset": [0, 0.5, 0],
        "target": {"ref": 3}, "anchor": {"ref": 3}, "peer": {"ref": 4}, "loadout": "data/Loadout.json",
        "waypoints": [{"position": [1, 0, 0], "wait": 0.5, "marker": {"ref": 3}}, {"position": [2, 0, 0]}],
        "rule": {"type": "DataTestDelayRule", "priority": 2, "delay": 0.25},
        "rules": [{"type": "DataTestCountRule", "count": 3}, {"type": "DataTestDelayRule", "delay": 1}],
        "onFire": [
          {"target": {"ref": 4}, "operation": "Receive", "argument": 5},
          {"target": {"ref": 4}, "operation": "Receive", "passArgument": true},
          {"target": {"ref": 5}, "operation": "Aim", "argument": {"ref": 1}}
        ]}}]},
    {"id": 3, "name": "Gate", "parent": 1, "position": [0, 0, 4], "active": false,
     "components": [{"type": "Transform", "fields": {"localScale": [2, 2, 2]}}]},
    {"id": 5, "name": "Tower",
     "components": [{"id": 4, "type": "DataTestLinker", "enabled": false, "fields": {"label": "tower"}}]},
    {"id": 10, "name": "TurretA", "prefab": "prefabs/Turret.json", "position": [5, 0, 0],
     "overrides": [{"id": 2, "fields": {"speed": 7}}, {"id": 3, "name": "LongBarrel", "position": [0, 2, 0]}]},
    {"id": 11, "prefab": "prefabs/Turret", "parent": 1},
    {"id": 12, "name": "Spotter",
     "components": [{"type": "DataTestLinker", "fields": {"label": "spotter", "peer": {"ref": 10, "inner": 2},
                                                          "target": {"ref": 10}}}]}
  ]
})";

class SceneFileTest : public SceneFixture {
protected:
    // Types and files come first, because the load at the end depends on both.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterDataTestTypes();
        assets.emplace();
        assets->Write("prefabs/Turret.json", kTurretPrefab);
        assets->Write("data/Loadout.json", kLoadout);
        assets->Write("scenes/Base.json", kBaseScene);
        engine::SceneManager::SetBuildList({"Base"});
        // Log and hooks are cleared right before the load, so LoggedErrors covers the load itself
        // and hook frame 1 is the frame in which the scene came up.
        engine::Log::ClearCapture();
        HookLog::Clear();
        engine::SceneManager::LoadScene("Base");
        Step(1);
    }

    void TearDown() override {
        // As the folder clears the resources and deletes the files, it goes after the base has
        // torn down.
        SceneFixture::TearDown();
        assets.reset();
    }

    /// The object at `path`; a missing one ends the test (as an exception).
    static SceneObject& Find(std::string_view path) {
        SceneObject* object = engine::FindByPath(path);
        if (object == nullptr) {
            // Throws because the ASSERT macros need a function returning void, and this one
            // returns a reference. GoogleTest reports the exception as a failure of the test.
            throw std::runtime_error("no object at " + std::string(path));
        }
        return *object;
    }

    std::optional<AssetFolder> assets;
};

TEST_F(SceneFileTest, LoadsObjectsHeadersAndHierarchy) {
    // Comes first, since a load error would explain the failures below.
    EXPECT_EQ(LoggedErrors(), "");
    EXPECT_EQ(engine::SceneManager::ActiveScene().GetName(), "Base");
    SceneObject& base = Find("Base");
    EXPECT_EQ(base.GetTag(), "Respawn");
    EXPECT_EQ(base.GetLayer(), 5);
    EXPECT_EQ(base.GetTransform().GetPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance, because the angle is computed back from the object's rotation.
    EXPECT_NEAR(base.GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    SceneObject& gate = Find("Base/Gate");
    EXPECT_FALSE(gate.ActiveSelf());
    // The value from the file is local to Base, so Base's own position and its turn of 90 degrees
    // don't show in it.
    EXPECT_EQ(gate.GetTransform().GetLocalPosition(), Vector3(0, 0, 4));
    // A "Transform" entry sets the object's own transform rather than adding a second one.
    EXPECT_EQ(gate.Components().size(), 1u);
    EXPECT_EQ(gate.GetTransform().GetLocalScale(), Vector3(2, 2, 2));
}

// Covers references to an object, a transform and a component. The tower's linker, id 4, appears
// further down the file than the reference to it.
TEST_F(SceneFileTest, FieldsAndReferencesByLocalId) {
    auto* base = Find("Base").GetComponent<Linker>();
    auto* tower = Find("Tower").GetComponent<Linker>();
    SceneObject& gate = Find("Base/Gate");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(base->label, "base");
    EXPECT_EQ(base->speed, 2.5f);
    EXPECT_EQ(base->count, 4);
    EXPECT_TRUE(base->armed);
    EXPECT_EQ(base->title, "HQ");
    EXPECT_EQ(base->offset, Vector3(0, 0.5f, 0));
    EXPECT_TRUE(base->target == &gate);
    EXPECT_TRUE(base->anchor == &gate.GetTransform()) << "an object id where a transform is wanted";
    EXPECT_TRUE(base->peer == tower);
    ASSERT_EQ(base->waypoints.size(), 2u);
    EXPECT_TRUE(base->waypoints[0].marker == &gate);
    EXPECT_EQ(base->waypoints[0].wait, 0.5f);
    EXPECT_EQ(base->waypoints[1].position, Vector3(2, 0, 0));
    // The second waypoint leaves out "wait", so the member's default stays.
    EXPECT_EQ(base->waypoints[1].wait, 0.0f);
    ASSERT_NE(dynamic_cast<DelayRule*>(base->rule.get()), nullptr);
    EXPECT_EQ(base->rule->priority, 2);
    ASSERT_EQ(base->rules.size(), 2u);
    // The entries' order and concrete types come from the file; the first has no "priority" and
    // the second gives 1 as its delay.
    EXPECT_EQ(base->rules[0]->Kind(), "count");
    EXPECT_EQ(static_cast<CountRule&>(*base->rules[0]).count, 3);
    EXPECT_EQ(base->rules[1]->Kind(), "delay");
    EXPECT_FALSE(tower->IsEnabled());
    EXPECT_EQ(tower->label, "tower");
}

// The scene's load and the two loads below must end at the same object, so addresses are compared
// rather than values.
TEST_F(SceneFileTest, AssetReferenceLoadsTheDataAssetOnce) {
    auto* base = Find("Base").GetComponent<Linker>();
    ASSERT_TRUE(base->loadout);
    EXPECT_EQ(base->loadout->damage, 42.0f);
    EXPECT_EQ(base->loadout->rounds, 12) << "read through the alias \"magazine\"";
    EXPECT_EQ(base->loadout->title, "Standard");
    // Counts the calls of OnLoaded on this object, so a second pass over the same asset would make
    // it 2.
    EXPECT_EQ(base->loadout->loadedCalls, 1);
    EXPECT_EQ(base->loadout->GetPath(), "data/Loadout.json");
    EXPECT_EQ(engine::Resources::Load<Loadout>("data/Loadout.json"), base->loadout.Get());
    // With the "assets/" prefix and without the extension, the path still leads to the same asset.
    EXPECT_EQ(engine::Resources::Load<Loadout>("assets/data/Loadout"), base->loadout.Get());
}

TEST_F(SceneFileTest, PrefabInstancesCarryOnlyTheirOverrides) {
    SceneObject& turretA = Find("TurretA");
    SceneObject& longBarrel = Find("TurretA/LongBarrel");
    auto* linkerA = turretA.GetComponent<Linker>();
    ASSERT_NE(linkerA, nullptr);
    EXPECT_EQ(turretA.GetTransform().GetPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(longBarrel.GetTransform().GetLocalPosition(), Vector3(0, 2, 0));
    // Speed comes from the override and label from the prefab, so an override replaces the fields
    // it names and leaves the others.
    EXPECT_EQ(linkerA->speed, 7.0f);
    EXPECT_EQ(linkerA->label, "turret");
    // The barrel was renamed by an override, yet the reference still finds it, because it goes by
    // id 3 and not by name.
    EXPECT_TRUE(linkerA->target == &longBarrel) << "the prefab's inner reference goes to this instance";

    // Instance 11 has no name of its own and takes the prefab's. Its path is also written without
    // ".json", which must lead to the same prefab.
    SceneObject& turretB = Find("Base/Turret");
    auto* linkerB = turretB.GetComponent<Linker>();
    ASSERT_NE(linkerB, nullptr);
    // The override of the first instance must not leak into this one. The prefab doesn't set
    // speed, so the class default of 1 is left.
    EXPECT_EQ(linkerB->speed, 1.0f);
    EXPECT_TRUE(linkerB->target == &Find("Base/Turret/Barrel"));

    auto* spotter = Find("Spotter").GetComponent<Linker>();
    // Inner id 2 picks the linker inside instance 10; without an inner id the reference goes to
    // the instance's root object.
    EXPECT_TRUE(spotter->peer == linkerA);
    EXPECT_TRUE(spotter->target == &turretA);

    // The template is in memory once, never live.
    SceneObject* root = engine::Resources::LoadPrefab("prefabs/Turret.json");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->ActiveInHierarchy());
    // The value 7 went to the instance; the shared template still has the default.
    EXPECT_EQ(root->GetComponent<Linker>()->speed, 1.0f);
}

TEST_F(SceneFileTest, ObjectsOfNestedInstancesAreReachedByTheirPath) {
    // Battery nests a turret (its object 4); the scene overrides and refers to the turret's inner objects.
    assets->Write("prefabs/Battery.json", R"({"format": 1, "objects": [
        {"id": 1, "name": "Battery"},
        {"id": 4, "prefab": "prefabs/Turret.json", "parent": 1, "overrides": [{"id": 2, "fields": {"count": 2}}]}]})");
    // In [4, 2], the 4 is the turret instance within Battery and the 2 is the linker within
    // Turret. The same form serves overrides and references.
    assets->Write("scenes/Nested.json", R"({"format": 1, "objects": [
        {"id": 1, "prefab": "prefabs/Battery.json",
         "overrides": [{"id": [4, 2], "fields": {"speed": 9}}, {"id": [4, 3], "name": "Muzzle"}]},
        {"id": 2, "name": "Spotter", "components": [{"type": "DataTestLinker", "fields": {
            "peer": {"ref": 1, "inner": [4, 2]}, "target": {"ref": 1, "inner": [4, 3]}}}]}]})");
    // The list is replaced as a whole, so Nested has to be in it before it can be requested.
    engine::SceneManager::SetBuildList({"Base", "Nested"});
    engine::SceneManager::LoadScene("Nested");
    Step(1);
    // The log was last cleared before Base was loaded, so this covers both loads. It ends the test
    // early, as the lookups below depend on Nested.
    ASSERT_EQ(LoggedErrors(), "");

    auto* turret = Find("Battery/Turret").GetComponent<Linker>();
    ASSERT_NE(turret, nullptr);
    // Two layers of overrides meet on one component: Battery sets count to 2 and the scene sets
    // speed to 9. Applying the outer one must not reset the inner one.
    EXPECT_EQ(turret->speed, 9.0f) << "the scene's override of the nested component";
    EXPECT_EQ(turret->count, 2) << "the enclosing prefab's own override stays";
    SceneObject& muzzle = Find("Battery/Turret/Muzzle");
    // Object 3 of the turret was renamed by the scene, two levels up, and the turret's own
    // reference still follows it.
    EXPECT_TRUE(turret->target == &muzzle);
    auto* spotter = Find("Spotter").GetComponent<Linker>();
    EXPECT_TRUE(spotter->peer == turret);
    EXPECT_TRUE(spotter->target == &muzzle);
}

TEST_F(SceneFileTest, EventListCallsRegisteredOperations) {
    auto* base = Find("Base").GetComponent<Linker>();
    auto* tower = Find("Tower").GetComponent<Linker>();
    ASSERT_EQ(base->onFire.Calls().size(), 3u);
    // The first call has a stored argument of 5. The second has "passArgument" and receives the 8
    // given here, so the tower ends up with 5, 8 in the order of the list. Its linker is disabled
    // in the file and still takes the calls.
    base->onFire.Invoke(engine::Value(8));
    EXPECT_EQ(tower->received, (std::vector<int>{5, 8}));
    // Here the target is the Tower object rather than a component, so the operation has to be
    // found on its linker. The argument {"ref": 1} arrives as the Base object.
    EXPECT_TRUE(tower->aimedAt == &Find("Base"));
    EXPECT_EQ(LoggedErrors(), "");
}

// Reads the lines of the load frame in order, collecting the creations and watching for one that
// follows a start.
TEST_F(SceneFileTest, HooksOfTheLoadedSceneRunInFileOrderBeforeFirstFrameHooks) {
    std::vector<std::string> creations;
    bool startSeen = false;
    bool creationAfterStart = false;
    for (const std::string& line : HookLog::LinesOfFrame(1)) {
        if (line.ends_with(".start")) {
            startSeen = true;
        }
        if (line.ends_with(".create")) {
            creations.push_back(line);
            // Stays true once set, so a single create line after the first start is enough to fail
            // the test, wherever it occurs.
            creationAfterStart = creationAfterStart || startSeen;
        }
    }
    // Root by root, each hierarchy depth first (instance 11 hangs below Base); the disabled component
    // of Tower is created too, nothing of the inactive Gate is.
    EXPECT_EQ(creations, (std::vector<std::string>{"1 Base:base.create", "1 Turret:turret.create",
                                                   "1 Tower:tower.create", "1 TurretA:turret.create",
                                                   "1 Spotter:spotter.create"}));
    EXPECT_FALSE(creationAfterStart);
}

} // namespace
} // namespace veltra::test
