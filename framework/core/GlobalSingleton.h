#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/core/SingletonSupport.h"
#include "framework/core/TypeName.h"

#include <mutex>

/// The singleton base of the global namespace. It logs how it found its instance.
template <typename T> class Singleton : public engine::Component {
public:
    /// The stored instance; else the first active T in the live scenes (an error is logged when there are
    /// several); else a new one on an object "<T> (Singleton)" that survives scene loads. Null, with a
    /// warning, once an instance has been destroyed while the application quits.
    static T* Instance() {
        if (VeltraFPSRuntime::detail::StillQuitting(applicationIsQuitting)) {
            VeltraFPSRuntime::detail::WarnDestroyedOnQuit(VeltraFPSRuntime::FullTypeName<T>());
            return nullptr;
        }
        std::scoped_lock lock(_lock);
        if (T* stored = _instance.Get()) {
            return stored;
        }
        _instance = engine::FindObjectOfType<T>();
        if (engine::FindObjectsOfType<T>().size() > 1) {
            engine::Log::Error(VeltraFPSRuntime::detail::kDuplicateGlobalSingletons);
            return _instance.Get();
        }
        if (!_instance) {
            T* created = VeltraFPSRuntime::detail::CreatePersistentSingleton<T>(
                VeltraFPSRuntime::FullTypeName<T>() + " (Singleton)");
            _instance = created;
            if (created != nullptr) {
                engine::Log::Info("[Singleton] An instance of " + VeltraFPSRuntime::FullTypeName<T>() +
                                  " is needed in the scene, so '" +
                                  VeltraFPSRuntime::detail::SceneObjectText(created->GetSceneObject()) +
                                  "' was created with DontDestroyOnLoad.");
            }
        } else {
            engine::Log::Info("[Singleton] Using instance already created: " +
                              _instance->GetSceneObject().GetName());
        }
        return _instance.Get();
    }

protected:
    /// Destroyed while the application quits, the accessor answers null from then on; destroyed otherwise,
    /// the next access finds or creates another instance.
    void OnDestroy() final {
        if (engine::Engine::IsQuitting()) {
            applicationIsQuitting = true;
        } else if (_instance.Id() == GetInstanceId()) {
            _instance.Reset();
        }
    }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};
