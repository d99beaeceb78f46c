#pragma once

#include "engine/ads/Ads.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

/// Draws the offline network's house ads as the SDK reports them shown: the full-screen interstitial,
/// rewarded or app-open ad with its close button (a rewarded ad counts down to its reward), and the
/// visible banner and medium rectangle at the places they were created for. It lives on the persistent
/// AdManager object, so it is drawn over every scene. Escape closes a full-screen ad.
class HouseAdView final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> fullScreen;
    engine::Ref<engine::Text> fullScreenTitle;
    engine::Ref<engine::Text> fullScreenStatus;
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::RectTransform> mediumRectangle;

    /// The close button: ends the full-screen ad being shown.
    void Close();
    /// A tap on the ad itself.
    void Click();

    /// The anchor (fractions of the screen) of an ad position.
    static engine::Vector2 Anchor(engine::Ads::AdPosition position);

    static void Register();

protected:
    void OnUpdate() override;
    /// Keys are read late, after the screens' own key handling has seen the ad still shown.
    void OnLateUpdate() override;

private:
    void ShowPlaced(const engine::Ref<engine::RectTransform>& view, engine::Ads::AdFormat format);
};
