#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/character/CameraControl.h"
#include "framework/character/FPController.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"

#include <utility>
#include <vector>

namespace engine {
class SceneObject;
}

namespace VeltraFPSRuntime {

/// The scope of a scoped weapon: when the player's camera zooms in, the sight camera, the scope image and
/// the reticle are shown and the scope image's material fades from black to white; zooming out fades it
/// back to black and hides them again. The weapon model's renderers listed in `weaponRenderers` are off
/// while the scope is shown. Without the player's camera control or the two objects' materials it does
/// nothing.
class WeaponSniperSightHandler : public engine::Component {
public:
    /// Shows (true) or hides the sight camera's object, the scope image and the reticle; the weapon
    /// renderers take the opposite state.
    void SightEnabled(bool active);

    /// Whether the camera control and both materials were found on creation.
    bool IsReady() const { return ready; }

    engine::Camera* GetSightCamera() const { return sightCamera.Get(); }

    void SetSightCamera(engine::Camera* value) { sightCamera = value; }

    engine::SceneObject* GetRenderTextureObj() const { return renderTextureObj.Get(); }

    void SetRenderTextureObj(engine::SceneObject* value) { renderTextureObj = value; }

    engine::SceneObject* GetSightTextureObj() const { return sightTextureObj.Get(); }

    void SetSightTextureObj(engine::SceneObject* value) { sightTextureObj = value; }

    /// Seconds.
    float GetDurationUp() const { return durationUp; }

    void SetDurationUp(float value) { durationUp = value; }

    /// Seconds.
    float GetDurationDown() const { return durationDown; }

    void SetDurationDown(float value) { durationDown = value; }

    const engine::AnimationCurve& GetUpCurve() const { return upCurve; }

    void SetUpCurve(engine::AnimationCurve value) { upCurve = std::move(value); }

    const engine::AnimationCurve& GetDownCurve() const { return downCurve; }

    void SetDownCurve(engine::AnimationCurve value) { downCurve = std::move(value); }

    const std::vector<engine::Ref<engine::Renderer>>& GetWeaponRenderers() const { return weaponRenderers; }

    void SetWeaponRenderers(std::vector<engine::Ref<engine::Renderer>> value) {
        weaponRenderers = std::move(value);
    }

    /// The player's camera control while its controller lives; null otherwise.
    CameraControl* GetCameraControl() const;

    engine::Material* GetRenderTextureMaterial() const { return renderTextureMaterial.Get(); }

    engine::Material* GetSightMaterial() const { return sightMaterial.Get(); }

    /// Whether a fade is running.
    bool IsFading() const { return sigthEaseInOutCoroutine.IsProcessing(); }

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Fades the scope image's colour toward white (zooming in, after showing the sight) or black (zooming
    /// out, hiding the sight at the end) over the duration, eased by the curve.
    virtual engine::Routine SightEaseInOut(bool isZooming);

private:
    void StartSightEaseInOut(bool isZooming);

    engine::Ref<engine::Camera> sightCamera;
    engine::Ref<engine::SceneObject> renderTextureObj;
    engine::Ref<engine::SceneObject> sightTextureObj;
    /// Seconds.
    float durationUp = 0.25f;
    /// Seconds.
    float durationDown = 0.25f;
    engine::AnimationCurve upCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve downCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<engine::Ref<engine::Renderer>> weaponRenderers;

    engine::Ref<FPController> controller;
    engine::Ref<engine::Material> renderTextureMaterial;
    engine::Ref<engine::Material> sightMaterial;
    CallbackId zoomSubscription;
    bool ready = false;
    CoroutineObject<bool> sigthEaseInOutCoroutine{this};
};

} // namespace VeltraFPSRuntime
