#pragma once

#include "engine/core/Component.h"

#include <string>

/// The advertising settings: the SDK account key, the user identifier and one unit identifier per ad
/// format. The unit accessors answer the designer's identifiers, or the offline network's test units
/// while `UseTestUnits(true)` is in force (the runner's `--ads=test`).
class Ids final : public engine::Component {
public:
    std::string AppOpen_adUnitId = "YOUR_AppOpen_AD_UNIT_ID";
    std::string Banner_adUnitId = "YOUR_BANNER_AD_UNIT_ID";
    std::string Intertial_adUnitId = "YOUR_INT_AD_UNIT_ID";
    std::string Mrec_adUnitId = "YOUR_MREC_AD_UNIT_ID";
    std::string Rewarded_adUnitId = "YOUR_REWADED_AD_UNIT_ID";
    std::string SDKKey;
    std::string UserId;

    /// Process-wide: every Ids answers the test units ("test-...", which the offline network fills)
    /// instead of its own identifiers.
    static void UseTestUnits(bool useTestUnits);
    static bool UsesTestUnits();

    std::string AppOpenUnit() const;
    std::string BannerUnit() const;
    std::string InterstitialUnit() const;
    std::string MrecUnit() const;
    std::string RewardedUnit() const;

    static void Register();
};
