/*
 * Draws a graphic's content as tinted quads and animates that tint. The fades start two tweens
 * that write separate channels of the shared `rendererColor`, colour in 0 to 2 and alpha in 3, so
 * both can run at once with their own durations. `UpdateCrossFade` steps them, and
 * `BuildScreenQuads` reads whatever tint they have reached, leaving the serialised `color`
 * untouched.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ColorMath.h"

#include <algorithm>

namespace engine {
namespace {

// Returns a reference, so the tweens can both read and write a channel by number; an index outside
// 0 to 2 means alpha.
float& Channel(Color& color, int index) {
    switch (index) {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}

} // namespace

void Graphic::Register() {
    TypeBuilder<Graphic>("Graphic")
        .Base<Component>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnCreate() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetSceneObject().AddComponent<RectTransform>();
    }
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr ? rect->GetCanvas() : nullptr;
}

// The blend starts from the tint as it stands, so a new one that interrupts another continues from
// the shown value without a jump.
void Graphic::StartTween(Tween& tween, const Color& target, float duration, bool ignoreTimeScale, int first,
                         int last) {
    tween.firstChannel = first;
    tween.lastChannel = last;
    Color to = target;
    for (int channel = first; channel <= last; ++channel) {
        tween.from[channel] = Channel(rendererColor, channel);
        tween.to[channel] = Channel(to, channel);
    }
    tween.duration = duration;
    tween.elapsed = 0.0f;
    tween.ignoreTimeScale = ignoreTimeScale;
    tween.running = true;
    // A zero duration applies at once, so a state set this frame is drawn this frame.
    AdvanceTween(tween, 0.0f, 0.0f);
}

void Graphic::AdvanceTween(Tween& tween, float deltaTime, float unscaledDeltaTime) {
    if (!tween.running) {
        return;
    }
    tween.elapsed += tween.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // A zero or negative duration gives 1 directly, which avoids the division. With a duration of
    // 0.2 and 0.05 elapsed, t is 0.25, so a channel going from 1 to 0.6 stands at 0.9.
    const float t = tween.duration > 0.0f ? std::clamp(tween.elapsed / tween.duration, 0.0f, 1.0f) : 1.0f;
    for (int channel = tween.firstChannel; channel <= tween.lastChannel; ++channel) {
        // The end value exactly, not one rounding away from it.
        Channel(rendererColor, channel) =
            t >= 1.0f ? tween.to[channel]
                      : tween.from[channel] + (tween.to[channel] - tween.from[channel]) * t;
    }
    tween.running = t < 1.0f;
}

// Without `useAlpha` the alpha tween is not restarted, so a running alpha fade carries on to its
// own target.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    StartTween(colorTween, target, duration, ignoreTimeScale, 0, 2);
    if (useAlpha) {
        StartTween(alphaTween, target, duration, ignoreTimeScale, 3, 3);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Only channel 3 of this colour is read; the white part just fills the argument.
    StartTween(alphaTween, Color{1.0f, 1.0f, 1.0f, alpha}, duration, ignoreTimeScale, 3, 3);
}

void Graphic::UpdateCrossFade(float deltaTime, float unscaledDeltaTime) {
    AdvanceTween(colorTween, deltaTime, unscaledDeltaTime);
    AdvanceTween(alphaTween, deltaTime, unscaledDeltaTime);
}

void Graphic::BuildScreenQuads(std::vector<Quad2D>& out) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) {
        return;
    }
    // Placed first: text reads the on-screen scale to rasterise its glyphs at their drawn size.
    rect->ApplyToTransform();
    // Collected in a local list first, so the effects see this graphic's quads alone and not those
    // already in `out`.
    std::vector<Quad2D> quads;
    PopulateQuads(rect->GetRect(), quads);
    for (const BaseMeshEffect* effect : GetComponents<BaseMeshEffect>()) {
        if (effect->IsEnabled()) {
            effect->ModifyQuads(quads);
        }
    }
    const Transform& transform = GetTransform();
    for (Quad2D& quad : quads) {
        for (Vector2& corner : quad.corners) {
            const Vector3 world = transform.TransformPoint(Vector3{corner.x, corner.y, 0.0f});
            corner = Vector2{world.x, world.y};
        }
        // Tinting after the effects means that quads they add fade together with the content.
        quad.color = detail::Multiply(quad.color, rendererColor);
        out.push_back(quad);
    }
}

} // namespace engine
