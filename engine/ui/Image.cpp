/*
 * Turns an image's sprite, type and fill settings into textured quads, and answers layout queries
 * with the sprite's size in canvas units. PopulateQuads chooses the path: bordered sliced sprites
 * go to PopulateSliced, while the rest share one frame of rectangle, texture coordinates, tint and
 * texture that is drawn whole, cut to a strip or swept as a sector. UnitsPerPixel links drawing
 * and layout, since slice borders, aspect fitting and preferred size are all scaled by it. Nothing
 * is cached, so changed fields count at the next call.
 */
#include "engine/ui/Image.h"

#include "engine/data/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/ImageGeometry.h"

#include <algorithm>

namespace engine {
namespace {

// Geometry of a radial fill: the pivot of the sweep in unit coordinates of the rectangle (0,0
// bottom left, 1,1 top right) and the angle covered at full fill. Angles run counter-clockwise
// from the right.
struct RadialSetup {
    Vector2 centre;
    /// Points from the centre into the filled area, halfway through a full fill.
    float inwardDegrees;
    float span;
};

// Looks up the sweep for a method and origin. The tables are indexed by the origin number, so
// their order must match Origin90, Origin180 and Origin360; note that the last two order left and
// right differently. An origin outside 0 to 3 is clamped, so it can't read past a table.
RadialSetup Radial(FillMethod method, int origin) {
    switch (method) {
    case FillMethod::Radial90: {
        static constexpr Vector2 kCentres[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        const int index = std::clamp(origin, 0, 3);
        return {kCentres[index], kInward[index], 90.0f};
    }
    case FillMethod::Radial180: {
        static constexpr Vector2 kCentres[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const int index = std::clamp(origin, 0, 3);
        return {kCentres[index], kInward[index], 180.0f};
    }
    // Reached for Radial360 here, because PopulateQuads handles the two straight methods before
    // calling.
    default: {
        // The fill starts at the origin side, so "inward" (opposite the start) is the far side.
        static constexpr float kInward[4] = {90.0f, 180.0f, -90.0f, 0.0f};
        return {{0.5f, 0.5f}, kInward[std::clamp(origin, 0, 3)], 360.0f};
    }
    }
}

} // namespace

void Image::Register() {
    EnumBuilder<ImageType>("ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Filled", ImageType::Filled);
    EnumBuilder<FillMethod>("FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial90", FillMethod::Radial90)
        .Value("Radial180", FillMethod::Radial180)
        .Value("Radial360", FillMethod::Radial360);
    TypeBuilder<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// The scaler is looked up on the root canvas, so nested canvases share its setting. Both densities
// fall back to 100: a sprite of 50 pixels per unit under a reference of 100 gives 2 canvas units
// per pixel. A sprite density of zero or less also takes the fallback, which keeps the division
// valid.
float Image::UnitsPerPixel() const {
    const Sprite* picture = sprite.Get();
    const Canvas* canvas = GetCanvas();
    const CanvasScaler* scaler =
        canvas != nullptr ? canvas->RootCanvas()->GetComponent<CanvasScaler>() : nullptr;
    const float referencePixels = scaler != nullptr ? scaler->referencePixelsPerUnit : 100.0f;
    const float spritePixels =
        picture != nullptr && picture->pixelsPerUnit > 0.0f ? picture->pixelsPerUnit : 100.0f;
    return referencePixels / spritePixels;
}

Vector2 Image::PictureSize() const {
    const Sprite* picture = sprite.Get();
    return picture != nullptr ? picture->GetSize() * UnitsPerPixel() : Vector2{0.0f, 0.0f};
}

Rect Image::UvRect() const {
    const Sprite* picture = sprite.Get();
    if (picture == nullptr) {
        // Without a sprite the whole unit square is used, so the frame is still usable for a solid
        // rectangle.
        return Rect{0.0f, 0.0f, 1.0f, 1.0f};
    }
    const Vector4 outer = picture->GetOuterUV();
    return Rect{outer.x, outer.y, outer.z - outer.x, outer.w - outer.y};
}

// Shrinks one dimension to the picture's ratio and shares the freed space out by the pivot. A 200
// by 100 picture in a 400 by 100 rectangle becomes 200 wide and, with pivot 0.5, moves right by
// 100. Empty pictures or rectangles are returned unchanged, which avoids dividing by zero.
Rect Image::AspectFitted(const Rect& rect) const {
    const Vector2 picture = PictureSize();
    if (!preserveAspect || picture.x <= 0.0f || picture.y <= 0.0f || rect.width <= 0.0f ||
        rect.height <= 0.0f) {
        return rect;
    }
    const RectTransform* rectTransform = GetRectTransform();
    const Vector2 pivot = rectTransform != nullptr ? rectTransform->pivot : Vector2{0.5f, 0.5f};
    Rect fitted = rect;
    const float pictureRatio = picture.x / picture.y;
    if (rect.width / rect.height > pictureRatio) {
        fitted.width = rect.height * pictureRatio;
        fitted.x += (rect.width - fitted.width) * pivot.x;
    } else {
        fitted.height = rect.width / pictureRatio;
        fitted.y += (rect.height - fitted.height) * pivot.y;
    }
    return fitted;
}

// Cuts the rectangle into a 3 by 3 grid from four x and four y positions paired with matching
// texture positions. The sprite must not be null; PopulateQuads checks that first. Aspect fitting
// is not applied here.
void Image::PopulateSliced(const Rect& rect, std::vector<Quad2D>& quads) const {
    const Sprite& picture = *sprite.Get();
    const Vector4 outer = picture.GetOuterUV();
    const Vector4 inner = picture.GetInnerUV();
    // The lower limit keeps a zero or negative multiplier from dividing by zero or flipping the
    // borders.
    const float unitsPerPixel = UnitsPerPixel() / std::max(pixelsPerUnitMultiplier, 1e-4f);
    float left = picture.border.x * unitsPerPixel;
    float bottom = picture.border.y * unitsPerPixel;
    float right = picture.border.z * unitsPerPixel;
    float top = picture.border.w * unitsPerPixel;
    // Borders wider than the rectangle shrink together so the corners still meet.
    if (left + right > rect.width && left + right > 0.0f) {
        const float shrink = rect.width / (left + right);
        left *= shrink;
        right *= shrink;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float shrink = rect.height / (bottom + top);
        bottom *= shrink;
        top *= shrink;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
    // Texture positions ignore the shrinking above, so a squeezed corner still shows its full
    // border art, only smaller.
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) {
                continue;
            }
            // Drops cells with no area, such as the side columns of a sprite with only top and
            // bottom borders.
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) {
                continue;
            }
            detail::QuadFrame cell{
                Rect{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                Rect{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color,
                picture.GetTexture()};
            detail::AppendUnitRect(cell, Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, quads);
        }
    }
}

void Image::PopulateQuads(const Rect& rect, std::vector<Quad2D>& quads) const {
    const Sprite* picture = sprite.Get();
    // A sliced image whose sprite is missing or has no border falls through and is drawn like a
    // simple one.
    if (type == ImageType::Sliced && picture != nullptr && picture->HasBorder()) {
        PopulateSliced(rect, quads);
        return;
    }
    const detail::QuadFrame frame{AspectFitted(rect), UvRect(), color,
                                  picture != nullptr ? picture->GetTexture() : nullptr};
    if (type != ImageType::Filled) {
        detail::AppendUnitRect(frame, Vector2{0.0f, 0.0f}, Vector2{1.0f, 1.0f}, quads);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // An empty fill adds no quads at all.
    if (amount <= 0.0f) {
        return;
    }
    // Straight fills keep a strip of the unit square: 0.25 from the right spans 0.75 to 1. Any
    // origin number other than Right or Top counts as Left or Bottom.
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
            detail::AppendUnitRect(frame, Vector2{1.0f - amount, 0.0f}, Vector2{1.0f, 1.0f}, quads);
        } else {
            detail::AppendUnitRect(frame, Vector2{0.0f, 0.0f}, Vector2{amount, 1.0f}, quads);
        }
        return;
    case FillMethod::Vertical:
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
            detail::AppendUnitRect(frame, Vector2{0.0f, 1.0f - amount}, Vector2{1.0f, 1.0f}, quads);
        } else {
            detail::AppendUnitRect(frame, Vector2{0.0f, 0.0f}, Vector2{1.0f, amount}, quads);
        }
        return;
    default:
        break;
    }
    const RadialSetup radial = Radial(fillMethod, fillOrigin);
    // Clockwise fills start on the counter-clockwise edge of the area and turn clockwise.
    const float half = radial.span * 0.5f;
    // For Radial90 from the bottom left, clockwise at amount 0.5, this starts at 45 + 45 = 90
    // degrees (straight up) and sweeps -45. Counter-clockwise it starts at 0 and sweeps +45.
    const float start = fillClockwise ? radial.inwardDegrees + half : radial.inwardDegrees - half;
    const float sweep = (fillClockwise ? -1.0f : 1.0f) * radial.span * amount;
    detail::AppendSector(frame, radial.centre, start, sweep, quads);
}

float Image::GetMinSize(int /*axis*/) const {
    return 0.0f;
}

// Uses the sprite's full size whatever the image type. Without a sprite the answer is 0, which
// still counts as an opinion, unlike a negative value.
float Image::GetPreferredSize(int axis) const {
    return PictureSize()[axis];
}

// Negative means no opinion, so other components decide whether the object stretches.
float Image::GetFlexibleSize(int /*axis*/) const {
    return -1.0f;
}

} // namespace engine
