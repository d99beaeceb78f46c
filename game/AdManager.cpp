/*
 * Connects the game to the ad SDK. The set-up methods hook SDK events, start the first
 * interstitial and rewarded loads, and create the banner and medium rectangle. Event handlers then
 * reload after a close or retry after a failed load, finding the current component through
 * Instance when the event fires. Methods that need a unit identifier read it through Units() and
 * do nothing when it returns null. Interstitial and rewarded ads keep separate failure counters,
 * while app-open ads are shown or loaded when the app resumes.
 */
#include "game/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "game/Ids.h"

#include <algorithm>

#include <cmath>

// Set by OnCreate and read by the SDK handlers at the moment an event fires.
engine::Ref<AdManager> AdManager::Instance;

namespace {

using engine::Ads::AdError;
using engine::Ads::AdFormat;
using engine::Ads::AdInfo;
using engine::Ads::Reward;

// Caps the retry delay at 2^6 = 64 seconds, however many failures follow.
constexpr int kLongestBackOffExponent = 6;

/// Runs `handler` on the current AdManager, if there is one: notifications outlive any one instance.
template <typename Handler> void OnInstance(Handler handler) {
    // The lookup happens per event, so the handlers below capture nothing, and an event that finds
    // no manager is dropped.
    if (AdManager* manager = AdManager::Instance.Get()) {
        handler(*manager);
    }
}

} // namespace

// One failure gives 2 s, three give 8 s, and nine are clamped to six and give 64 s. A zero or
// negative count gives 1 s.
float AdManager::RetryDelay(int failures) {
    return std::pow(2.0f, static_cast<float>(std::clamp(failures, 0, kLongestBackOffExponent)));
}

// A later AdManager takes over as Instance, so SDK events reach that one from then on.
void AdManager::OnCreate() {
    Instance = this;
    engine::SceneManager::MarkPersistent(GetSceneObject());
}

// Acts on the resume only. A resume that finds no app-open ad ready starts a load, so a later
// resume can show it.
void AdManager::OnAppPause(bool paused) {
    if (!paused) {
        ShowAdIfReady();
    }
}

// The type is spelled ::Ids because the member Ids hides it inside this class. Callers must test
// for null; the error is logged again at each call while the component is unset.
const ::Ids* AdManager::Units() const {
    if (!Ids) {
        engine::Log::Error("AdManager: no Ids component is set, so no ad unit is known");
        return nullptr;
    }
    return Ids.Get();
}

// Handlers are added before the first load so that its result cannot be missed. Each call adds
// them anew, so this belongs in a one-time set-up.
void AdManager::InitializeInterstitialAds() {
    auto& events = engine::Ads::Events(AdFormat::Interstitial);
    events.loaded.Add([](const std::string&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.OnInterstitialLoaded(); });
    });
    events.loadFailed.Add([](const std::string&, const AdError&) {
        OnInstance([](AdManager& manager) { manager.OnInterstitialLoadFailed(); });
    });
    // A failed display reloads at once and leaves the failure counter alone; only a failed load
    // waits for the back-off.
    events.displayFailed.Add([](const std::string&, const AdError&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.LoadInterstitial(); });
    });
    events.hidden.Add([](const std::string&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.LoadInterstitial(); });
    });
    LoadInterstitial();
}

void AdManager::InitializeBannerAds() {
    if (const ::Ids* units = Units()) {
        engine::Ads::CreateBanner(units->BannerUnit(), BannerPos);
    }
}

// Follows the interstitial set-up, with one more event for the reward, which decides what
// OnRewardedHidden() logs.
void AdManager::InitializeRewardedAds() {
    auto& events = engine::Ads::Events(AdFormat::Rewarded);
    events.loaded.Add([](const std::string&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.OnRewardedLoaded(); });
    });
    events.loadFailed.Add([](const std::string&, const AdError&) {
        OnInstance([](AdManager& manager) { manager.OnRewardedLoadFailed(); });
    });
    events.displayFailed.Add([](const std::string&, const AdError&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.LoadRewardedAd(); });
    });
    events.rewardReceived.Add([](const std::string&, const Reward&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.OnRewardReceived(); });
    });
    events.hidden.Add([](const std::string&, const AdInfo&) {
        OnInstance([](AdManager& manager) { manager.OnRewardedHidden(); });
    });
    LoadRewardedAd();
}

void AdManager::InitializeMRecAds() {
    if (const ::Ids* units = Units()) {
        engine::Ads::CreateMRec(units->MrecUnit(), BigBannerPos);
    }
}

// Only arranges the reload after an app-open ad closes. The first load comes from ShowAdIfReady().
void AdManager::Onappaopen() {
    engine::Ads::Events(AdFormat::AppOpen).hidden.Add([](const std::string&, const AdInfo&) {
        OnInstance([](AdManager& manager) {
            if (const ::Ids* units = manager.Units()) {
                engine::Ads::LoadAppOpenAd(units->AppOpenUnit());
            }
        });
    });
}

void AdManager::LoadInterstitial() {
    if (const ::Ids* units = Units()) {
        engine::Ads::LoadInterstitial(units->InterstitialUnit());
    }
}

void AdManager::LoadRewardedAd() {
    if (const ::Ids* units = Units()) {
        engine::Ads::LoadRewardedAd(units->RewardedUnit());
    }
}

void AdManager::OnInterstitialLoaded() {
    Intertial_retryAttempt = 0;
}

// Counting before computing the delay makes the first retry wait 2 s rather than 1 s. Invoke takes
// the method name as a string, so renaming LoadInterstitial means changing this call and its entry
// in Register() together.
void AdManager::OnInterstitialLoadFailed() {
    ++Intertial_retryAttempt;
    Invoke("LoadInterstitial", RetryDelay(Intertial_retryAttempt));
}

void AdManager::OnRewardedLoaded() {
    Rewarded_retryAttempt = 0;
}

// Same scheme as the interstitial retry, on its own counter, so failures of one format do not
// lengthen the other's delay.
void AdManager::OnRewardedLoadFailed() {
    ++Rewarded_retryAttempt;
    Invoke("LoadRewardedAd", RetryDelay(Rewarded_retryAttempt));
}

// Clears the flag that OnRewardedHidden() reads, which relies on the reward event arriving before
// the hidden event.
void AdManager::OnRewardReceived() {
    engine::Log::Info("Used Gets a Reward");
    Skip = false;
}

void AdManager::OnRewardedHidden() {
    if (Skip) {
        engine::Log::Info("Ad has been Skipped");
    } else {
        engine::Log::Info("Ad has been Closed");
        // Back to the default, so the next ad counts as skipped unless its own reward arrives.
        Skip = true;
    }
    LoadRewardedAd();
}

void AdManager::ShowIntertitialAd() {
    const ::Ids* units = Units();
    if (units != nullptr && engine::Ads::IsInterstitialReady(units->InterstitialUnit())) {
        engine::Ads::ShowInterstitial(units->InterstitialUnit());
    }
}

void AdManager::ShowRewardedAd() {
    const ::Ids* units = Units();
    if (units != nullptr && engine::Ads::IsRewardedAdReady(units->RewardedUnit())) {
        engine::Ads::ShowRewardedAd(units->RewardedUnit());
    }
}

// The banner is addressed by its unit identifier, so Ids must still give the one
// InitializeBannerAds() created it with.
void AdManager::ShowBannerAd() {
    if (const ::Ids* units = Units()) {
        engine::Ads::ShowBanner(units->BannerUnit());
    }
}

void AdManager::HideBannerAd() {
    if (const ::Ids* units = Units()) {
        engine::Ads::HideBanner(units->BannerUnit());
    }
}

void AdManager::ShowMRECAd() {
    if (const ::Ids* units = Units()) {
        engine::Ads::ShowMRec(units->MrecUnit());
    }
}

void AdManager::HideMRECAd() {
    if (const ::Ids* units = Units()) {
        engine::Ads::HideMRec(units->MrecUnit());
    }
}

// Showing and loading are exclusive: a call that starts a load does not show that ad when it
// arrives.
void AdManager::ShowAdIfReady() {
    const ::Ids* units = Units();
    if (units == nullptr) {
        return;
    }
    if (engine::Ads::IsAppOpenAdReady(units->AppOpenUnit())) {
        engine::Ads::ShowAppOpenAd(units->AppOpenUnit());
    } else {
        engine::Ads::LoadAppOpenAd(units->AppOpenUnit());
    }
}

void AdManager::Register() {
    using engine::Ads::AdPosition;
    // BannerPos and BigBannerPos are of this enum, so a new position needs a named value here.
    engine::EnumBuilder<AdPosition>("AdPosition")
        .Value("TopLeft", AdPosition::TopLeft)
        .Value("TopCenter", AdPosition::TopCenter)
        .Value("TopRight", AdPosition::TopRight)
        .Value("Centered", AdPosition::Centered)
        .Value("CenterLeft", AdPosition::CenterLeft)
        .Value("CenterRight", AdPosition::CenterRight)
        .Value("BottomLeft", AdPosition::BottomLeft)
        .Value("BottomCenter", AdPosition::BottomCenter)
        .Value("BottomRight", AdPosition::BottomRight);
    // The two private loaders are listed as operations because the retry handlers name them in
    // Invoke.
    engine::TypeBuilder<AdManager>("AdManager")
        .Base<engine::Component>()
        .Field("Ids", &AdManager::Ids)
        .Field("Skip", &AdManager::Skip)
        .Field("Intertial_retryAttempt", &AdManager::Intertial_retryAttempt)
        .Field("BannerPos", &AdManager::BannerPos)
        .Field("BigBannerPos", &AdManager::BigBannerPos)
        .Field("Rewarded_retryAttempt", &AdManager::Rewarded_retryAttempt)
        .Operation("ShowIntertitialAd", &AdManager::ShowIntertitialAd)
        .Operation("ShowRewardedAd", &AdManager::ShowRewardedAd)
        .Operation("ShowBannerAd", &AdManager::ShowBannerAd)
        .Operation("HideBannerAd", &AdManager::HideBannerAd)
        .Operation("ShowMRECAd", &AdManager::ShowMRECAd)
        .Operation("HideMRECAd", &AdManager::HideMRECAd)
        .Operation("ShowAdIfReady", &AdManager::ShowAdIfReady)
        .Operation("LoadInterstitial", &AdManager::LoadInterstitial)
        .Operation("LoadRewardedAd", &AdManager::LoadRewardedAd);
}
