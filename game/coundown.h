#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

/// The interstitial countdown object that screen changes create: it survives the scene load it was
/// made for, says "Ad Loading!" after 0.2 s, asks for an interstitial 1 s later and removes itself
/// after one more second. All waits are scaled time, so it stands still while the game is paused.
class coundown final : public engine::Component {
public:
    engine::Ref<engine::Text> countdownTextField;

    /// A copy of `countdownTemplate` at the origin; null (logged) when the template is missing.
    static engine::SceneObject* Create(const engine::Ref<engine::Prefab>& countdownTemplate);

    static void Register();

protected:
    /// The object is marked persistent as it is made: a scene change requested in the same frame
    /// switches before any first-frame hook would run.
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine CountdownProcessing();
};
