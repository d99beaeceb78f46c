/*
 * Checks the soldier's shipped animation assets and how the loaders treat files with mistakes.
 * SoldierAssets loads the real clips, controller and rig, then drives an instance through its
 * parameters and direct state changes while time runs. AnimationFiles points the asset root at a
 * scratch folder, writes small JSON files there and looks at the loaded objects and the log. Log
 * checks read what has been captured since the last ClearCapture, so the capture is cleared before
 * the load under test.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "tests/engine/anim/AnimationTestKit.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::HumanBodyBones;

// Collects the captured lines above info level, in the order they were logged.
std::vector<std::string> Problems() {
    std::vector<std::string> problems;
    for (const auto& line : engine::Log::Captured()) {
        if (line.level != engine::LogLevel::Info) {
            problems.push_back(line.text);
        }
    }
    return problems;
}

class SoldierAssets : public veltra::test::AnimationFixture {
protected:
    // Returns the animator of a new instance; the loaded prefab itself is only the template.
    // ASSERT cannot be used in a function that returns a value, so a failed load is recorded with
    // EXPECT and handed on as null for the caller to assert on.
    engine::Animator* Spawn() {
        engine::SceneObject* rig = engine::Resources::LoadPrefab("animation/soldier/SoldierRig.json");
        EXPECT_NE(rig, nullptr);
        if (rig == nullptr) {
            return nullptr;
        }
        engine::SceneObject* soldier = engine::Instantiate(*rig);
        return soldier->GetComponent<engine::Animator>();
    }
};

TEST_F(SoldierAssets, LoadWithoutProblems) {
    engine::Log::ClearCapture();
    for (const char* clip : {"Idle", "Walk", "Run", "WalkBack", "StrafeLeft", "StrafeRight", "CrouchIdle",
                             "CrouchWalk", "Aim", "Fire", "Reload", "FromBelly", "FromBack", "HitReaction"}) {
        SCOPED_TRACE(clip);
        auto* loaded =
            engine::Resources::Load<engine::AnimationClip>(std::string("animation/soldier/") + clip);
        ASSERT_NE(loaded, nullptr);
        EXPECT_GT(loaded->GetLength(), 0.0f);
    }
    auto* controller = engine::Resources::Load<engine::AnimatorController>("animation/soldier/Soldier.json");
    ASSERT_NE(controller, nullptr);
    // Comparing with an empty list, not just testing for emptiness, prints the offending lines on
    // failure.
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    ASSERT_EQ(controller->Data().layers.size(), 2u);
    EXPECT_TRUE(controller->Data().layers[0].ikPass);
    // The same number as the clips listed above, so a clip added to the controller needs to be
    // added there too.
    EXPECT_EQ(controller->Data().clips.size(), 14u);
}

TEST_F(SoldierAssets, WalkRunCrouchAndShootAsAnAgentDrivesThem) {
    engine::Animator* animator = Spawn();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->IsHuman());
    for (const HumanBodyBones bone :
         {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftUpperLeg,
          HumanBodyBones::RightUpperLeg, HumanBodyBones::LeftHand}) {
        EXPECT_NE(animator->GetBoneTransform(bone), nullptr) << engine::HumanBoneName(bone);
    }
    // The rig has no neck bone, and asking for it gives null, so callers must be ready for a
    // missing bone.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Neck), nullptr);

    animator->ApplyRootMotion(true);
    animator->SetFloat("Speed", 1.4f);
    RunSeconds(1.0f);
    // One second at speed 1.4 should carry the root 1.4 units forward. The movement belongs to the
    // root alone, which is why the hips are checked to stay at zero in their own space.
    EXPECT_NEAR(animator->GetTransform().GetPosition().z, 1.4f, 0.05f);
    EXPECT_NEAR(animator->GetVelocity().z, 1.4f, 0.05f);
    const float hipsZ = animator->GetBoneTransform(HumanBodyBones::Hips)->GetLocalPosition().z;
    EXPECT_NEAR(hipsZ, 0.0f, 1e-4f) << "the walk plays in place";

    animator->SetFloat("Speed", 0.0f);
    animator->SetBool("IsCrouching", true);
    RunSeconds(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Crouch"));
    EXPECT_LT(animator->GetBoneTransform(HumanBodyBones::Hips)->GetPosition().y, 0.7f);

    // Layer 1 plays the weapon actions on top of layer 0, so firing is started there by hand at
    // the beginning of the state. After 0.45 s the shot is over and the layer has gone to Aim by
    // itself.
    animator->Play("Fire", 1, 0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Fire"));
    RunSeconds(0.45f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Aim"));

    animator->SetBool("IsCrouching", false);
    // A fade of zero length enters the state at once. It is still playing after 1 s and has
    // returned to Locomotion by 2.2 s, with crouching switched off beforehand.
    animator->CrossFadeInFixedTime("FromBack", 0.0f, 0);
    RunSeconds(1.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("FromBack"));
    RunSeconds(1.2f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
}

/// Data files written to a scratch assets folder, to see how the loaders read and report them.
class AnimationFiles : public veltra::test::AnimationFixture {
protected:
    // The root is changed after the base SetUp, which has to provide the data directory first.
    void SetUp() override {
        AnimationFixture::SetUp();
        root = DataDir() / "assets";
        std::filesystem::create_directories(root);
        engine::Resources::SetAssetsRoot(root);
    }

    void TearDown() override {
        // The assets root is shared by the whole process, so it is put back for the tests that
        // follow.
        engine::Resources::SetAssetsRoot(veltra::test::AssetsDir());
        AnimationFixture::TearDown();
    }

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before anything loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    std::filesystem::path root;
};

TEST_F(AnimationFiles, ClipEventsKeepTheirArguments) {
    Write("Other.json", R"({"format": 1, "type": "AnimationClip", "fields": {"length": 2}})");
    Write("Shot.json", R"({"format": 1, "type": "AnimationClip", "fields": {
        "length": 0.5,
        "events": [
            {"time": 0.3, "operation": "PlaySound", "argument": {"asset": "Other.json"}},
            {"time": 0.1, "operation": "AddShakeProperty", "argument": "Fire"},
            {"time": 0.2, "operation": "ThrowShell"}
        ]}})");
    auto* clip = engine::Resources::Load<engine::AnimationClip>("Shot.json");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->Events().size(), 3u);
    // Events are ordered by time, not by their place in the file: 0.3, 0.1, 0.2 become 0.1, 0.2,
    // 0.3. So AddShakeProperty comes first, ThrowShell with its null argument second and PlaySound
    // last.
    EXPECT_EQ(clip->Events()[0].operation, "AddShakeProperty");
    EXPECT_EQ(clip->Events()[0].argument, engine::Value("Fire"));
    EXPECT_TRUE(clip->Events()[1].argument.IsNull());
    ASSERT_TRUE(clip->Events()[2].argument.IsReference());
    EXPECT_EQ(engine::ResolveObject(clip->Events()[2].argument.AsReference()),
              engine::Resources::Load("Other.json"));
}

TEST_F(AnimationFiles, BrokenFilesAreReportedWithTheirPath) {
    Write("BadEvent.json", R"({"format": 1, "type": "AnimationClip", "fields": {
        "events": [{"time": "soon", "operation": "Step", "extra": 1}]}})");
    engine::Log::ClearCapture();
    // A clip with a malformed event is refused as a whole, unlike the controller below, which
    // loses only its faulty parts.
    EXPECT_EQ(engine::Resources::Load("BadEvent.json"), nullptr);
    const auto problems = Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("BadEvent.json"), std::string::npos);

    // Holds five mistakes: an unknown default state, an unknown destination, an unknown parameter,
    // a Greater test on a Bool, and a transition with no condition. The last transition is valid,
    // since Speed is accepted as a number without a stated type.
    Write("Tangled.json", R"({"format": 1, "type": "AnimatorController", "fields": {
        "parameters": [{"name": "Go", "type": "Bool"}, {"name": "Speed"}],
        "layers": [{"name": "Base", "defaultState": "Nowhere", "states": [
            {"name": "A", "transitions": [
                {"destination": "Missing", "conditions": [{"mode": "If", "parameter": "Go"}]},
                {"destination": "B", "conditions": [{"mode": "If", "parameter": "Ghost"}]},
                {"destination": "B", "conditions": [{"mode": "Greater", "parameter": "Go", "threshold": 1}]},
                {"destination": "B"},
                {"destination": "B", "conditions": [{"mode": "Less", "parameter": "Speed", "threshold": 1}]}
            ]},
            {"name": "B"}]}]}})");
    engine::Log::ClearCapture();
    auto* controller = engine::Resources::Load<engine::AnimatorController>("Tangled.json");
    ASSERT_NE(controller, nullptr) << "mistakes inside a controller leave out the parts, not the file";
    // Names are resolved, and mistakes reported, when the controller is first used.
    EXPECT_TRUE(Problems().empty());
    ASSERT_EQ(controller->Data().layers.size(), 1u);
    // Read only after Data() has been called above, because that first use is what produces the
    // reports.
    const auto reported = Problems();
    EXPECT_EQ(reported.size(), 5u);
    for (const std::string& line : reported) {
        // Each report must begin with the file and the layer, so that an author can find the
        // place.
        EXPECT_EQ(line.rfind("assets/Tangled.json: layer 'Base': ", 0), 0u) << line;
    }
    EXPECT_EQ(controller->Data().layers[0].states[0].transitions.size(), 1u)
        << "only the sound transition stays";
}

} // namespace
