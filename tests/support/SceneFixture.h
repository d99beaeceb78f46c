#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veltra::test {

/// A headless engine for one test: fixed 1/60 s frames, seed 1, no window, null audio, a fresh empty
/// active scene and a temporary data folder (settings database) removed afterwards.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A new active object in the active scene.
    engine::SceneObject* CreateObject(const std::string& name = "Object");
    /// Runs `frames` frames of `frameDelta` real seconds.
    void Step(int frames = 1);
    /// Runs frames until `seconds` of real time have passed.
    void RunSeconds(float seconds);

    engine::Scene& ActiveScene();

    const std::filesystem::path& DataDir() const { return dataDir; }

    float frameDelta = 1.0f / 60.0f;

private:
    std::filesystem::path dataDir;
};

} // namespace veltra::test
