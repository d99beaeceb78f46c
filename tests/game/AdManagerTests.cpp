/*
 * Drives AdManager against the engine's ad service and checks when it loads, retries, shows and
 * hides each kind of ad. The fixture listens to the same load events as the manager and counts the
 * answers, and the tests run frames until a count is reached or a delayed call has fired. Ad units
 * with the designer's identifiers fail to load here, while the test units fill, so a test picks
 * failure or success by the unit in use. The unit switch and the ad service are global state, so
 * both are reset after each test.
 */
#include "engine/ads/Ads.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/AdManager.h"
#include "game/Ids.h"
#include "game/Initilize.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Ads::AdFormat;

/// An AdManager with its Ids on one object and the SDK started through Initilize, as the splash
/// screen sets them up. Records the interstitial and rewarded load answers.
class AdManagerTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SceneObject* object = CreateObject("AdManager");
        ids = object->AddComponent<Ids>();
        manager = object->AddComponent<AdManager>();
        manager->Ids = ids;
        // The format is captured by value because the loop variable is gone by the time an answer
        // arrives. The callbacks also hold the fixture pointer, so they are valid only while the
        // fixture lives.
        for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
            auto& events = engine::Ads::Events(format);
            events.loadFailed.Add([this, format](const std::string&, const engine::Ads::AdError&) {
                ++(format == AdFormat::Interstitial ? interstitialFailures : rewardedFailures);
            });
            events.loaded.Add([this, format](const std::string&, const engine::Ads::AdInfo&) {
                ++(format == AdFormat::Interstitial ? interstitialLoads : rewardedLoads);
            });
        }
    }

    void TearDown() override {
        // The switch is static and would otherwise stay on for the next test, whose failing loads
        // would then succeed.
        Ids::UseTestUnits(false);
        engine::Ads::Reset();
        SceneFixture::TearDown();
    }

    // Separate from SetUp so that a test can choose its units first: the loads that follow the
    // start use whatever identifiers are in force by then.
    void StartSdk() {
        auto* initilize = CreateObject("Initilize")->AddComponent<Initilize>();
        initilize->Ids = ids;
        Step(2);
        ASSERT_TRUE(engine::Ads::IsInitialized());
    }

    /// Runs frames until `count` reaches `target` (at most `limitSeconds`); false when it never does.
    bool RunUntil(const int& count, int target, float limitSeconds = 300.0f) {
        // The counter is taken by reference, so each pass sees what the callbacks added during the
        // last frame. It is tested before stepping, so a target already reached costs no frame,
        // and once more after the loop to include the final step.
        for (float waited = 0.0f; waited < limitSeconds; waited += frameDelta) {
            if (count >= target) {
                return true;
            }
            Step(1);
        }
        return count >= target;
    }

    /// Seconds of scaled time from now until the pending delayed call `operation` has run.
    float SecondsUntilCalled(const char* operation) {
        // Gives 0 when no such call is pending. The result grows in whole frames, which is why
        // callers allow a tolerance of two frames. When it returns before its 300 s limit, the
        // call has just run and the next load is on its way.
        float waited = 0.0f;
        while (manager->IsInvoking(operation) && waited < 300.0f) {
            Step(1);
            waited += frameDelta;
        }
        return waited;
    }

    bool Logged(const std::string& text) const {
        const auto& lines = engine::Log::Captured();
        // Matches the complete text of a line, so a longer message that merely contains it does
        // not count.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const engine::LogLine& line) { return line.text == text; });
    }

    long CountLogged(const std::string& text) const {
        const auto& lines = engine::Log::Captured();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const engine::LogLine& line) { return line.text == text; });
    }

    Ids* ids = nullptr;
    AdManager* manager = nullptr;
    int interstitialFailures = 0;
    int interstitialLoads = 0;
    int rewardedFailures = 0;
    int rewardedLoads = 0;
};

// The delay is 2 to the power of the failure count, with the exponent held at 6: three failures
// give 8 s, six give 64 s, and 7 or 20 still give 64 s.
TEST(AdManagerRetryDelay, DoublesFromTwoSecondsAndStaysAtSixtyFour) {
    const struct {
        int failures;
        float seconds;
    } cases[] = {{1, 2.0f},  {2, 4.0f},  {3, 8.0f},  {4, 16.0f},
                 {5, 32.0f}, {6, 64.0f}, {7, 64.0f}, {20, 64.0f}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        EXPECT_FLOAT_EQ(AdManager::RetryDelay(c.failures), c.seconds);
    }
}

TEST_F(AdManagerTest, ItsObjectSurvivesSceneLoadsAndIsTheInstance) {
    EXPECT_EQ(AdManager::Instance.Get(), manager);
    EXPECT_EQ(manager->GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
}

TEST_F(AdManagerTest, FailedLoadsRetryAfterTwoFourAndEightSecondsAndASuccessResets) {
    StartSdk();
    const float expected[] = {2.0f, 4.0f, 8.0f};
    for (int failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        // Waiting for the failure comes first, since the retry is scheduled only once the answer
        // is in. SecondsUntilCalled then runs up to the next attempt, whose failure the following
        // pass waits for.
        ASSERT_TRUE(RunUntil(interstitialFailures, failure));
        EXPECT_EQ(manager->Intertial_retryAttempt, failure);
        ASSERT_TRUE(manager->IsInvoking("LoadInterstitial"));
        EXPECT_NEAR(SecondsUntilCalled("LoadInterstitial"), expected[failure - 1], 2 * frameDelta);
    }
    // The unit now fills: the fourth attempt, already on its way, succeeds and resets the count.
    manager->GetComponent<Ids>()->Intertial_adUnitId = "test-interstitial";
    // This attempt was started when the 8 s delay ran out, before the identifier changed, so it
    // fails as number four and schedules a wait of 16 s. The attempt after that reads the new
    // identifier and loads.
    ASSERT_TRUE(RunUntil(interstitialFailures, 4)) << "the attempt in flight still used the old unit";
    EXPECT_NEAR(SecondsUntilCalled("LoadInterstitial"), 16.0f, 2 * frameDelta);
    ASSERT_TRUE(RunUntil(interstitialLoads, 1));
    EXPECT_EQ(manager->Intertial_retryAttempt, 0);
    EXPECT_FALSE(manager->IsInvoking("LoadInterstitial"));

    // Shown and closed, it reloads at once; with a unit that fails again the back-off starts at 2 s.
    ids->Intertial_adUnitId = "YOUR_INT_AD_UNIT_ID";
    // The loaded ad is shown under the identifier it was loaded with, while the Ids component
    // already holds the failing one again, so the reload after closing is bound to fail.
    engine::Ads::ShowInterstitial("test-interstitial");
    Step(2);
    engine::Ads::CloseFullScreenAd();
    // The limit of 1 s is shorter than the smallest retry delay of 2 s, so a reload that went
    // through the back-off would miss it.
    ASSERT_TRUE(RunUntil(interstitialFailures, 5, 1.0f)) << "closing reloads without waiting";
    // The fixture has counted five failures by now, but the manager's own count restarted at the
    // success, so this failure is its first.
    EXPECT_EQ(manager->Intertial_retryAttempt, 1);
    EXPECT_NEAR(SecondsUntilCalled("LoadInterstitial"), 2.0f, 2 * frameDelta);
}

TEST_F(AdManagerTest, SevenAndMoreFailuresKeepTheDelayAtSixtyFourSeconds) {
    StartSdk();
    for (int failure = 1; failure <= 8; ++failure) {
        ASSERT_TRUE(RunUntil(rewardedFailures, failure));
        const float delay = SecondsUntilCalled("LoadRewardedAd");
        // The first five delays, 2 to 32 s, are only waited out. From the sixth failure on, the
        // doubling and the cap agree on 64 s.
        if (failure >= 6) {
            SCOPED_TRACE(failure);
            EXPECT_NEAR(delay, 64.0f, 2 * frameDelta);
        }
    }
    EXPECT_EQ(manager->Rewarded_retryAttempt, 8);
}

TEST_F(AdManagerTest, ADisplayFailureReloadsAtOnceAndLeavesTheCountAlone) {
    StartSdk();
    ASSERT_TRUE(RunUntil(interstitialFailures, 2));
    ASSERT_TRUE(manager->IsInvoking("LoadInterstitial")) << "the 4 s retry is pending";
    // Showing a unit that is not ready fails to display; the handler loads again at once.
    engine::Ads::ShowInterstitial(ids->InterstitialUnit());
    // The pending retry is still almost 4 s away, so a third failure within 1 s can come only from
    // the immediate reload.
    ASSERT_TRUE(RunUntil(interstitialFailures, 3, 1.0f));
    EXPECT_EQ(manager->Intertial_retryAttempt, 3)
        << "the reload's own failure counts, the display failure not";
}

TEST_F(AdManagerTest, ShowingWithoutALoadedAdDoesNothing) {
    StartSdk();
    manager->ShowIntertitialAd();
    manager->ShowRewardedAd();
    Step(2);
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
}

TEST_F(AdManagerTest, RewardedAdsLogClosedAfterTheRewardAndSkippedWithout) {
    // Switched on before the SDK starts, so that the very first rewarded load already asks for a
    // unit that fills.
    Ids::UseTestUnits(true);
    StartSdk();
    ASSERT_TRUE(RunUntil(rewardedLoads, 1, 2.0f));
    manager->ShowRewardedAd();
    Step(1);
    ASSERT_TRUE(engine::Ads::Shown().fullScreen);
    EXPECT_EQ(engine::Ads::Shown().fullScreenFormat, AdFormat::Rewarded);
    // The extra 0.1 s carries the ad safely past the moment at which the reward is granted.
    RunSeconds(static_cast<float>(engine::Ads::kRewardSeconds) + 0.1f);
    EXPECT_TRUE(Logged("Used Gets a Reward"));
    // Skip tells the two endings apart: the reward clears it, and closing sets it back to true, so
    // the next ad counts as skipped until it earns its own reward.
    EXPECT_FALSE(manager->Skip);
    engine::Ads::CloseFullScreenAd();
    Step(2);
    EXPECT_TRUE(Logged("Ad has been Closed"));
    EXPECT_FALSE(Logged("Ad has been Skipped"));
    EXPECT_TRUE(manager->Skip);

    ASSERT_TRUE(RunUntil(rewardedLoads, 2, 2.0f)) << "closing reloads the rewarded ad";
    manager->ShowRewardedAd();
    Step(1);
    ASSERT_TRUE(engine::Ads::Shown().fullScreen);
    // Closed after a single frame, before the reward is due. The log still holds the lines of the
    // first ad, so the checks below count them instead of looking for their absence.
    engine::Ads::CloseFullScreenAd();
    Step(2);
    EXPECT_TRUE(Logged("Ad has been Skipped"));
    EXPECT_EQ(CountLogged("Ad has been Closed"), 1);
    EXPECT_EQ(CountLogged("Used Gets a Reward"), 1);
}

TEST_F(AdManagerTest, TheFirstResumeLoadsAnAppOpenAdAndTheNextShowsIt) {
    Ids::UseTestUnits(true);
    StartSdk();
    // A pause followed by its end makes one resume.
    engine::App::NotifyPause(true);
    engine::App::NotifyPause(false);
    RunSeconds(1.0f);
    EXPECT_FALSE(engine::Ads::Shown().fullScreen) << "the first resume only loads";
    EXPECT_TRUE(engine::Ads::IsAppOpenAdReady(ids->AppOpenUnit()));

    // An app-open ad is ready this time, so a single frame after the second resume is enough to
    // see it on screen.
    engine::App::NotifyPause(true);
    engine::App::NotifyPause(false);
    Step(1);
    ASSERT_TRUE(engine::Ads::Shown().fullScreen);
    EXPECT_EQ(engine::Ads::Shown().fullScreenFormat, AdFormat::AppOpen);

    engine::Ads::CloseFullScreenAd();
    RunSeconds(1.0f);
    EXPECT_TRUE(engine::Ads::IsAppOpenAdReady(ids->AppOpenUnit())) << "closing loads the next app-open ad";
}

// The identifiers are asked for again after the switch, so the same Ids object answers differently
// without being changed. No SDK is needed for this.
TEST_F(AdManagerTest, TestUnitsReplaceTheDesignersIdentifiersWhileSwitchedOn) {
    EXPECT_EQ(ids->InterstitialUnit(), "YOUR_INT_AD_UNIT_ID");
    EXPECT_EQ(ids->RewardedUnit(), "YOUR_REWADED_AD_UNIT_ID");
    Ids::UseTestUnits(true);
    for (const std::string& unit : {ids->AppOpenUnit(), ids->BannerUnit(), ids->InterstitialUnit(),
                                    ids->MrecUnit(), ids->RewardedUnit()}) {
        EXPECT_TRUE(unit.starts_with("test-")) << unit;
    }
}

TEST_F(AdManagerTest, BannerAndMediumRectangleAreCreatedWhereTheyBelongAndShownOnRequest) {
    Ids::UseTestUnits(true);
    StartSdk();
    // Gives both ads time to be created and filled before they are requested.
    RunSeconds(1.0f);
    manager->ShowBannerAd();
    manager->ShowMRECAd();
    Step(1);
    const auto& visible = engine::Ads::Shown().visible;
    ASSERT_EQ(visible.size(), 2u);
    for (const auto& placed : visible) {
        SCOPED_TRACE(placed.unit);
        EXPECT_EQ(placed.position, placed.format == AdFormat::Banner ? engine::Ads::AdPosition::BottomCenter
                                                                     : engine::Ads::AdPosition::BottomLeft);
    }
    // Hiding one must not touch the other, so the banner has to be the one that remains.
    manager->HideMRECAd();
    Step(1);
    ASSERT_EQ(engine::Ads::Shown().visible.size(), 1u);
    EXPECT_EQ(engine::Ads::Shown().visible.front().format, AdFormat::Banner);
}

} // namespace
