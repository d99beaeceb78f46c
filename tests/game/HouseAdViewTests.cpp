/*
 * Drives the house ad view against the offline ad network and checks what it puts on screen. The
 * tests never feed the view directly: they show or hide a unit through the engine's ad interface,
 * advance frames, and read back which objects are active, where they are anchored and what their
 * texts say. Closing runs the other way, from the view or the Escape key to the network's shown
 * state. Because that state is static, it is reset after each test.
 */
#include "engine/ads/Ads.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/HouseAdView.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Ads::AdFormat;
using engine::Ads::AdPosition;

/// The view with its full-screen panel and banner places, and the offline network started with
/// loaded test units for every format.
class HouseAdViewTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        view = CreateObject("AdManager")->AddComponent<HouseAdView>();
        view->fullScreen = CreateObject("FullScreen");
        view->fullScreenTitle = CreateObject("Title")->AddComponent<engine::Text>();
        view->fullScreenStatus = CreateObject("Status")->AddComponent<engine::Text>();
        view->banner = CreateObject("Banner")->AddComponent<engine::RectTransform>();
        view->mediumRectangle = CreateObject("MRec")->AddComponent<engine::RectTransform>();
        engine::Ads::Initialize();
        // A frame runs between starting the network and the first load, and a second of frames
        // follows the loads, so a test can show its unit straight away.
        Step(1);
        engine::Ads::LoadInterstitial("test-interstitial");
        engine::Ads::LoadRewardedAd("test-rewarded");
        engine::Ads::CreateBanner("test-banner", AdPosition::BottomCenter);
        engine::Ads::CreateMRec("test-mrec", AdPosition::BottomLeft);
        RunSeconds(1.0f);
    }

    void TearDown() override {
        // Ad state lives outside the scene, so it is cleared here, or an ad left open by one test
        // would still be shown in the next.
        engine::Ads::Reset();
        SceneFixture::TearDown();
    }

    // Holds the key for one frame and releases it for another, so that pressing the same key again
    // counts as a new press.
    void PressKey(engine::KeyCode key) {
        engine::Input::SetKeyState(key, true);
        Step(1);
        engine::Input::SetKeyState(key, false);
        Step(1);
    }

    HouseAdView* view = nullptr;
};

TEST_F(HouseAdViewTest, NothingIsDrawnWhileNoAdIsShown) {
    Step(1);
    EXPECT_FALSE(view->fullScreen->ActiveSelf());
    EXPECT_FALSE(view->banner->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(view->mediumRectangle->GetSceneObject().ActiveSelf());
}

TEST_F(HouseAdViewTest, AnInterstitialCoversTheScreenUntilItsCloseButton) {
    engine::Ads::ShowInterstitial("test-interstitial");
    Step(1);
    ASSERT_TRUE(view->fullScreen->ActiveSelf());
    EXPECT_EQ(view->fullScreenTitle->text, "Interstitial");
    EXPECT_EQ(view->fullScreenStatus->text, "Close the ad to continue");
    view->Close();
    // The view follows the network's state frame by frame, so the panel is checked after another
    // step.
    Step(1);
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
    EXPECT_FALSE(view->fullScreen->ActiveSelf());
}

TEST_F(HouseAdViewTest, ARewardedAdCountsDownToItsReward) {
    engine::Ads::ShowRewardedAd("test-rewarded");
    Step(1);
    EXPECT_EQ(view->fullScreenTitle->text, "Rewarded video");
    EXPECT_EQ(view->fullScreenStatus->text, "Reward in 3 s");
    // The text rounds up: with about 1.5 s of the 3 s left it reads 2. A further 1.6 s brings the
    // total past 3 s and grants the reward.
    RunSeconds(1.5f);
    EXPECT_EQ(view->fullScreenStatus->text, "Reward in 2 s");
    RunSeconds(1.6f);
    EXPECT_EQ(view->fullScreenStatus->text, "Reward granted - close the ad to collect it");
}

TEST_F(HouseAdViewTest, EscapeClosesTheFullScreenAd) {
    engine::Ads::ShowInterstitial("test-interstitial");
    Step(1);
    PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
}

TEST_F(HouseAdViewTest, BannersAreShownWhereTheyWereCreated) {
    engine::Ads::ShowBanner("test-banner");
    engine::Ads::ShowMRec("test-mrec");
    Step(2);
    ASSERT_TRUE(view->banner->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(view->mediumRectangle->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view->banner->anchorMin, engine::Vector2(0.5f, 0.0f));
    // The pivot equals the anchor, which keeps the banner inside the screen edge it is attached
    // to.
    EXPECT_EQ(view->banner->pivot, engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(view->mediumRectangle->anchorMin, engine::Vector2(0.0f, 0.0f));
    engine::Ads::HideBanner("test-banner");
    Step(2);
    EXPECT_FALSE(view->banner->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(view->mediumRectangle->GetSceneObject().ActiveSelf());
}

// Anchors are fractions of the screen with y pointing up: x is 0, 0.5 or 1 from left to right, y
// is 0 at the bottom and 1 at the top. TopRight is therefore (1, 1).
TEST(HouseAdViewAnchor, EveryPositionMapsToItsScreenCorner) {
    const struct {
        AdPosition position;
        engine::Vector2 anchor;
    } cases[] = {{AdPosition::TopLeft, {0, 1}},       {AdPosition::TopCenter, {0.5f, 1}},
                 {AdPosition::TopRight, {1, 1}},      {AdPosition::Centered, {0.5f, 0.5f}},
                 {AdPosition::CenterLeft, {0, 0.5f}}, {AdPosition::CenterRight, {1, 0.5f}},
                 {AdPosition::BottomLeft, {0, 0}},    {AdPosition::BottomCenter, {0.5f, 0}},
                 {AdPosition::BottomRight, {1, 0}}};

    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        EXPECT_EQ(HouseAdView::Anchor(c.position), c.anchor);
    }
}

} // namespace
