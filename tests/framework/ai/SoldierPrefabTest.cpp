/*
 * Loads the enemy and ally soldier prefabs and checks them first as data, then in motion. The
 * first test compares each prefab's hierarchy with the shared rig by object name and looks at
 * components, layers and materials. The other two instantiate soldiers on a floor and advance the
 * scene with Step, sampling the animator and bone angles after each frame. The captured log is
 * shared by all of these checks, so it is cleared just before the action whose messages count.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/ai/AIAnimatorAgent.h"
#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/ai/DestinationMap.h"
#include "framework/footsteps/AIFootstepSoundSystem.h"
#include "framework/health/AIHealth.h"
#include "tests/framework/ai/AITestSupport.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace VeltraFPSRuntime::AI::test {
namespace {

using engine::Vector3;

class SoldierPrefabTest : public AIFixture {};

/// Every object below `root` (itself included) by its name.
std::map<std::string, engine::SceneObject*> ByName(engine::SceneObject& root) {
    std::map<std::string, engine::SceneObject*> objects;
    root.VisitHierarchy(true, [&objects](engine::SceneObject& object) {
        // The name is the key, so of two objects with the same name the one visited later replaces
        // the earlier. Comparing bones by name therefore needs names that are unique within a
        // soldier.
        objects[object.GetName()] = &object;
        return true;
    });
    return objects;
}

TEST_F(SoldierPrefabTest, BothVariantsLoadCleanlyOnTheRigWithEveryPartInPlace) {
    engine::SceneObject* rig = engine::Resources::LoadPrefab("animation/soldier/SoldierRig.json");
    ASSERT_NE(rig, nullptr);
    const auto bones = ByName(*rig);

    struct Case {
        const char* prefab;
        const char* layer;
        const char* uniform;
    };

    const Case cases[] = {
        {"prefabs/SoldierEnemy.json", "AI Enemy", "data/materials/soldier/EnemyUniform.json"},
        {"prefabs/SoldierAlly.json", "AI Friendly", "data/materials/soldier/AllyUniform.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        // Messages captured earlier, for instance while loading the previous variant, would
        // otherwise count against this prefab.
        engine::Log::ClearCapture();
        engine::SceneObject* soldier = engine::Resources::LoadPrefab(c.prefab);
        ASSERT_NE(soldier, nullptr);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(Problems().empty()) << Problems().front();
        EXPECT_EQ(soldier->GetTag(), "AI");
        const int layer = engine::Layers::NameToLayer(c.layer);
        auto* animator = soldier->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->GetController(), nullptr);
        EXPECT_EQ(animator->GetController()->GetPath(), "animation/soldier/Soldier.json");
        EXPECT_NE(soldier->GetComponent<engine::NavMeshAgent>(), nullptr);
        EXPECT_NE(soldier->GetComponent<engine::CapsuleCollider>(), nullptr);
        EXPECT_NE(soldier->GetComponent<engine::AudioSource>(), nullptr);
        EXPECT_NE(soldier->GetComponent<AIAnimatorAgent>(), nullptr);
        auto* footsteps = soldier->GetComponent<AIFootstepSoundSystem>();
        ASSERT_NE(footsteps, nullptr);
        EXPECT_NE(footsteps->GetFootstepMapping(), nullptr);
        // Both values are bit masks, so a non-zero AND means that the footstep ray's mask includes
        // the layer this variant is on.
        EXPECT_FALSE(engine::Layers::GetMask({c.layer}) & footsteps->GetGroundLayer())
            << "the surface ray passes through the soldiers' own bodies";
        auto* core = soldier->GetComponent<AICore>();
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->GetDefaultBehaviour(), "Patrol");
        EXPECT_NE(dynamic_cast<AIWalkingBehaviour*>(core->GetBehaviour("Patrol")), nullptr);

        const auto parts = ByName(*soldier);
        // The skeleton is the rig's: the same bones under the same parents at the same places.
        for (const auto& [name, bone] : bones) {
            // The soldier's own root stands in for the rig's root and may have another name, so
            // there is no counterpart to look up.
            if (bone == rig) {
                continue;
            }
            SCOPED_TRACE(name);
            const auto found = parts.find(name);
            ASSERT_NE(found, parts.end());
            const engine::Transform& copy = found->second->GetTransform();
            // A bone directly under the rig's root must sit directly under the soldier, whose name
            // differs from the rig's. Hips is expected under the soldier, for example, while a
            // bone under Hips is expected under an object of that same name.
            EXPECT_EQ(copy.GetParent()->GetSceneObject().GetName(),
                      bone->GetTransform().GetParent() == &rig->GetTransform()
                          ? soldier->GetName()
                          : bone->GetTransform().GetParent()->GetSceneObject().GetName());
            EXPECT_EQ(copy.GetLocalPosition(), bone->GetTransform().GetLocalPosition());
        }
        int boneColliders = 0;
        int meshes = 0;
        bool uniformUsed = false;
        for (const auto& [name, object] : parts) {
            EXPECT_EQ(object->GetLayer(), layer) << name;
            // The root has a capsule of its own, which must not count as a bone collider, so the
            // root is left out even if its name matches a bone's.
            if (bones.contains(name) && object != soldier &&
                object->GetComponent<engine::Collider>() != nullptr) {
                ++boneColliders;
            }
            if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
                ++meshes;
                ASSERT_NE(renderer->GetSharedMaterial(), nullptr) << name;
                EXPECT_NE(object->GetComponent<engine::MeshFilter>()->GetSharedMesh(), nullptr) << name;
                // One renderer with the variant's uniform is enough, because other parts may wear
                // other materials.
                uniformUsed = uniformUsed || renderer->GetSharedMaterial()->GetPath() == c.uniform;
            }
        }
        // Three on the trunk and head, plus upper and lower parts of two arms and two legs: 3 + 8
        // = 11.
        EXPECT_EQ(boneColliders, 11) << "hips, spine, head, upper and lower arms and legs";
        EXPECT_GE(meshes, 20);
        EXPECT_TRUE(uniformUsed) << "the variant wears its own colour";
    }
}

TEST_F(SoldierPrefabTest, TheSoldierWalksToAPointAnimatedAndWithFootstepsOnConcrete) {
    auto* concrete = engine::Resources::Load<engine::PhysicsMaterial>("data/materials/Concrete.json");
    ASSERT_NE(concrete, nullptr);
    BuildFloor(24.0f, concrete);
    const Vector3 start{-5.0f, 0.0f, 0.0f};
    const Vector3 target{5.0f, 0.0f, 0.0f};
    engine::SceneObject* points = CreateObject("Route");
    engine::SceneObject* first = CreateObject("Start");
    first->GetTransform().SetPosition(start);
    engine::SceneObject* second = CreateObject("Target");
    second->GetTransform().SetPosition(target);
    auto* map = points->AddComponent<DestinationMap>();
    // The soldier is spawned on the first point, so the walk being measured is the 10 units to the
    // second.
    map->SetDestinations({&first->GetTransform(), &second->GetTransform()});

    engine::Log::ClearCapture();
    engine::SceneObject* soldier = engine::Instantiate(
        *engine::Resources::LoadPrefab("prefabs/SoldierEnemy.json"), start, engine::IdentityRotation());
    auto* patrol = dynamic_cast<AIWalkingBehaviour*>(soldier->GetComponent<AICore>()->GetBehaviour("Patrol"));
    ASSERT_NE(patrol, nullptr);
    // The route is handed over before the first Step, so no frame of the patrol runs without it.
    patrol->SetDestinationMap(map);
    std::vector<std::string> steps;
    soldier->GetComponent<AIFootstepSoundSystem>()->OnPlaySoundCallback().Add(
        [&steps](engine::AudioClip& clip) { steps.push_back(clip.GetPath()); });
    auto* animator = soldier->GetComponent<engine::Animator>();
    engine::Transform* leg = soldier->GetTransform().Find("Hips/LeftUpperLeg");
    ASSERT_NE(leg, nullptr);

    // A negative value means not arrived. The loop ends at the first frame within half a unit of
    // the target, or after 600 frames, which are ten seconds.
    float arrival = -1.0f;
    float fastest = 0.0f;
    std::set<float> legAngles;
    for (int frame = 0; frame < 60 * 10 && arrival < 0.0f; ++frame) {
        Step(1);
        const Vector3 position = soldier->GetTransform().GetPosition();
        fastest = std::max(fastest, animator->GetFloat("Speed"));
        // Rounding to whole degrees makes the size of the set count distinct leg poses rather than
        // tiny float differences.
        legAngles.insert(std::round(leg->GetLocalEulerAngles().x));
        EXPECT_LT(std::abs(position.y), 0.05f) << "the boots stay on the floor";
        // Height is dropped so that only the distance along the floor decides the arrival.
        if (glm::distance(Vector3(position.x, 0.0f, position.z), target) < 0.5f) {
            arrival = static_cast<float>(frame) / 60.0f;
        }
    }
    EXPECT_TRUE(Problems().empty()) << Problems().front();
    ASSERT_GT(arrival, 0.0f) << "the soldier reached the point";
    // Stopping half a unit short leaves 9.5 units, about 6.8 seconds at a speed of 1.4, so the
    // limit allows some two seconds for starting and turning.
    EXPECT_LT(arrival, 9.0f);
    EXPECT_NEAR(fastest, 1.4f, 0.1f) << "the walk blends in at the agent's speed";
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
    EXPECT_GT(legAngles.size(), 20u) << "the legs swing";
    ASSERT_GE(steps.size(), 10u) << "a step every half second of walking";
    for (std::size_t index = 0; index < steps.size(); ++index) {
        // The four clips must play in rotation: index 0 expects concrete_1, index 3 concrete_4,
        // and index 4 concrete_1 again.
        EXPECT_EQ(steps[index], "sounds/footsteps/concrete_" + std::to_string(index % 4 + 1) + ".wav");
    }
}

TEST_F(SoldierPrefabTest, AHitSoldierFlinchesWithoutWarningsAndReturnsToLocomotion) {
    BuildFloor(24.0f);

    struct Case {
        const char* prefab;
    };

    const Case cases[] = {{"prefabs/SoldierEnemy.json"}, {"prefabs/SoldierAlly.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::SceneObject* soldier = engine::Instantiate(*engine::Resources::LoadPrefab(c.prefab),
                                                           Vector3(0.0f), engine::IdentityRotation());
        ASSERT_NE(soldier, nullptr);
        auto* health = soldier->GetComponent<AIHealth>();
        ASSERT_NE(health, nullptr);
        auto* animator = soldier->GetComponent<engine::Animator>();
        engine::Transform* spine = soldier->GetTransform().Find("Hips/Spine");
        ASSERT_NE(spine, nullptr);
        // Half a second lets the pose settle, because the lean read below is the baseline for
        // measuring the flinch.
        Step(30);
        ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
        const float restingLean = spine->GetLocalEulerAngles().x;

        engine::Log::ClearCapture();
        health->TakeDamage(10);
        EXPECT_TRUE(Problems().empty()) << Problems().front();
        EXPECT_EQ(health->GetHealth(), 90);
        float deepestFlinch = 0.0f;
        bool reacted = false;
        for (int frame = 0; frame < 20; ++frame) {
            Step(1);
            // The reaction state can be seen only while it plays, so one sighting in any of the 20
            // frames is kept.
            reacted = reacted || animator->GetCurrentAnimatorStateInfo(0).IsName("Hit Reaction");
            const float lean = spine->GetLocalEulerAngles().x;
            // Euler angles come back in [0, 360): a lean back reads just below 360.
            const float signedLean = lean > 180.0f ? lean - 360.0f : lean;
            // The most negative difference is kept. With a resting lean of 0, a reading of 350
            // becomes -10, which passes the limit of -5 below.
            deepestFlinch = std::min(deepestFlinch, signedLean - restingLean);
        }
        EXPECT_TRUE(reacted);
        EXPECT_LT(deepestFlinch, -5.0f) << "the spine jerks back";
        Step(60);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
        EXPECT_TRUE(Problems().empty()) << Problems().front();
        // The next variant is spawned at the same origin, so this one is destroyed and a frame is
        // run before the loop goes on.
        engine::Destroy(soldier);
        Step(1);
    }
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
