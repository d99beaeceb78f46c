#include "framework/core/SingletonSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace VeltraFPSRuntime::detail {

bool StillQuitting(bool& applicationIsQuitting) {
    if (!applicationIsQuitting) {
        return false;
    }
    // Only Engine::Initialize clears the engine's quitting state, so a set flag with the engine no longer
    // quitting was left by an earlier run.
    if (!engine::Engine::IsQuitting()) {
        applicationIsQuitting = false;
        return false;
    }
    return true;
}

void WarnDestroyedOnQuit(std::string_view fullTypeName) {
    engine::Log::Warning(fmt::format("[Singleton] Instance '{}' already destroyed on application quit. Won't "
                                     "create again - returning null.",
                                     fullTypeName));
}

std::string SceneObjectText(const engine::SceneObject& object) {
    return object.GetName() + " (SceneObject)";
}

void ReportAbstractSingleton(std::string_view fullTypeName) {
    engine::Log::Error(fmt::format(
        "[Singleton] No instance of '{}' is in the scene, and none can be created: the type is abstract.",
        fullTypeName));
}

} // namespace VeltraFPSRuntime::detail
