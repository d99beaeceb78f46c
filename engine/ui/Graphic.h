#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace engine {

class Canvas;
class RectTransform;

/// Something drawn on a canvas (an image, a text): its colour, whether pointers hit it, and the tint of
/// running transitions (button states, toggle marks). Needs a RectTransform on its object (one is added
/// on creation when missing).
class Graphic : public Component {
public:
    static void Register();

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Pointer events may land on this graphic (transparent ones included).
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas above or on this object, or null.
    Canvas* GetCanvas() const;

    /// The transition tint multiplied into everything this graphic draws.
    Color GetRendererColor() const { return rendererColor; }

    /// Blends the tint's colour (and its alpha when `useAlpha`) to `target` over `duration` seconds
    /// (unscaled when `ignoreTimeScale`); 0 applies it at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    /// Blends the tint's alpha to `alpha` over `duration` seconds.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    /// Advances running blends; the interface calls it once per frame.
    void UpdateCrossFade(float deltaTime, float unscaledDeltaTime);

    /// Appends what this graphic draws, in world units (screen pixels under an overlay canvas):
    /// its content, then its mesh effects, tinted, through its transform.
    void BuildScreenQuads(std::vector<Quad2D>& out) const;

protected:
    void OnCreate() override;

    /// Appends the content in the rect transform's local space; `rect` is its rectangle.
    virtual void PopulateQuads(const Rect& rect, std::vector<Quad2D>& quads) const = 0;

private:
    struct Tween {
        float from[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float to[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool ignoreTimeScale = true;
        bool running = false;
        int firstChannel = 0;
        int lastChannel = 3;
    };

    void StartTween(Tween& tween, const Color& target, float duration, bool ignoreTimeScale, int first,
                    int last);
    void AdvanceTween(Tween& tween, float deltaTime, float unscaledDeltaTime);

    Color rendererColor{1.0f, 1.0f, 1.0f, 1.0f};
    Tween colorTween;
    Tween alphaTween;
};

} // namespace engine
