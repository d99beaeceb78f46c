#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Prefab;
class SceneObject;
class Text;
} // namespace engine

namespace VeltraFPSRuntime::AI {

class DestinationMap;

/// The free mode of the "WaveMode" scene: a ten-minute countdown that fails the mode when it runs out,
/// while the scene's WaveSpawner sends ever larger waves (surviving ten of them wins).
class FreeController final : public engine::Component {
public:
    /// The most recently created FreeController.
    static engine::Ref<FreeController> instance;

    /// The patrol route every walking agent takes while this controller is live.
    engine::Ref<DestinationMap> map;
    /// The player's scene object.
    engine::Ref<engine::SceneObject> player;
    /// The ally, activated at start when the stored level selection is 3.
    engine::Ref<engine::SceneObject> TeamMate;
    engine::Ref<engine::SceneObject> levelcomplete;
    engine::Ref<engine::SceneObject> levelfailed;
    engine::Ref<engine::SceneObject> vectorbtn;
    engine::Ref<engine::SceneObject> AKbtn;
    engine::Ref<engine::SceneObject> Arbtn;
    engine::Ref<engine::SceneObject> SNIPbtn;
    engine::Ref<engine::SceneObject> Pistbtn;
    engine::Ref<engine::SceneObject> Shotbtn;
    engine::Ref<engine::SceneObject> Machbtn;
    engine::Ref<engine::SceneObject> Mp4btn;
    /// The interstitial countdown object made by every way out of the mode.
    engine::Ref<engine::Prefab> intersitial;
    /// While true the countdown neither runs nor fails.
    bool isStop = false;
    engine::Ref<engine::Text> timerTxT;

    /// Shows `t` seconds in the timer text as "MM: SS", rounded up while time is left.
    void DisplayTime(float t);
    /// Leaves for the main menu (loaded in the background).
    void Next();
    void restart();
    void Home();
    /// Pauses the game (time scale 0); the countdown state is left as it is.
    void timestop();
    /// Resumes: countdown running, time scale 1, medium rectangle hidden.
    void timeresume();
    /// One wave enemy fewer alive.
    void enemydead();

    /// Seconds left on the countdown.
    float TimeLeft() const { return time; }

    static void Register();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    float minutes = 0.0f;
    float seconds = 0.0f;
    float time = 600.0f;
};

} // namespace VeltraFPSRuntime::AI
