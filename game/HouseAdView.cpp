/*
 * Polls the ad SDK's presentation state each frame and copies it onto the scene's ad views,
 * keeping no state of its own. Full-screen ads get a title and a status line, while banner and
 * medium rectangle share one routine that looks up their format in the visible list and pins the
 * view to its position. Close and Click only pass the request to the SDK; the views change when a
 * later update reads the new state.
 */
#include "game/HouseAdView.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace {

using engine::Ads::AdFormat;
using engine::Ads::AdPosition;

// Every format without a case of its own gets the interstitial title, so a new full-screen format
// needs a case here to be named differently.
const char* FormatTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded:
        return "Rewarded video";
    case AdFormat::AppOpen:
        return "Welcome back";
    default:
        return "Interstitial";
    }
}

std::string Status(const engine::Ads::Presentation& shown) {
    if (shown.fullScreenFormat != AdFormat::Rewarded) {
        return "Close the ad to continue";
    }
    if (shown.watched < shown.rewardAfter) {
        // Rounding up keeps the countdown from showing 0 while the reward is still pending: with
        // rewardAfter 5 and watched 3.2, the remaining 1.8 reads as 2 s.
        const int left = static_cast<int>(std::ceil(shown.rewardAfter - shown.watched));
        return fmt::format("Reward in {} s", left);
    }
    return "Reward granted - close the ad to collect it";
}

} // namespace

// Fractions start at the bottom left with y pointing up, so the top row has y = 1 and TopRight is
// {1, 1}.
engine::Vector2 HouseAdView::Anchor(AdPosition position) {
    switch (position) {
    case AdPosition::TopLeft:
        return {0.0f, 1.0f};
    case AdPosition::TopCenter:
        return {0.5f, 1.0f};
    case AdPosition::TopRight:
        return {1.0f, 1.0f};
    case AdPosition::Centered:
        return {0.5f, 0.5f};
    case AdPosition::CenterLeft:
        return {0.0f, 0.5f};
    case AdPosition::CenterRight:
        return {1.0f, 0.5f};
    case AdPosition::BottomLeft:
        return {0.0f, 0.0f};
    case AdPosition::BottomCenter:
        return {0.5f, 0.0f};
    case AdPosition::BottomRight:
        return {1.0f, 0.0f};
    }
    // Reached only by a value that matches no case; it is placed like BottomCenter.
    return {0.5f, 0.0f};
}

void HouseAdView::OnUpdate() {
    const engine::Ads::Presentation& shown = engine::Ads::Shown();
    if (fullScreen) {
        // Set on every frame, also when false, which is what hides the panel after an ad has
        // ended.
        fullScreen->SetActive(shown.fullScreen);
    }
    if (shown.fullScreen) {
        if (fullScreenTitle) {
            fullScreenTitle->text = FormatTitle(shown.fullScreenFormat);
        }
        if (fullScreenStatus) {
            fullScreenStatus->text = Status(shown);
        }
    }
    ShowPlaced(banner, AdFormat::Banner);
    ShowPlaced(mediumRectangle, AdFormat::MediumRectangle);
}

void HouseAdView::ShowPlaced(const engine::Ref<engine::RectTransform>& view, AdFormat format) {
    if (!view) {
        return;
    }
    const auto& visible = engine::Ads::Shown().visible;
    // Takes the first visible entry of the format, so one view shows at most one ad of its kind.
    const auto placed = std::find_if(visible.begin(), visible.end(),
                                     [format](const auto& entry) { return entry.format == format; });
    view->GetSceneObject().SetActive(placed != visible.end());
    if (placed != visible.end()) {
        const engine::Vector2 anchor = Anchor(placed->position);
        // Using one point for both anchors and the pivot puts the view's own corner on the same
        // corner of the screen. At BottomRight, {1, 0}, its lower right corner sits there with no
        // offset, so it stays inside the edges at whatever size it has.
        view->anchorMin = anchor;
        view->anchorMax = anchor;
        view->pivot = anchor;
        view->anchoredPosition = engine::Vector2(0.0f);
    }
}

void HouseAdView::OnLateUpdate() {
    if (engine::Ads::Shown().fullScreen && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Close();
    }
}

void HouseAdView::Close() {
    engine::Ads::CloseFullScreenAd();
}

void HouseAdView::Click() {
    engine::Ads::ClickShownAd();
}

void HouseAdView::Register() {
    engine::TypeBuilder<HouseAdView>("HouseAdView")
        .Base<engine::Component>()
        .Field("fullScreen", &HouseAdView::fullScreen)
        .Field("fullScreenTitle", &HouseAdView::fullScreenTitle)
        .Field("fullScreenStatus", &HouseAdView::fullScreenStatus)
        .Field("banner", &HouseAdView::banner)
        .Field("mediumRectangle", &HouseAdView::mediumRectangle)
        .Operation("Close", &HouseAdView::Close)
        .Operation("Click", &HouseAdView::Click);
}
