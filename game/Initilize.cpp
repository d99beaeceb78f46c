#include "game/Initilize.h"

#include "engine/ads/Ads.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "game/AdManager.h"
#include "game/Ids.h"

#include <memory>

namespace {

/// Alive while the shared start-up handler is subscribed: the SDK forgets its subscriptions when the
/// engine restarts, and the handler (and with it this token) goes with them.
std::weak_ptr<int> subscription;

void SubscribeOnce() {
    if (!subscription.expired()) {
        return;
    }
    auto token = std::make_shared<int>(0);
    subscription = token;
    engine::Ads::OnSdkInitialized().Add([token](const engine::Ads::SdkConfiguration&) {
        AdManager* manager = AdManager::Instance.Get();
        if (manager == nullptr) {
            engine::Log::Warning("the ad SDK has started but there is no AdManager to set up the formats");
            return;
        }
        manager->InitializeInterstitialAds();
        manager->InitializeBannerAds();
        manager->InitializeRewardedAds();
        manager->InitializeMRecAds();
        manager->Onappaopen();
    });
}

} // namespace

void Initilize::OnStart() {
    SubscribeOnce();
    if (Ids) {
        engine::Ads::SetSdkKey(Ids->SDKKey);
        engine::Ads::SetUserId(Ids->UserId);
    } else {
        engine::Log::Warning("Initilize: no Ids component is set; starting the ad SDK without key and user");
    }
    engine::Ads::Initialize();
}

void Initilize::Register() {
    engine::TypeBuilder<Initilize>("Initilize").Base<engine::Component>().Field("Ids", &Initilize::Ids);
}
