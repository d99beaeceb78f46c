#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EngineSystem;

/// The advertising mediation SDK. Its network is local and offline: unit identifiers starting with
/// "test-" load after a short delay and show house ads; any other identifier fails to load with
/// "no fill". Notifications arrive on the main thread in a later frame, never inside the call that
/// caused them.
namespace Ads {

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle, AppOpen };

enum class AdPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "House";
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

struct SdkConfiguration {
    bool initialized = false;
    std::string countryCode = "ZZ";
};

/// A subscription list: handlers run in subscription order.
template <typename... Args> class Notification {
public:
    void Add(std::function<void(Args...)> handler) { handlers.push_back(std::move(handler)); }

    void Clear() { handlers.clear(); }

    std::size_t Count() const { return handlers.size(); }

    void Raise(const Args&... args) const {
        const auto current = handlers;
        for (const auto& handler : current) {
            handler(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> handlers;
};

/// The notifications of one format. Banner-like formats raise expanded and collapsed; full-screen
/// formats raise displayed, display failed and hidden; rewarded ads also raise reward received.
struct FormatNotifications {
    Notification<std::string, AdInfo> loaded;
    Notification<std::string, AdError> loadFailed;
    Notification<std::string, AdInfo> displayed;
    Notification<std::string, AdError, AdInfo> displayFailed;
    Notification<std::string, AdInfo> clicked;
    Notification<std::string, AdInfo> hidden;
    Notification<std::string, AdInfo> revenuePaid;
    Notification<std::string, Reward, AdInfo> rewardReceived;
    Notification<std::string, AdInfo> expanded;
    Notification<std::string, AdInfo> collapsed;
};

void SetSdkKey(std::string key);
void SetUserId(std::string userId);
void Initialize();
bool IsInitialized();
Notification<SdkConfiguration>& OnSdkInitialized();
FormatNotifications& Events(AdFormat format);
SdkConfiguration GetSdkConfiguration();

void LoadInterstitial(std::string_view unit);
bool IsInterstitialReady(std::string_view unit);
void ShowInterstitial(std::string_view unit);
void LoadRewardedAd(std::string_view unit);
bool IsRewardedAdReady(std::string_view unit);
void ShowRewardedAd(std::string_view unit);
void LoadAppOpenAd(std::string_view unit);
bool IsAppOpenAdReady(std::string_view unit);
void ShowAppOpenAd(std::string_view unit);
void CreateBanner(std::string_view unit, AdPosition position);
void ShowBanner(std::string_view unit);
void HideBanner(std::string_view unit);
void CreateMRec(std::string_view unit, AdPosition position);
void ShowMRec(std::string_view unit);
void HideMRec(std::string_view unit);

/// What the interface draws: the full-screen ad being shown (if any) and the visible banners.
struct Presentation {
    bool fullScreen = false;
    AdFormat fullScreenFormat = AdFormat::Interstitial;
    std::string fullScreenUnit;
    /// Seconds the full-screen ad has been watched (real time).
    double watched = 0.0;
    /// Rewarded ads grant their reward once watched for this long.
    double rewardAfter = 0.0;

    struct Placed {
        AdFormat format;
        std::string unit;
        AdPosition position;
    };

    std::vector<Placed> visible;
};

const Presentation& Shown();
/// The player closed the full-screen ad (its close button).
void CloseFullScreenAd();
/// The player tapped the ad being shown (the full-screen one, else the first visible banner).
void ClickShownAd();

/// Seconds a house rewarded ad must be watched before its reward.
inline constexpr double kRewardSeconds = 3.0;
/// Delay of the local network's load answers, seconds of real time.
inline constexpr double kLoadSeconds = 0.5;

/// Steps the offline network (real time) and delivers due notifications at the start of each frame.
std::shared_ptr<EngineSystem> CreateAdsSystem();
/// Forgets every unit, subscription and pending notification (engine start).
void Reset();

} // namespace Ads
} // namespace engine
