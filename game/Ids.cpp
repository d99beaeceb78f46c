/*
 * Hands out ad unit identifiers, choosing at each call between the component's own fields and
 * fixed test names by a single flag shared by all instances.
 */
#include "game/Ids.h"

#include "engine/data/Reflection.h"

namespace {

// Starts off, and is read only when an accessor is called. Set it before the units are fetched:
// strings already returned are copies and do not change with it.
bool testUnits = false;

// While the flag is on, the designed identifier is ignored even when it is filled in.
std::string Pick(const std::string& designed, const char* testUnit) {
    return testUnits ? std::string(testUnit) : designed;
}

} // namespace

void Ids::UseTestUnits(bool useTestUnits) {
    testUnits = useTestUnits;
}

bool Ids::UsesTestUnits() {
    return testUnits;
}

std::string Ids::AppOpenUnit() const {
    return Pick(AppOpen_adUnitId, "test-app-open");
}

std::string Ids::BannerUnit() const {
    return Pick(Banner_adUnitId, "test-banner");
}

std::string Ids::InterstitialUnit() const {
    return Pick(Intertial_adUnitId, "test-interstitial");
}

std::string Ids::MrecUnit() const {
    return Pick(Mrec_adUnitId, "test-mrec");
}

std::string Ids::RewardedUnit() const {
    return Pick(Rewarded_adUnitId, "test-rewarded");
}

void Ids::Register() {
    engine::TypeBuilder<Ids>("Ids")
        .Base<engine::Component>()
        .Field("AppOpen_adUnitId", &Ids::AppOpen_adUnitId)
        .Field("Banner_adUnitId", &Ids::Banner_adUnitId)
        .Field("Intertial_adUnitId", &Ids::Intertial_adUnitId)
        .Field("Mrec_adUnitId", &Ids::Mrec_adUnitId)
        .Field("Rewarded_adUnitId", &Ids::Rewarded_adUnitId)
        .Field("SDKKey", &Ids::SDKKey)
        .Field("UserId", &Ids::UserId);
}
