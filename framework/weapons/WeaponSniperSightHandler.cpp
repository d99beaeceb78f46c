/*
 * Fades a scope view in and out with the camera's zoom. OnCreate collects the controller, both
 * materials and the zoom subscription, and sets the ready flag that the enable and disable
 * handlers test. Each zoom change restarts one coroutine, which switches the sight objects and
 * weapon renderers through SightEnabled and moves the scope material's colour once per frame.
 * OnEnable and OnDisable cover a weapon enabled in mid-zoom and one disabled while its sight is
 * shown.
 */
#include "framework/weapons/WeaponSniperSightHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>

#include <limits>

namespace VeltraFPSRuntime {

namespace {

constexpr engine::Color kShownColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kHiddenColor{0.0f, 0.0f, 0.0f, 1.0f};

// A null object, a missing renderer and a missing material all give null, which leaves ready false
// in OnCreate.
engine::Material* SharedMaterialOf(const engine::SceneObject* object) {
    const engine::Renderer* renderer = object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
    return renderer != nullptr ? renderer->GetSharedMaterial() : nullptr;
}

engine::Color LerpColor(const engine::Color& from, const engine::Color& to, float t) {
    return {engine::Lerp(from.r, to.r, t), engine::Lerp(from.g, to.g, t), engine::Lerp(from.b, to.b, t),
            engine::Lerp(from.a, to.a, t)};
}

} // namespace

CameraControl* WeaponSniperSightHandler::GetCameraControl() const {
    const FPController* player = controller.Get();
    return player != nullptr ? player->GetCameraControl() : nullptr;
}

void WeaponSniperSightHandler::OnCreate() {
    // Must come first, because GetCameraControl reads this reference.
    controller = GetTransform().Root().GetSceneObject().GetComponent<FPController>();
    renderTextureMaterial = SharedMaterialOf(renderTextureObj.Get());
    sightMaterial = SharedMaterialOf(sightTextureObj.Get());
    CameraControl* camera = GetCameraControl();
    ready = camera != nullptr && renderTextureMaterial && sightMaterial;
    if (!ready) {
        return;
    }
    // The callback holds a Ref instead of the raw pointer, so it can find the handler gone and do
    // nothing. Zoom changes on an inactive weapon are ignored as well; OnEnable catches up with
    // them.
    const engine::Ref<WeaponSniperSightHandler> self(this);
    zoomSubscription = camera->OnZoomCallback().Add([self](bool zoomingIn, float) {
        WeaponSniperSightHandler* handler = self.Get();
        if (handler != nullptr && handler->GetSceneObject().ActiveInHierarchy()) {
            handler->StartSightEaseInOut(zoomingIn);
        }
    });
}

void WeaponSniperSightHandler::OnEnable() {
    const CameraControl* camera = GetCameraControl();
    if (ready && camera != nullptr && camera->IsZooming()) {
        StartSightEaseInOut(true);
    }
}

void WeaponSniperSightHandler::OnDisable() {
    if (ready) {
        // Hides the sight at once, without a fade, and turns the weapon renderers back on. The
        // material keeps its present colour, and the next fade starts from there.
        SightEnabled(false);
        sigthEaseInOutCoroutine.Stop();
    }
}

void WeaponSniperSightHandler::OnDestroy() {
    if (CameraControl* camera = GetCameraControl(); camera != nullptr && zoomSubscription) {
        camera->OnZoomCallback().Remove(zoomSubscription);
    }
}

// A new zoom change replaces the running fade. Zooming in during a fade-out therefore also drops
// the hiding step at the end of that fade-out.
void WeaponSniperSightHandler::StartSightEaseInOut(bool isZooming) {
    sigthEaseInOutCoroutine.Start([this](bool zooming) { return SightEaseInOut(zooming); }, isZooming, true);
}

void WeaponSniperSightHandler::SightEnabled(bool active) {
    // The handler's own object (or an ancestor) must not be switched by its own sight.
    const auto ownsHandler = [this](const engine::SceneObject& object) {
        // Walks from the handler's transform up to the root and compares object addresses, so a
        // match at any level protects that object.
        for (const engine::Transform* node = &GetTransform(); node != nullptr; node = node->GetParent()) {
            if (&node->GetSceneObject() == &object) {
                return true;
            }
        }
        return false;
    };
    engine::Camera* camera = sightCamera.Get();
    for (engine::SceneObject* object : {camera != nullptr ? &camera->GetSceneObject() : nullptr,
                                        renderTextureObj.Get(), sightTextureObj.Get()}) {
        if (object != nullptr && !ownsHandler(*object)) {
            object->SetActive(active);
        }
    }
    for (const engine::Ref<engine::Renderer>& renderer : weaponRenderers) {
        if (engine::Renderer* model = renderer.Get()) {
            model->SetEnabled(!active);
        }
    }
}

engine::Routine WeaponSniperSightHandler::SightEaseInOut(bool isZooming) {
    if (isZooming) {
        SightEnabled(true);
    }
    const engine::Color target = isZooming ? kShownColor : kHiddenColor;
    const float duration = isZooming ? durationUp : durationDown;
    // A zero duration finishes in the first frame.
    const float rate = duration > 0.0f ? 1.0f / duration : std::numeric_limits<float>::infinity();
    // A reference to the member, so a curve replaced during the fade applies from the next frame,
    // while the duration has already been read.
    const engine::AnimationCurve& curve = isZooming ? upCurve : downCurve;
    float time = 0.0f;
    do {
        // With the default 0.25 s the rate is 4, so frames of 0.0625 s advance time by 0.25 and
        // the fade takes four steps. With an infinite rate, a frame time of 0 gives NaN; the
        // comparison below is then false and time stays unchanged.
        const float advance = engine::Time::DeltaTime() * rate;
        time = advance > 0.0f ? time + advance : time;
        const float weight = std::clamp(curve.Evaluate(std::min(time, 1.0f)), 0.0f, 1.0f);
        if (engine::Material* material = renderTextureMaterial.Get()) {
            // Blends from the colour left by the previous frame, not from a stored start. With
            // weights 0.25, 0.5, 0.75 and 1, a channel going from 0 to 1 passes 0.25, 0.625 and
            // 0.90625 before it reaches 1.
            material->SetColor(LerpColor(material->GetColor(), target, weight));
        }
        // Waiting before the loop test gives the last colour a frame of its own before a fade-out
        // hides the sight.
        co_await engine::NextFrame{};
    } while (time < 1.0f);
    if (!isZooming) {
        SightEnabled(false);
    }
}

void WeaponSniperSightHandler::Register() {
    engine::TypeBuilder<WeaponSniperSightHandler>("WeaponSniperSightHandler")
        .Base<engine::Component>()
        .Field("sightCamera", &WeaponSniperSightHandler::sightCamera)
        .Field("renderTextureObj", &WeaponSniperSightHandler::renderTextureObj)
        .Field("sightTextureObj", &WeaponSniperSightHandler::sightTextureObj)
        .Field("durationUp", &WeaponSniperSightHandler::durationUp)
        .Field("durationDown", &WeaponSniperSightHandler::durationDown)
        .Field("upCurve", &WeaponSniperSightHandler::upCurve)
        .Field("downCurve", &WeaponSniperSightHandler::downCurve)
        .Field("weaponRenderers", &WeaponSniperSightHandler::weaponRenderers);
}

} // namespace VeltraFPSRuntime
