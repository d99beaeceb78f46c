/*
 * Computes interface rectangles from anchors, pivot, offset and size, and copies the results into
 * the scene transforms. Sizes and positions are worked out on demand by walking up through parent
 * rectangles to a root canvas or a parent without one. Setters change only the layout fields; the
 * Transform follows when ApplyToTransform runs, which the world-space getters do first.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {
namespace {

int Index(RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? 0 : 1;
}

/// The root canvas when `rect` is one (its rectangle is then the screen), else null.
Canvas* RootCanvasOf(const RectTransform& rect) {
    Canvas* canvas = rect.GetComponent<Canvas>();
    return canvas != nullptr && canvas->IsRootCanvas() ? canvas : nullptr;
}

} // namespace

void RectTransform::Register() {
    TypeBuilder<RectTransform>("RectTransform")
        .Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// Looks only at the direct parent, so a plain object in between ends the chain of rectangles.
RectTransform* RectTransform::GetParentRect() const {
    Transform* parent = GetTransform().GetParent();
    return parent != nullptr ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* parent = GetParentRect();
    return parent != nullptr ? parent->GetRect().Size() : Vector2{0.0f, 0.0f};
}

// The result is relative to the pivot, which sits at the local origin. Under a parent 800 wide,
// anchors 0 to 1 with sizeDelta -20 give a width of 780 and, with pivot 0.5, x = -390. A root
// canvas ignores its own anchors and pivot and is centred on the origin.
Rect RectTransform::GetRect() const {
    if (const Canvas* canvas = RootCanvasOf(*this)) {
        const Vector2 size = canvas->CanvasSize();
        return Rect{-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    const Vector2 parentSize = ParentSize();
    const Vector2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Finds the point between the anchors at the pivot's fraction, then adds anchoredPosition. In a
// parent spanning -400 to 400, anchors 0.25 and 0.75 lie at -200 and 200, so pivot 0.5 refers to
// 0. Without a parent rectangle, anchoredPosition alone remains.
Vector2 RectTransform::LocalPivotPosition() const {
    const RectTransform* parent = GetParentRect();
    const Rect parentRect = parent != nullptr ? parent->GetRect() : Rect{};
    const Vector2 anchorLow = parentRect.Min() + anchorMin * parentRect.Size();
    const Vector2 anchorHigh = parentRect.Min() + anchorMax * parentRect.Size();
    const Vector2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
    return reference + anchoredPosition;
}

// Corners run clockwise from the bottom left: bottom left, top left, top right, bottom right.
std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect rect = GetRect();
    return {Vector3{rect.x, rect.y, 0.0f}, Vector3{rect.x, rect.y + rect.height, 0.0f},
            Vector3{rect.x + rect.width, rect.y + rect.height, 0.0f},
            Vector3{rect.x + rect.width, rect.y, 0.0f}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Brings the transforms up to date first; otherwise recent field changes would be missing from
    // the result.
    ApplyToTransform();
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Transform& transform = GetTransform();
    for (Vector3& corner : corners) {
        corner = transform.TransformPoint(corner);
    }
    return corners;
}

Vector3 RectTransform::GetPosition() const {
    ApplyToTransform();
    return GetTransform().GetPosition();
}

// Distance of the lower left corner from the lower left anchor. The parent's size cancels out, so
// no parent lookup is needed.
Vector2 RectTransform::GetOffsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

Vector2 RectTransform::GetOffsetMax() const {
    return anchoredPosition + sizeDelta * (Vector2{1.0f, 1.0f} - pivot);
}

// Moves the lower left corner and leaves the upper right one in place. With sizeDelta 100, pivot
// 0.5 and position 0, changing the minimum from -50 to -30 gives sizeDelta 80 and position 10, so
// the maximum stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - GetOffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (Vector2{1.0f, 1.0f} - pivot);
}

// The mirror case: the lower left corner stays put, so the pivot moves by its own share of the
// growth.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - GetOffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int index = Index(axis);
    const Vector2 parentSize = ParentSize();
    // Removes the part the anchors already supply: size 300 in a parent of 800 with anchors 0 to 1
    // needs sizeDelta -500.
    sizeDelta[index] = size - parentSize[index] * (anchorMax[index] - anchorMin[index]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int index = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin[index] = anchor;
    anchorMax[index] = anchor;
    sizeDelta[index] = size;
    // From the far edge the offset is negative: inset 10, size 100 and pivot 0.5 on the right give
    // -60.
    anchoredPosition[index] = fromEnd ? -inset - size * (1.0f - pivot[index]) : inset + size * pivot[index];
}

void RectTransform::SetLocalPosition(Vector2 localPosition) {
    // Adding the difference is exact because anchoredPosition shifts the pivot one for one;
    // anchors and size stay unchanged.
    anchoredPosition += localPosition - LocalPivotPosition();
}

// Writes this rectangle's placement to its Transform, calling a setter only when the value
// differs. It relies on the ancestors being applied already.
void RectTransform::ApplyOwn() const {
    Transform& transform = GetTransform();
    if (const Canvas* canvas = RootCanvasOf(*this)) {
        const float scale = canvas->ScaleFactor();
        // A root canvas is placed in screen pixels: its centre at mid-screen, with its scale
        // turning canvas units into pixels.
        const Vector3 centre{static_cast<float>(Screen::Width()) * 0.5f,
                             static_cast<float>(Screen::Height()) * 0.5f, 0.0f};
        if (transform.GetPosition() != centre) {
            transform.SetPosition(centre);
        }
        if (transform.GetLocalScale() != Vector3{scale, scale, scale}) {
            transform.SetLocalScale(Vector3{scale, scale, scale});
        }
        if (transform.GetLocalRotation() != IdentityRotation()) {
            transform.SetLocalRotation(IdentityRotation());
        }
        return;
    }
    const Vector2 local = LocalPivotPosition();
    const Vector3 current = transform.GetLocalPosition();
    if (current.x != local.x || current.y != local.y) {
        // Depth is kept from the Transform, since layout covers only x and y; rotation and scale
        // are left alone too.
        transform.SetLocalPosition(Vector3{local.x, local.y, current.z});
    }
}

void RectTransform::ApplyToTransform() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* rect = this; rect != nullptr; rect = rect->GetParentRect()) {
        chain.push_back(rect);
    }
    // Goes from the outermost rectangle inwards, so that a root canvas sets its scale and position
    // before its descendants' world positions are read.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->ApplyOwn();
    }
}

// Starts at the object itself and passes over disabled canvases, so the nearest enabled one wins.
Canvas* RectTransform::GetCanvas() const {
    for (Transform* current = &GetTransform(); current != nullptr; current = current->GetParent()) {
        Canvas* canvas = current->GetSceneObject().GetComponent<Canvas>();
        if (canvas != nullptr && canvas->IsEnabled()) {
            return canvas;
        }
    }
    return nullptr;
}

} // namespace engine
