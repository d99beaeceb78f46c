#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "framework/core/SingletonSupport.h"
#include "framework/core/TypeName.h"

#include <mutex>

namespace VeltraFPSRuntime::Mobile {

/// The singleton base of the touch-input managers. It finds or creates its instance without logging.
template <typename T> class Singleton : public engine::Component {
public:
    /// The stored instance; else the first active T in the live scenes (silently the first of several);
    /// else a new one on an object "Instance <T>" that survives scene loads. Null once an instance has been
    /// destroyed while the application quits.
    static T* Instance() {
        if (detail::StillQuitting(applicationIsQuitting)) {
            return nullptr;
        }
        std::scoped_lock lock(_lock);
        if (!_instance) {
            _instance = engine::FindObjectOfType<T>();
            if (engine::FindObjectsOfType<T>().size() <= 1 && !_instance) {
                _instance = detail::CreatePersistentSingleton<T>("Instance " + FullTypeName<T>());
            }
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

} // namespace VeltraFPSRuntime::Mobile
