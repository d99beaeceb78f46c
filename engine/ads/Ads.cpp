/*
 * Plays the part of an ad SDK inside the process: requests change the state of an ad unit, and the
 * answers arrive later as notifications. All functions share one unlocked AdsState, so they belong
 * on one thread. Answers are queued with Post and delivered by AdsSystem::PollDevices, which also
 * counts watch time and lists the visible placed ads; without that poll no answer arrives. A
 * full-screen ad goes through Initialize, load, show and CloseFullScreenAd, while banners and
 * rectangles are created once and then shown or hidden.
 */
#include "engine/ads/Ads.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <fmt/format.h>

#include <map>

namespace engine::Ads {
namespace {

constexpr int kNoFillCode = 204;
constexpr int kNotInitializedCode = -1;
constexpr int kNotReadyCode = -2;

// State of one unit within one format. A full-screen ad uses up ready when it is shown; a placed
// ad keeps it, and appears only while created, visible and ready all hold.
struct UnitState {
    bool loading = false;
    bool ready = false;
    bool created = false;
    bool visible = false;
    AdPosition position = AdPosition::BottomCenter;
};

// A queued answer. It needs both a later frame than postedFrame and a real time of at least due.
struct Pending {
    long long postedFrame = 0;
    double due = 0.0;
    std::function<void()> deliver;
};

struct AdsState {
    std::string sdkKey;
    std::string userId;
    bool initialized = false;
    bool initializing = false;
    Notification<SdkConfiguration> sdkInitialized;
    std::map<AdFormat, FormatNotifications> events;
    std::map<std::pair<AdFormat, std::string>, UnitState> units;
    std::vector<Pending> pending;
    Presentation shown;
    // Limits the reward to one per showing; Show clears it.
    bool rewardGranted = false;
};

AdsState& State() {
    static AdsState state;
    return state;
}

// The match is case-sensitive: "test-banner" fills, "Test-banner" does not.
bool Fills(std::string_view unit) {
    return unit.starts_with("test-");
}

UnitState& Unit(AdFormat format, std::string_view unit) {
    // An unknown unit gets a default entry here. References into the map survive later insertions,
    // but not Reset.
    return State().units[{format, std::string(unit)}];
}

AdInfo Info(AdFormat format, std::string_view unit) {
    AdInfo info;
    info.adUnitIdentifier = std::string(unit);
    info.format = format;
    return info;
}

/// Delivers `deliver` in a later frame, once `delay` seconds of real time have passed.
void Post(double delay, std::function<void()> deliver) {
    // Recording the frame makes even a zero delay wait: an answer posted in frame 10 arrives in
    // frame 11 at the earliest, so callers are not called back from inside their own request.
    State().pending.push_back({Time::FrameCount(), Time::RealtimeSinceStartup() + delay, std::move(deliver)});
}

void Load(AdFormat format, std::string_view unitName) {
    // The callbacks run after this call has returned, when the caller's view may no longer be
    // valid, so they capture a copy of the name.
    const std::string unit(unitName);
    if (!State().initialized) {
        Post(0.0, [format, unit] {
            Events(format).loadFailed.Raise(unit, AdError{kNotInitializedCode, "the SDK is not initialised"});
        });
        return;
    }
    UnitState& state = Unit(format, unit);
    // A unit that is already ready reports loaded again without a new wait. One still loading gets
    // no second answer, as the pending one serves both requests.
    if (state.ready) {
        Post(0.0, [format, unit] { Events(format).loaded.Raise(unit, Info(format, unit)); });
        return;
    }
    if (state.loading) {
        return;
    }
    state.loading = true;
    Post(kLoadSeconds, [format, unit] {
        // The entry is looked up again instead of being captured by reference, since Reset may
        // have emptied the map. The flags change before the event is raised, so a listener can
        // show the ad or retry the load at once.
        UnitState& answered = Unit(format, unit);
        answered.loading = false;
        if (Fills(unit)) {
            answered.ready = true;
            Events(format).loaded.Raise(unit, Info(format, unit));
        } else {
            Events(format).loadFailed.Raise(unit, AdError{kNoFillCode, "no fill"});
        }
    });
}

bool IsReady(AdFormat format, std::string_view unit) {
    // Uses find so that merely asking about a unit does not add an entry for it.
    const auto found = State().units.find({format, std::string(unit)});
    return found != State().units.end() && found->second.ready;
}

void Show(AdFormat format, std::string_view unitName) {
    const std::string unit(unitName);
    AdsState& state = State();
    UnitState& unitState = Unit(format, unit);
    if (!unitState.ready || state.shown.fullScreen) {
        // Both reasons are string literals, so the callback may keep the bare pointer. An ad
        // refused because another is showing stays ready and can be shown later.
        const char* why = unitState.ready ? "another ad is being shown" : "the ad is not ready";
        Post(0.0, [format, unit, why] {
            Events(format).displayFailed.Raise(unit, AdError{kNotReadyCode, why}, Info(format, unit));
        });
        return;
    }
    // The ad is used up and the screen taken at once, so a second Show in the same frame is
    // refused. Only the notifications wait for a later frame.
    unitState.ready = false;
    state.shown.fullScreen = true;
    state.shown.fullScreenFormat = format;
    state.shown.fullScreenUnit = unit;
    state.shown.watched = 0.0;
    state.shown.rewardAfter = format == AdFormat::Rewarded ? kRewardSeconds : 0.0;
    state.rewardGranted = false;
    Post(0.0, [format, unit] {
        Events(format).displayed.Raise(unit, Info(format, unit));
        Events(format).revenuePaid.Raise(unit, Info(format, unit));
    });
}

void Create(AdFormat format, std::string_view unitName, AdPosition position) {
    const std::string unit(unitName);
    UnitState& state = Unit(format, unit);
    state.created = true;
    state.position = position;
    state.loading = true;
    Post(kLoadSeconds, [format, unit] {
        UnitState& answered = Unit(format, unit);
        answered.loading = false;
        // Initialisation is checked when the answer is due, not when the banner is created, so an
        // SDK that finishes starting during the wait still fills the unit.
        if (Fills(unit) && State().initialized) {
            answered.ready = true;
            Events(format).loaded.Raise(unit, Info(format, unit));
        } else {
            Events(format).loadFailed.Raise(unit, AdError{kNoFillCode, "no fill"});
        }
    });
}

void SetVisible(AdFormat format, std::string_view unit, bool visible) {
    UnitState& state = Unit(format, unit);
    if (!state.created) {
        Log::Warning(fmt::format("ad unit '{}' must be created before it is shown or hidden", unit));
        return;
    }
    // Only records the wish, so a unit may be shown while it is still loading; RefreshVisible
    // lists it once it is ready.
    state.visible = visible;
}

void RefreshVisible() {
    AdsState& state = State();
    state.shown.visible.clear();
    // The map is sorted by format and then by unit name, which fixes the order of the list and so
    // which ad ClickShownAd picks.
    for (const auto& [key, unit] : state.units) {
        if (unit.created && unit.visible && unit.ready) {
            state.shown.visible.push_back({key.first, key.second, unit.position});
        }
    }
}

class AdsSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "ads"; }

    void PollDevices() override {
        AdsState& state = State();
        if (state.shown.fullScreen) {
            // Unscaled time keeps the watch time running while game time is slowed or stopped.
            state.shown.watched += Time::UnscaledDeltaTime();
            if (state.shown.fullScreenFormat == AdFormat::Rewarded && !state.rewardGranted &&
                state.shown.watched >= state.shown.rewardAfter) {
                // Set before raising, so that the reward cannot be granted twice. The unit name is
                // copied because a listener may close this ad and show another.
                state.rewardGranted = true;
                const std::string unit = state.shown.fullScreenUnit;
                Events(AdFormat::Rewarded)
                    .rewardReceived.Raise(unit, Reward{}, Info(AdFormat::Rewarded, unit));
            }
        }
        const long long frame = Time::FrameCount();
        const double now = Time::RealtimeSinceStartup();
        // Due entries are moved out first and run afterwards, because a callback may call Post,
        // which would change the vector while erase_if walks it. They run in the order they were
        // queued, not by due time.
        std::vector<Pending> due;
        std::erase_if(state.pending, [&](Pending& entry) {
            if (entry.postedFrame < frame && entry.due <= now) {
                due.push_back(std::move(entry));
                return true;
            }
            return false;
        });
        for (const Pending& entry : due) {
            entry.deliver();
        }
        // Comes after the deliveries, so a banner that finished loading in this poll is listed in
        // the same frame.
        RefreshVisible();
    }
};

} // namespace

void SetSdkKey(std::string key) {
    State().sdkKey = std::move(key);
}

void SetUserId(std::string userId) {
    State().userId = std::move(userId);
}

void Initialize() {
    AdsState& state = State();
    // The initializing flag covers the time until the answer is delivered, so repeated calls raise
    // a single notification.
    if (state.initialized || state.initializing) {
        return;
    }
    state.initializing = true;
    Post(0.0, [] {
        // Both flags change before the event, so listeners may load ads straight away and the
        // configuration they receive reports an initialised SDK.
        State().initializing = false;
        State().initialized = true;
        State().sdkInitialized.Raise(GetSdkConfiguration());
    });
}

bool IsInitialized() {
    return State().initialized;
}

Notification<SdkConfiguration>& OnSdkInitialized() {
    return State().sdkInitialized;
}

FormatNotifications& Events(AdFormat format) {
    // Creates the format's notifications on first use, so listeners can subscribe before anything
    // is loaded.
    return State().events[format];
}

SdkConfiguration GetSdkConfiguration() {
    return SdkConfiguration{State().initialized, "ZZ"};
}

void LoadInterstitial(std::string_view unit) {
    Load(AdFormat::Interstitial, unit);
}

bool IsInterstitialReady(std::string_view unit) {
    return IsReady(AdFormat::Interstitial, unit);
}

void ShowInterstitial(std::string_view unit) {
    Show(AdFormat::Interstitial, unit);
}

void LoadRewardedAd(std::string_view unit) {
    Load(AdFormat::Rewarded, unit);
}

bool IsRewardedAdReady(std::string_view unit) {
    return IsReady(AdFormat::Rewarded, unit);
}

void ShowRewardedAd(std::string_view unit) {
    Show(AdFormat::Rewarded, unit);
}

void LoadAppOpenAd(std::string_view unit) {
    Load(AdFormat::AppOpen, unit);
}

bool IsAppOpenAdReady(std::string_view unit) {
    return IsReady(AdFormat::AppOpen, unit);
}

void ShowAppOpenAd(std::string_view unit) {
    Show(AdFormat::AppOpen, unit);
}

void CreateBanner(std::string_view unit, AdPosition position) {
    Create(AdFormat::Banner, unit, position);
}

void ShowBanner(std::string_view unit) {
    SetVisible(AdFormat::Banner, unit, true);
}

void HideBanner(std::string_view unit) {
    SetVisible(AdFormat::Banner, unit, false);
}

void CreateMRec(std::string_view unit, AdPosition position) {
    Create(AdFormat::MediumRectangle, unit, position);
}

void ShowMRec(std::string_view unit) {
    SetVisible(AdFormat::MediumRectangle, unit, true);
}

void HideMRec(std::string_view unit) {
    SetVisible(AdFormat::MediumRectangle, unit, false);
}

const Presentation& Shown() {
    return State().shown;
}

void CloseFullScreenAd() {
    AdsState& state = State();
    if (!state.shown.fullScreen) {
        return;
    }
    // Frees the screen at once, so another ad may be shown before hidden is delivered; the format
    // and unit are therefore copied for the callback. Closing also stops the watch time, so a
    // rewarded ad closed too early grants nothing.
    state.shown.fullScreen = false;
    const AdFormat format = state.shown.fullScreenFormat;
    const std::string unit = state.shown.fullScreenUnit;
    Post(0.0, [format, unit] { Events(format).hidden.Raise(unit, Info(format, unit)); });
}

void ClickShownAd() {
    const Presentation& shown = State().shown;
    // A full-screen ad takes the click ahead of the placed ones. Otherwise the first visible ad
    // gets it, copied because the list is rebuilt at each poll.
    if (shown.fullScreen) {
        const AdFormat format = shown.fullScreenFormat;
        const std::string unit = shown.fullScreenUnit;
        Post(0.0, [format, unit] { Events(format).clicked.Raise(unit, Info(format, unit)); });
    } else if (!shown.visible.empty()) {
        const auto placed = shown.visible.front();
        Post(0.0, [placed] {
            Events(placed.format).clicked.Raise(placed.unit, Info(placed.format, placed.unit));
        });
    }
}

std::shared_ptr<EngineSystem> CreateAdsSystem() {
    return std::make_shared<AdsSystem>();
}

void Reset() {
    // Drops queued answers and all listeners along with the unit states. References obtained
    // earlier from Events are no longer valid, so subscribers have to ask again.
    State() = AdsState{};
}

} // namespace engine::Ads
