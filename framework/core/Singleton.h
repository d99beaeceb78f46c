#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/core/SingletonSupport.h"
#include "framework/core/TypeName.h"

#include <mutex>
#include <vector>

namespace VeltraFPSRuntime {

/// Base of the framework's process-wide services (`class PoolManager : public Singleton<PoolManager>`).
/// `Instance()` finds the one component of the concrete type or creates it on a persistent object.
template <typename TMono> class Singleton : public engine::Component {
public:
    /// The stored instance; else the first active TMono in the live scenes (an error is logged when there
    /// are several); else a new one on an object "[Singleton] - <TMono>" that survives scene loads.
    /// Null, with a warning, once an instance has been destroyed while the application quits.
    static TMono* Instance() {
        if (detail::StillQuitting(applicationIsQuitting)) {
            detail::WarnDestroyedOnQuit(FullTypeName<TMono>());
            return nullptr;
        }
        std::scoped_lock lock(lockObject);
        if (TMono* stored = instance.Get()) {
            return stored;
        }
        const std::vector<TMono*> found = engine::FindObjectsOfType<TMono>();
        if (!found.empty()) {
            instance = found.front();
        }
        if (found.size() > 1) {
            engine::Log::Error(detail::kDuplicateSingletons);
            return instance.Get();
        }
        if (!instance) {
            instance = detail::CreatePersistentSingleton<TMono>("[Singleton] - " + ShortTypeName<TMono>());
        }
        return instance.Get();
    }

protected:
    /// Subclasses that override this call it too. Destroyed while the application quits, the type's
    /// accessor answers null from then on; destroyed otherwise (with its scene, say), the next access
    /// finds or creates another instance.
    void OnDestroy() override {
        if (engine::Engine::IsQuitting()) {
            applicationIsQuitting = true;
        } else if (instance.Id() == GetInstanceId()) {
            instance.Reset();
        }
    }

    static inline engine::Ref<TMono> instance;
    static inline std::recursive_mutex lockObject;
    static inline bool applicationIsQuitting = false;
};

} // namespace VeltraFPSRuntime
