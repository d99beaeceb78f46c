#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/core/TypeName.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace VeltraFPSRuntime::detail {

inline constexpr std::string_view kDuplicateSingletons =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
    "scene "
    "might fix it.";
inline constexpr std::string_view kDuplicateGlobalSingletons =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
    "scene "
    "might fix it.";

/// Whether the quit that set `applicationIsQuitting` still goes on. The flag belongs to one run of the
/// engine: once the engine has been initialised again, a flag left from the earlier run is cleared.
bool StillQuitting(bool& applicationIsQuitting);

/// The warning of an accessor called after its instance was destroyed on quit.
void WarnDestroyedOnQuit(std::string_view fullTypeName);

/// A scene object as log lines show it: "Name (SceneObject)".
std::string SceneObjectText(const engine::SceneObject& object);

void ReportAbstractSingleton(std::string_view fullTypeName);

/// Creates an object named `name` holding a new T and moves it to the persistent scene, so that it
/// survives scene loads. The component's creation and enable hooks run inside. Null for an abstract T.
template <typename T> T* CreatePersistentSingleton(std::string name) {
    if constexpr (std::is_abstract_v<T>) {
        ReportAbstractSingleton(FullTypeName<T>());
        return nullptr;
    } else {
        engine::SceneObject* object = engine::SceneObject::Create(std::move(name));
        T* component = object->AddComponent<T>();
        engine::SceneManager::MarkPersistent(*object);
        return component;
    }
}

} // namespace VeltraFPSRuntime::detail
