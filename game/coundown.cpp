/*
 * Create copies the template, and the copy then runs by itself: it makes itself persistent, and
 * its routine shows the text, asks for the ad and destroys the object about 2.2 s after starting.
 * Callers need not keep the returned pointer.
 */
#include "game/coundown.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"

engine::SceneObject* coundown::Create(const engine::Ref<engine::Prefab>& countdownTemplate) {
    if (!countdownTemplate || countdownTemplate->Root() == nullptr) {
        engine::Log::Warning("no interstitial countdown template is set; the screen changes without an ad");
        return nullptr;
    }
    return engine::Instantiate(*countdownTemplate->Root(), engine::Vectors::Zero, engine::IdentityRotation());
}

void coundown::OnCreate() {
    // Only a root object is marked; one placed under a parent is left to its parent's lifetime.
    if (GetTransform().GetParent() == nullptr) {
        engine::SceneManager::MarkPersistent(GetSceneObject());
    }
}

void coundown::OnStart() {
    StartRoutine(CountdownProcessing());
}

engine::Routine coundown::CountdownProcessing() {
    co_await engine::WaitForSeconds{0.2f};
    // The text is optional; the ad is requested without it too.
    if (countdownTextField) {
        countdownTextField->text = "Ad Loading!";
    }
    co_await engine::WaitForSeconds{1.0f};
    // Looked up after the waits, because a scene change may have happened in between.
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->ShowIntertitialAd();
    }
    co_await engine::WaitForSeconds{1.0f};
    engine::Destroy(&GetSceneObject());
}

void coundown::Register() {
    engine::TypeBuilder<coundown>("coundown")
        .Base<engine::Component>()
        .Field("countdownTextField", &coundown::countdownTextField);
}
