/*
 * Waits in a routine begun in OnStart, so frames go on while the time runs, then loads the menu
 * scene by name.
 */
#include "game/splash.h"

#include "engine/core/SceneManager.h"
#include "engine/data/Reflection.h"

namespace {

constexpr float kSplashSeconds = 8.0f;

} // namespace

void splash::OnStart() {
    StartRoutine(LoadMenuProcessing());
}

engine::Routine splash::LoadMenuProcessing() {
    co_await engine::WaitForSeconds{kSplashSeconds};
    engine::SceneManager::LoadScene("MainMenu");
}

void splash::Register() {
    engine::TypeBuilder<splash>("splash").Base<engine::Component>();
}
