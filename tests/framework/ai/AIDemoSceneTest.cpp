/*
 * Loads the demo scene and lets its four agents patrol for twenty seconds. After one frame it
 * notes each agent's position and chosen route point and hooks its footstep callback, counting
 * sounds by agent and surface. At the end each agent must have moved, chosen another point and
 * stepped on at least two surfaces, with no warning or error logged.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/ai/AICore.h"
#include "framework/ai/AIWalkingBehaviour.h"
#include "framework/footsteps/AIFootstepSoundSystem.h"
#include "tests/framework/ai/AITestSupport.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <map>

namespace VeltraFPSRuntime::AI::test {
namespace {

class AIDemoSceneTest : public AIFixture {};

TEST_F(AIDemoSceneTest, TheSoldiersWalkTheirRoutesWithFootsteps) {
    engine::SceneManager::LoadScene("AIDemo");
    // The default behaviours start in the first frame, so the active behaviour can be inspected
    // only after it.
    Step(1);
    ASSERT_EQ(engine::SceneManager::ActiveScene().GetName(), "AIDemo");
    const std::vector<AICore*> cores = engine::FindObjectsOfType<AICore>();
    ASSERT_EQ(cores.size(), 4u);
    std::map<std::string, engine::Vector3> starts;
    std::map<std::string, std::map<std::string, int>> steps;
    for (AICore* core : cores) {
        const std::string name = core->GetSceneObject().GetName();
        starts[name] = core->GetTransform().GetPosition();
        auto* walking = dynamic_cast<AIWalkingBehaviour*>(core->GetActiveBehaviour());
        ASSERT_NE(walking, nullptr) << name << " patrols";
        EXPECT_NE(walking->GetDestinationMap(), nullptr) << name << " has its route";
        // The name is captured by value because it ends with this pass of the loop, while the
        // sounds play later; `steps` outlives the run and is captured by reference.
        core->GetComponent<AIFootstepSoundSystem>()->OnPlaySoundCallback().Add(
            [&steps, name](engine::AudioClip& clip) {
                const std::string& path = clip.GetPath();
                // Cutting at the last underscore groups the variants of a sound: "dirt_1.wav" and
                // "dirt_2.wav" both count as "dirt". A path without an underscore is kept whole.
                steps[name][path.substr(0, path.rfind('_'))] += 1;
            });
    }
    std::map<std::string, int> indices;
    for (AICore* core : cores) {
        indices[core->GetSceneObject().GetName()] =
            static_cast<AIWalkingBehaviour*>(core->GetActiveBehaviour())->GetIndex();
    }
    RunSeconds(20.0f);
    EXPECT_TRUE(Problems().empty()) << Problems().front();
    for (AICore* core : cores) {
        const std::string name = core->GetSceneObject().GetName();
        SCOPED_TRACE(name);
        EXPECT_GT(glm::distance(core->GetTransform().GetPosition(), starts[name]), 1.0f);
        // The unchecked cast relies on the type check made after the first frame and on the agent
        // still walking.
        EXPECT_NE(static_cast<AIWalkingBehaviour*>(core->GetActiveBehaviour())->GetIndex(), indices[name])
            << "it reached its first point and chose the next";
        int total = 0;
        for (const auto& [surface, count] : steps[name]) {
            total += count;
        }
        EXPECT_GE(total, 20) << "steps all the way";
        EXPECT_GE(steps[name].size(), 2u) << "over more than one surface of the yard";
    }
}

} // namespace
} // namespace VeltraFPSRuntime::AI::test
