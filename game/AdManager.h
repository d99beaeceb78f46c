#pragma once

#include "engine/ads/Ads.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Ids;

/// The process-wide ad orchestrator: loads each format once the SDK has started, retries failed
/// interstitial and rewarded loads after 2, 4, 8 ... 64 seconds (scaled time), reloads full-screen ads
/// once they close, and shows a format when a screen asks. Its scene object survives scene loads.
/// No show operation reports back: callers cannot learn whether an ad was shown or watched.
class AdManager final : public engine::Component {
public:
    /// The most recently created AdManager.
    static engine::Ref<AdManager> Instance;

    /// Where unit identifiers are read, at each call.
    engine::Ref<::Ids> Ids;
    /// Whether the last rewarded ad closed without its reward (only the log reads it).
    bool Skip = true;
    /// Consecutive interstitial load failures.
    int Intertial_retryAttempt = 0;
    /// Where the banner is created.
    engine::Ads::AdPosition BannerPos = engine::Ads::AdPosition::BottomCenter;
    /// Where the medium rectangle is created.
    engine::Ads::AdPosition BigBannerPos = engine::Ads::AdPosition::BottomLeft;
    /// Consecutive rewarded load failures.
    int Rewarded_retryAttempt = 0;

    /// Seconds before the retry that follows the `failures`-th consecutive failure: 2^min(failures, 6).
    static float RetryDelay(int failures);

    /// Shows the loaded interstitial; does nothing when none is ready.
    void ShowIntertitialAd();
    /// Shows the loaded rewarded ad; does nothing when none is ready.
    void ShowRewardedAd();
    void ShowBannerAd();
    void HideBannerAd();
    void ShowMRECAd();
    void HideMRECAd();
    /// Shows the loaded app-open ad, or starts loading one when none is ready.
    void ShowAdIfReady();

    /// Set-up, called once the SDK reports it has started.
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void InitializeRewardedAds();
    void InitializeMRecAds();
    void Onappaopen();

    static void Register();

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;

private:
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoaded();
    void OnInterstitialLoadFailed();
    void OnRewardedLoaded();
    void OnRewardedLoadFailed();
    void OnRewardReceived();
    void OnRewardedHidden();

    /// The settings component, or null (logged) when none is set.
    const ::Ids* Units() const;
};
