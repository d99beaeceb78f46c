#pragma once

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "framework/core/pool/PoolManager.h"
#include "framework/core/pool/PoolObject.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace VeltraFPSRuntime::test {

/// A headless scene with pool templates: hierarchies in the template scene, as loaded prefabs are.
class PoolTest : public veltra::test::SceneFixture {
protected:
    /// A template "name" carrying a PoolObject with this lifetime (negative: no automatic return).
    PoolObject* MakeTemplate(const std::string& name, float delayedTime = -1.0f) {
        engine::SceneObject* root = engine::SceneObject::Create(name, &engine::SceneManager::TemplateScene());
        auto* pooled = root->AddComponent<PoolObject>();
        pooled->SetDelayedTime(delayedTime);
        return pooled;
    }

    PoolManager& Manager() { return *PoolManager::Instance(); }

    /// Pooled objects in the loaded scenes, idle ones included (templates are not counted).
    static int LivePooledObjects() {
        return static_cast<int>(engine::FindObjectsOfType<PoolObject>(true).size());
    }
};

} // namespace VeltraFPSRuntime::test
