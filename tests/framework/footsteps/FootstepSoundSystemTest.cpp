/*
 * Drives the footstep sound system frame by frame and checks which clips it plays and when. A
 * scripted subclass replaces the character's motion with plain fields, so a test sets a velocity
 * or a ground state and then steps the scene. The fixture lays out a row of tiles with different
 * physics materials, and each character it makes reports its clips through the play callback into
 * one shared list. Tests clear or read that list between runs. Later tests replace the tiles with
 * terrain, and the scripted character with a navigating agent, whose steps follow its own
 * movement.
 */
#include "framework/footsteps/FootstepSoundSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Texture.h"
#include "engine/terrain/Terrain.h"
#include "framework/ai/AICore.h"
#include "framework/ai/AIIdleBehaviour.h"
#include "framework/footsteps/AIFootstepSoundSystem.h"
#include "framework/footsteps/FootstepMapping.h"
#include "tests/framework/ai/AITestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace VeltraFPSRuntime {
namespace {

using engine::Vector3;

/// A footstep system whose character a test moves by hand.
class ScriptedFootsteps final : public FootstepSoundSystem {
public:
    using FootstepSoundSystem::GetCurrentRate;

    // The system reads these fields through the overrides below, so a change counts from the next
    // frame or direct query. The velocity does not move the transform: a "walking" character stays
    // on its tile until MoveTo is called.
    Vector3 velocity{0.0f};
    bool grounded = true;
    bool jumped = false;

    // Makes the type known to reflection along with its base. SetUp calls it before a character is
    // created.
    static void Register() {
        engine::TypeBuilder<ScriptedFootsteps>("ScriptedFootsteps").Base<FootstepSoundSystem>();
    }

protected:
    bool IsJumped() const override { return jumped; }

    bool IsGrounded() const override { return grounded; }

    Vector3 GetVelocity() const override { return velocity; }
};

// One callback: the clip's resource path and the scene time at which it was reported, which lets
// tests check both order and spacing.
struct Played {
    std::string clip;
    float time;
};

/// Six 4 m tiles side by side along x: concrete, metal, wood, grass, dirt and one the mapping lacks.
class FootstepSoundSystemTest : public AI::test::AIFixture {
protected:
    static constexpr const char* kSurfaces[] = {"Concrete", "Metal", "Wood", "Grass", "Dirt"};

    // The order matters: the sixth material must exist before the tile loop uses it, and the tiles
    // are in place before the closing step. If the mapping fails to load, the fatal assertion ends
    // SetUp and the test body is not run.
    void SetUp() override {
        AIFixture::SetUp();
        ScriptedFootsteps::Register();
        // The resource store takes over the material. The fixture keeps a plain pointer to it for
        // the sixth tile and for the failed lookup in the mapping test.
        unmapped = static_cast<engine::PhysicsMaterial*>(engine::Resources::Add(
            "data/materials/Unmapped.json", std::make_unique<engine::PhysicsMaterial>()));
        auto* level = CreateObject("Tiles")->AddComponent<engine::LevelGeometry>();
        for (int tile = 0; tile < 6; ++tile) {
            engine::LevelShape shape;
            // A centre at -0.5 with a height of 1 puts the walking surface at y = 0, which is what
            // the 0.3 m standing height is measured from.
            shape.center = {TileX(tile), -0.5f, 0.0f};
            shape.size = {4.0f, 1.0f, 4.0f};
            // The bound also protects the array access, since kSurfaces has five names and tile 5
            // has none.
            shape.physicsMaterial = tile < 5 ? engine::Resources::Load<engine::PhysicsMaterial>(
                                                   std::string("data/materials/") + kSurfaces[tile] + ".json")
                                             : unmapped;
            level->AddShape(shape);
        }
        mapping = engine::Resources::Load<FootstepMapping>("data/footsteps/FootstepMapping.json");
        ASSERT_NE(mapping, nullptr);
        Step(1);
    }

    // Gives the centres -10, -6, -2, 2, 6 and 10. As the tiles are 4 m wide, neighbours touch and
    // the row covers x from -12 to 12.
    static float TileX(int tile) { return -10.0f + 4.0f * static_cast<float>(tile); }

    /// A character standing 0.3 m above the middle of `tile`.
    ScriptedFootsteps* Character(int tile, bool withMapping = true) {
        engine::SceneObject* object = CreateObject("Character");
        object->GetTransform().SetPosition({TileX(tile), 0.3f, 0.0f});
        object->AddComponent<engine::AudioSource>();
        auto* footsteps = object->AddComponent<ScriptedFootsteps>();
        // The ground is 0.3 m below the character, so a 1 m ray reaches it, while a character
        // lifted to 3 m finds nothing.
        footsteps->SetRange(1.0f);
        if (withMapping) {
            footsteps->SetFootstepMapping(mapping);
        }
        // The callback captures the fixture, so several characters in one test would write to the
        // same list.
        footsteps->OnPlaySoundCallback().Add([this](engine::AudioClip& clip) {
            played.push_back({clip.GetPath(), engine::Time::TimeSinceStart()});
        });
        return footsteps;
    }

    static void MoveTo(ScriptedFootsteps& footsteps, int tile) {
        footsteps.GetTransform().SetPosition({TileX(tile), 0.3f, 0.0f});
    }

    std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        for (const Played& entry : played) {
            clips.push_back(entry.clip);
        }
        return clips;
    }

    FootstepMapping* mapping = nullptr;
    engine::PhysicsMaterial* unmapped = nullptr;
    std::vector<Played> played;
};

// The speed is compared as a square, without taking a root. With the default bands 1.5 m/s gives
// 2.25 and 1.87 gives about 3.50, both inside. 1.2 gives 1.44 and 1.9 gives 3.61, both outside.
// Outside the bands the rate is 0, which means no steps.
TEST_F(FootstepSoundSystemTest, TheRateIsTheFirstIntervalHoldingTheSquaredSpeed) {
    ScriptedFootsteps* footsteps = Character(0);

    struct Case {
        const char* name;
        float speed;
        float rate;
    };

    const Case cases[] = {
        {"standing", 0.0f, 0.0f},
        {"below the bands", 1.2f, 0.0f},
        {"squared speed 1.5", std::sqrt(1.5f), 1.5f},
        {"walking at 1.5 m/s", 1.5f, 1.5f},
        {"just inside at 1.87 m/s", 1.87f, 1.5f},
        {"faster than the bands", 1.9f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        footsteps->velocity = {0.0f, 0.0f, c.speed};
        EXPECT_FLOAT_EQ(footsteps->GetCurrentRate(), c.rate);
    }
    // Each interval is the rate followed by the lower and upper squared speed. The two bands
    // overlap from 1 to 9, so their order in the list decides there.
    footsteps->SetStepInterval({{0.6f, 1.0f, 9.0f}, {0.3f, 1.0f, 36.0f}});
    // The squared speed is 4 + 4 = 8, which lies in both bands. The vertical part counts too:
    // without it the square would be 4.
    footsteps->velocity = {0.0f, 2.0f, 2.0f};
    EXPECT_FLOAT_EQ(footsteps->GetCurrentRate(), 0.6f) << "the first band that holds wins";
    // 16 + 9 = 25 is past the first band's 9, so the second band applies.
    footsteps->velocity = {4.0f, 0.0f, 3.0f};
    EXPECT_FLOAT_EQ(footsteps->GetCurrentRate(), 0.3f);
}

// The first step comes after a full interval, not at once. With about 1.517 s between steps they
// fall near 1.5, 3.0 and 4.6 s, so five seconds hold three. A step at time zero would make it
// four.
TEST_F(FootstepSoundSystemTest, StepsSoundEveryRatePlusOneFrameInTheirOrder) {
    ScriptedFootsteps* footsteps = Character(0);
    footsteps->velocity = {1.5f, 0.0f, 0.0f};
    RunSeconds(5.0f);
    ASSERT_EQ(played.size(), 3u);
    for (std::size_t index = 1; index < played.size(); ++index) {
        EXPECT_NEAR(played[index].time - played[index - 1].time, 1.5f + 1.0f / 60.0f, 1e-3f);
    }
    EXPECT_EQ(Clips(),
              (std::vector<std::string>{"sounds/footsteps/concrete_1.wav", "sounds/footsteps/concrete_2.wav",
                                        "sounds/footsteps/concrete_3.wav"}));
    // The index counts from zero and points at the clip played last, here concrete_3.
    EXPECT_EQ(footsteps->GetSoundIndex(), 2);

    played.clear();
    footsteps->velocity = {1.9f, 0.0f, 0.0f};
    RunSeconds(4.0f);
    EXPECT_TRUE(played.empty()) << "the default bands end at about 1.87 m/s";
}

TEST_F(FootstepSoundSystemTest, TheClipSetIsTheOneOfThePhysicsMaterialUnderTheFeet) {
    ScriptedFootsteps* footsteps = Character(0);
    // One wide band with a short rate packs many steps into each tile's run: 0.1 s plus a frame is
    // about 0.117 s, or roughly twelve steps in 1.5 s. The check asks for just eight.
    footsteps->SetStepInterval({{0.1f, 0.5f, 50.0f}});
    // Clips play in order by default, so random play has to be chosen.
    footsteps->SetPlaySoundType(PlaySoundType::Random);
    footsteps->velocity = {1.5f, 0.0f, 0.0f};
    for (int tile = 0; tile < 5; ++tile) {
        const std::string surface = kSurfaces[tile];
        SCOPED_TRACE(surface);
        MoveTo(*footsteps, tile);
        // Drops the clips of the previous tile, which would fail the prefix check for this one.
        played.clear();
        RunSeconds(1.5f);
        ASSERT_GE(played.size(), 8u);
        std::set<std::string> distinct;
        for (const Played& entry : played) {
            std::string lower = surface;
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            // Searching backwards from position 0 can match at the very start only, so this is a
            // "starts with" test. The surface name is lowered because the sound files are named in
            // lower case.
            EXPECT_EQ(entry.clip.rfind("sounds/footsteps/" + lower + "_", 0), 0u) << entry.clip;
            distinct.insert(entry.clip);
        }
        EXPECT_GE(distinct.size(), 2u) << "random play draws from the whole set";
    }
}

TEST_F(FootstepSoundSystemTest, AnUnmappedSurfaceIsSilentAndTheStepWaitsForKnownGround) {
    ScriptedFootsteps* footsteps = Character(5);
    footsteps->velocity = {1.5f, 0.0f, 0.0f};
    // Twice the 1.5 s rate, so a step is overdue by the time the character reaches known ground.
    RunSeconds(3.0f);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(footsteps->GetSurfaceSounds(), FootstepSounds::Empty());
    EXPECT_GT(footsteps->GetCurrentInterval(), 0.0f) << "the interval stays started while nothing plays";
    MoveTo(*footsteps, 1);
    Step(2);
    ASSERT_EQ(played.size(), 1u) << "the overdue step sounds as soon as the ground is known";
    // The first clip of the set shows that the silent time on unmapped ground did not advance the
    // play order.
    EXPECT_EQ(played[0].clip, "sounds/footsteps/metal_1.wav");

    // The metal tile is still straight below, but 3 m away against a range of 1 m.
    footsteps->GetTransform().SetPosition({TileX(1), 3.0f, 0.0f});
    EXPECT_EQ(footsteps->GetSurfaceSounds(), FootstepSounds::Empty()) << "the ray is only `range` long";
}

// A step every 0.2 s plus one frame gives six in 1.4 s. With four wood clips the expected numbers
// run 1, 2, 3, 4, 1, 2, so the wrap back to the first is covered.
TEST_F(FootstepSoundSystemTest, SequentialPlayCyclesThroughEveryClipFromTheFirst) {
    ScriptedFootsteps* footsteps = Character(2);
    footsteps->SetStepInterval({{0.2f, 0.5f, 50.0f}});
    footsteps->velocity = {1.5f, 0.0f, 0.0f};
    RunSeconds(1.4f);
    ASSERT_GE(played.size(), 6u);
    for (std::size_t index = 0; index < 6; ++index) {
        EXPECT_EQ(played[index].clip, "sounds/footsteps/wood_" + std::to_string(index % 4 + 1) + ".wav");
    }
}

TEST_F(FootstepSoundSystemTest, JumpsAndLandingsSoundOnceAndALandingCanBeSilenced) {
    ScriptedFootsteps* footsteps = Character(3);
    Step(2);
    ASSERT_TRUE(played.empty()) << "standing still plays nothing";

    // The jump flag is up for a single frame, while the character stays off the ground for six.
    // One jump sound must come out of it, with no step or landing in the air.
    footsteps->jumped = true;
    footsteps->grounded = false;
    Step(1);
    footsteps->jumped = false;
    Step(5);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"sounds/player/jump.wav"}));
    EXPECT_EQ(footsteps->GetCurrentInterval(), 0.0f) << "the step interval stops in the air";

    // A landing is the change from airborne to grounded. The two further frames on the ground must
    // not sound it again.
    footsteps->grounded = true;
    Step(3);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"sounds/player/jump.wav", "sounds/player/land.wav"}));

    footsteps->IgnoreNextLand();
    // Leaves the ground twice without the jump flag, so no jump sound is due. Of these two
    // landings one adds a clip, which makes two in the list with the earlier one.
    for (int landing = 0; landing < 2; ++landing) {
        footsteps->grounded = false;
        Step(2);
        footsteps->grounded = true;
        Step(2);
    }
    EXPECT_EQ(Clips(), (std::vector<std::string>{"sounds/player/jump.wav", "sounds/player/land.wav",
                                                 "sounds/player/land.wav"}))
        << "exactly one landing is silent";
}

// Both a walking speed and a held jump flag ask for sounds here, so the silence comes from the
// absent mapping.
TEST_F(FootstepSoundSystemTest, NothingPlaysWithoutAMapping) {
    ScriptedFootsteps* footsteps = Character(0, false);
    footsteps->velocity = {1.5f, 0.0f, 0.0f};
    footsteps->jumped = true;
    RunSeconds(3.0f);
    EXPECT_TRUE(played.empty());
}

TEST_F(FootstepSoundSystemTest, OnTerrainTheDominantTextureChoosesTheSounds) {
    auto* grassTexture =
        engine::Resources::Add("textures/TestGrass.png", std::make_unique<engine::Texture>(1, 1));
    engine::Resources::Add("textures/TestDirt.png", std::make_unique<engine::Texture>(1, 1));
    auto* terrainMapping = static_cast<FootstepMapping*>(
        engine::Resources::Add("data/footsteps/TestTerrain.json", std::make_unique<FootstepMapping>()));
    auto* grassStep = engine::Resources::Load<engine::AudioClip>("sounds/footsteps/grass_2.wav");
    // The mapping is keyed by object, so a terrain texture can be a key just as a physics material
    // can. The jump and land lists stay empty.
    terrainMapping->Add(engine::Ref<engine::Object>(grassTexture), FootstepSounds({grassStep}, {}, {}));
    // The texture of the terrain's other layer is in no entry.

    engine::SceneObject* ground = CreateObject("Ground");
    ground->SetTag("Terrain");
    // With flat heights of 0 the terrain surface lies at y = 4 and spans x from -5 to 5. A
    // character at 4.3 is 0.3 m above it, and its 1 m ray cannot reach the tiles at y = 0.
    ground->GetTransform().SetPosition({-5.0f, 4.0f, -5.0f});
    auto data = std::make_unique<engine::TerrainData>();
    data->SetSize({10.0f, 1.0f, 10.0f});
    data->SetLayers({{"Grass", "textures/TestGrass.png"}, {"Dirt", "textures/TestDirt.png"}});
    // Two cells along x with one weight per layer: grass 0.9 against dirt 0.1 on the left, grass
    // 0.2 against dirt 0.8 on the right. So x = -2 is mostly grass and x = 2 mostly dirt.
    data->SetAlphamaps(2, 1, {0.9f, 0.1f, 0.2f, 0.8f});
    ground->AddComponent<engine::Terrain>()->SetTerrainData(data.get());
    ground->AddComponent<engine::TerrainCollider>()->SetHeights(2, 2, {0.0f, 0.0f, 0.0f, 0.0f},
                                                                {10.0f, 1.0f, 10.0f});
    Step(1);

    ScriptedFootsteps* footsteps = Character(0);
    // Replaces the shared mapping that Character has just set. The surface is then queried
    // directly, with no frame run between moving and asking.
    footsteps->SetFootstepMapping(terrainMapping);
    footsteps->GetTransform().SetPosition({-2.0f, 4.3f, 0.0f});
    const FootstepSounds grass = footsteps->GetSurfaceSounds();
    ASSERT_EQ(grass.GetStepSoundsLength(), 1);
    EXPECT_EQ(grass.GetStepSound(0), grassStep);
    footsteps->GetTransform().SetPosition({2.0f, 4.3f, 0.0f});
    EXPECT_EQ(footsteps->GetSurfaceSounds(), FootstepSounds::Empty()) << "an unmapped texture has no sounds";

    // The same spot that gave grass above, so the tag is the one thing that differs.
    ground->SetTag("Untagged");
    footsteps->GetTransform().SetPosition({-2.0f, 4.3f, 0.0f});
    EXPECT_EQ(footsteps->GetSurfaceSounds(), FootstepSounds::Empty())
        << "untagged, the terrain counts by its physics material, and it has none";
}

TEST_F(FootstepSoundSystemTest, AnAgentStepsAtItsCoresVelocityAndIsSwitchedWithIt) {
    auto* concrete = engine::Resources::Load<engine::PhysicsMaterial>("data/materials/Concrete.json");
    BuildFloor(20.0f, concrete);
    auto idle = std::make_shared<AI::AIIdleBehaviour>();
    idle->SetName("Idle");
    AI::AICore* core = CreateCore("Agent", {idle}, "Idle", true, {0.0f, 5.0f, 0.0f});
    // The object is inactive while the sound components are added, so mapping, range and callback
    // are in place before it wakes.
    core->GetSceneObject().SetActive(false);
    core->GetSceneObject().AddComponent<engine::AudioSource>();
    auto* footsteps = core->GetSceneObject().AddComponent<AIFootstepSoundSystem>();
    footsteps->SetFootstepMapping(mapping);
    footsteps->SetRange(0.6f);
    footsteps->OnPlaySoundCallback().Add([this](engine::AudioClip& clip) {
        played.push_back({clip.GetPath(), engine::Time::TimeSinceStart()});
    });
    core->GetSceneObject().SetActive(true);
    engine::NavMeshAgent* agent = core->GetNavMeshAgent();
    agent->Warp({-8.0f, 0.0f, 0.0f});
    agent->SetSpeed(1.5f);
    // High enough to reach 1.5 m/s within a few frames. Slower speeds square to less than the
    // default band and would delay the first step.
    agent->SetAcceleration(50.0f);
    ASSERT_TRUE(agent->SetDestination({8.0f, 0.0f, 0.0f}));
    RunSeconds(5.0f);
    ASSERT_GE(played.size(), 2u) << "at 1.5 m/s a step every 1.5 s";
    EXPECT_LE(played.size(), 4u);
    for (const Played& entry : played) {
        // Checks the folder and not the surface, as the fixture's tiles lie along the same line as
        // the path.
        EXPECT_EQ(entry.clip.rfind("sounds/footsteps/", 0), 0u) << "never a jump or a landing";
    }

    core->Enabled(false);
    EXPECT_FALSE(footsteps->IsEnabled());
    const std::size_t before = played.size();
    // Twice the step interval, so a system left running on a walking agent would have been heard.
    RunSeconds(3.0f);
    EXPECT_EQ(played.size(), before);
    core->Enabled(true);
    EXPECT_TRUE(footsteps->IsEnabled());
}

// Checks the loaded mapping data itself: four numbered step clips for each surface, and the same
// jump and land clip for all five.
TEST_F(FootstepSoundSystemTest, TheMappingGivesEverySurfaceOfTheSoundSetItsClips) {
    EXPECT_EQ(mapping->GetMappingLength(), 5);
    for (const char* surface : kSurfaces) {
        SCOPED_TRACE(surface);
        auto* material = engine::Resources::Load<engine::PhysicsMaterial>(std::string("data/materials/") +
                                                                          surface + ".json");
        FootstepSounds sounds;
        ASSERT_TRUE(mapping->TryGetValue(engine::Ref<engine::Object>(material), sounds));
        std::string lower = surface;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        ASSERT_EQ(sounds.GetStepSoundsLength(), 4);
        for (int index = 0; index < 4; ++index) {
            engine::AudioClip* clip = sounds.GetStepSound(index);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->GetPath(),
                      "sounds/footsteps/" + lower + "_" + std::to_string(index + 1) + ".wav");
            EXPECT_GT(clip->Length(), 0.1f);
        }
        ASSERT_NE(sounds.GetRandomJumpSound(), nullptr);
        EXPECT_EQ(sounds.GetRandomJumpSound()->GetPath(), "sounds/player/jump.wav");
        ASSERT_NE(sounds.GetRandomLandSound(), nullptr);
        EXPECT_EQ(sounds.GetRandomLandSound()->GetPath(), "sounds/player/land.wav");
    }
    FootstepSounds none;
    EXPECT_FALSE(mapping->TryGetValue(engine::Ref<engine::Object>(unmapped), none));
}

// Equality goes by the identity of the lists, not their contents. A copy shares its source's lists
// and is equal to it, while two separately made empty sets are not. Asking an empty set for a clip
// gives null, even at index 0.
TEST(FootstepSoundsTest, OnlyCopiesOfTheEmptySoundsEqualThem) {
    const FootstepSounds copy = FootstepSounds::Empty();
    EXPECT_EQ(copy, FootstepSounds::Empty());
    EXPECT_FALSE(FootstepSounds() == FootstepSounds::Empty()) << "empty lists of its own are other lists";
    EXPECT_EQ(copy.GetRandomStepSound(), nullptr);
    EXPECT_EQ(copy.GetStepSound(0), nullptr);
    FootstepSounds shared;
    FootstepSounds alias = shared;
    // The setter puts a new list in place instead of changing the shared one, so the alias keeps
    // the old list. Both are empty and still differ.
    shared.SetStepSounds({});
    EXPECT_FALSE(alias == shared) << "setting a list gives a new one";
}

} // namespace
} // namespace VeltraFPSRuntime
