#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

/// The main menu: the coin balance, the three mode buttons (each creating the interstitial countdown
/// object and loading its scene in the background 3 s later), the links, the ad buttons and exit.
class MainMenu final : public engine::Component {
public:
    /// Shows the coin balance.
    engine::Ref<engine::Text> TotalEarning;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::Prefab> intersitial;
    /// The maker's page in the app store (`More`).
    std::string moreUrl = "https://veltra.example/games";
    /// The privacy policy (`Privacy`).
    std::string privacyUrl = "https://veltra.example/privacy";
    /// The game's own store page (`Rate`).
    std::string rateUrl = "https://veltra.example/games/veltra";

    /// Shows the loading panel for 5 s and creates the interstitial countdown object.
    void loadingg();
    /// Free (wave) mode: "WaveMode".
    void freemode();
    /// The campaign: "LevelSelection".
    void Campaign();
    /// Team deathmatch: "TDM".
    void TDM();
    void More();
    void Privacy();
    void Rate();
    /// Quits the app.
    void exit();
    /// Creates the interstitial countdown object.
    void inter();
    /// Shows the medium rectangle.
    void Mrec();
    /// Hides the medium rectangle.
    void hidemrec();

    static void Register();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void LeaveFor(std::string scene);
    engine::Routine LoadProcessing(std::string scene);
    engine::Routine HideLoadingProcessing();

    /// A mode button has been pressed and its scene is on its way; later presses are ignored.
    bool leaving = false;
};
