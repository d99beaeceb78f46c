/*
 * Drives the ads service through its calls and checks what it reports back and when. The fixture
 * subscribes to the events and writes each one as a line of text into a list, which the tests
 * compare whole, so order and number matter as well as content. Calls only queue their
 * notifications; the tests step frames or run seconds to let them arrive. Tests that need a
 * started SDK call InitializeSdk first, which also empties the list.
 */
#include "engine/ads/Ads.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Ads::AdFormat;

class AdsTest : public veltra::test::SceneFixture {
protected:
    // The listeners capture this fixture, so they must not be called once it is gone. TearDown
    // resets the service before the base class takes the scene down, the reverse of the order
    // here.
    void SetUp() override {
        SceneFixture::SetUp();
        auto& interstitial = engine::Ads::Events(AdFormat::Interstitial);
        interstitial.loaded.Add(
            [this](const std::string& unit, const engine::Ads::AdInfo&) { Record("loaded " + unit); });
        // The message is part of the line, so a test can tell a missing fill from other failures.
        interstitial.loadFailed.Add([this](const std::string& unit, const engine::Ads::AdError& error) {
            Record("failed " + unit + " " + error.message);
        });
        interstitial.displayed.Add(
            [this](const std::string& unit, const engine::Ads::AdInfo&) { Record("displayed " + unit); });
        interstitial.hidden.Add(
            [this](const std::string& unit, const engine::Ads::AdInfo&) { Record("hidden " + unit); });
        interstitial.displayFailed.Add(
            [this](const std::string& unit, const engine::Ads::AdError&, const engine::Ads::AdInfo&) {
                Record("display failed " + unit);
            });
        engine::Ads::OnSdkInitialized().Add(
            [this](const engine::Ads::SdkConfiguration&) { Record("initialised"); });
    }

    void TearDown() override {
        engine::Ads::Reset();
        SceneFixture::TearDown();
    }

    void Record(std::string event) { events.push_back(std::move(event)); }

    // Clears the "initialised" line so that tests can compare the list exactly. A failed ASSERT
    // here leaves only this helper, and the test body carries on.
    void InitializeSdk() {
        engine::Ads::Initialize();
        Step(2);
        ASSERT_TRUE(engine::Ads::IsInitialized());
        events.clear();
    }

    std::vector<std::string> events;
};

TEST_F(AdsTest, NotificationsArriveInALaterFrameNeverInsideTheCall) {
    engine::Ads::Initialize();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(engine::Ads::IsInitialized());
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"initialised"});
    events.clear();
    engine::Ads::LoadInterstitial("test-interstitial");
    EXPECT_TRUE(events.empty());
    // 0.4 s and then another 0.2 s put the half-second answer between the two checks.
    RunSeconds(0.4f);
    EXPECT_TRUE(events.empty()) << "the load answers after half a second";
    RunSeconds(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"loaded test-interstitial"});
}

TEST_F(AdsTest, TestUnitsFillAndOtherUnitsFailWithNoFill) {
    InitializeSdk();
    engine::Ads::LoadInterstitial("test-interstitial");
    engine::Ads::LoadInterstitial("YOUR_INT_AD_UNIT_ID");
    RunSeconds(1.0f);
    // The answers come in the order of the requests, one line for each unit.
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded test-interstitial", "failed YOUR_INT_AD_UNIT_ID no fill"}));
    EXPECT_TRUE(engine::Ads::IsInterstitialReady("test-interstitial"));
    EXPECT_FALSE(engine::Ads::IsInterstitialReady("YOUR_INT_AD_UNIT_ID"));
}

TEST_F(AdsTest, LoadingBeforeTheSdkStartsFails) {
    engine::Ads::LoadInterstitial("test-interstitial");
    Step(2);
    ASSERT_EQ(events.size(), 1u);
    // rfind from position 0 tests for a prefix, so the wording of the error after the unit name is
    // left open.
    EXPECT_EQ(events.front().rfind("failed test-interstitial", 0), 0u);
}

TEST_F(AdsTest, AShownAdIsDisplayedThenHiddenWhenClosedAndMustLoadAgain) {
    InitializeSdk();
    engine::Ads::LoadInterstitial("test-interstitial");
    RunSeconds(1.0f);
    events.clear();
    engine::Ads::ShowInterstitial("test-interstitial");
    // What is shown and what is ready change within the call itself; only the events wait for the
    // next frame.
    EXPECT_TRUE(engine::Ads::Shown().fullScreen);
    EXPECT_FALSE(engine::Ads::IsInterstitialReady("test-interstitial"));
    Step(1);
    engine::Ads::CloseFullScreenAd();
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
    Step(1);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed test-interstitial", "hidden test-interstitial"}));
    events.clear();
    // The first showing used up the loaded ad, so a second one without a new load fails.
    engine::Ads::ShowInterstitial("test-interstitial");
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"display failed test-interstitial"});
}

TEST_F(AdsTest, RewardedAdsRewardOnlyAfterBeingWatched) {
    InitializeSdk();
    int rewards = 0;
    // The listener holds a reference to the local counter, so no ad may be rewarded after the test
    // body returns.
    engine::Ads::Events(AdFormat::Rewarded)
        .rewardReceived.Add(
            [&](const std::string&, const engine::Ads::Reward&, const engine::Ads::AdInfo&) { ++rewards; });
    engine::Ads::LoadRewardedAd("test-rewarded");
    RunSeconds(1.0f);
    engine::Ads::ShowRewardedAd("test-rewarded");
    // The two runs end half a second before and half a second after the reward time, and the last
    // one checks that nothing more follows.
    RunSeconds(static_cast<float>(engine::Ads::kRewardSeconds) - 0.5f);
    EXPECT_EQ(rewards, 0);
    RunSeconds(1.0f);
    EXPECT_EQ(rewards, 1);
    RunSeconds(2.0f);
    EXPECT_EQ(rewards, 1) << "one reward per ad";
}

TEST_F(AdsTest, BannersShowOnlyOnceLoadedAndUntilHidden) {
    InitializeSdk();
    engine::Ads::CreateBanner("test-banner", engine::Ads::AdPosition::BottomCenter);
    engine::Ads::CreateMRec("YOUR_MREC_AD_UNIT_ID", engine::Ads::AdPosition::BottomLeft);
    // Both are shown before their loads have answered. The request is kept, so the banner appears
    // by itself once it is loaded.
    engine::Ads::ShowBanner("test-banner");
    engine::Ads::ShowMRec("YOUR_MREC_AD_UNIT_ID");
    Step(1);
    EXPECT_TRUE(engine::Ads::Shown().visible.empty());
    RunSeconds(1.0f);
    ASSERT_EQ(engine::Ads::Shown().visible.size(), 1u) << "the placeholder rectangle has no fill";
    EXPECT_EQ(engine::Ads::Shown().visible.front().unit, "test-banner");
    engine::Ads::HideBanner("test-banner");
    Step(1);
    EXPECT_TRUE(engine::Ads::Shown().visible.empty());
}

} // namespace
