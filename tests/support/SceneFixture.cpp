/*
 * Brings a headless engine up and down around a test and advances it by a fixed frame length, so
 * simulated time follows the number of frames run and not the wall clock.
 */
#include "tests/support/SceneFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/TestEngine.h"

#include <random>

namespace veltra::test {

void SceneFixture::SetUp() {
    dataDir = MakeTempDir("veltra-test");
    StartHeadlessEngine(dataDir);
}

void SceneFixture::TearDown() {
    StopHeadlessEngine();
    // With an error code, a failed removal is ignored and does not throw out of teardown.
    std::error_code error;
    std::filesystem::remove_all(dataDir, error);
}

engine::SceneObject* SceneFixture::CreateObject(const std::string& name) {
    return engine::SceneObject::Create(name);
}

void SceneFixture::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::Engine::RunFrame(frameDelta);
    }
}

void SceneFixture::RunSeconds(float seconds) {
    // The small subtraction absorbs float error: a quotient of 60.000004 for one second would
    // otherwise round up to a 61st frame.
    const int frames = static_cast<int>(std::ceil(seconds / frameDelta - 1e-4f));
    Step(frames);
}

engine::Scene& SceneFixture::ActiveScene() {
    return engine::SceneManager::ActiveScene();
}

} // namespace veltra::test
