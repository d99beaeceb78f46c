#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

/// How an image covers its rectangle.
enum class ImageType {
    Simple, ///< the sprite stretched over the rectangle
    Sliced, ///< nine-slice: the sprite's border corners keep their size, edges and centre stretch
    Filled, ///< only the part given by the fill method and amount
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// `fillOrigin` values per fill method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

/// A sprite drawn over a rectangle, tinted by `color`; without a sprite, a solid rectangle.
class Image final : public Graphic, public ILayoutElement {
public:
    static void Register();

    /// The picture (its texture, pixel rectangle and nine-slice borders); null draws a solid rectangle.
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    /// Simple and filled images keep the picture's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    /// Sliced images draw their centre.
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    /// 0 to 1.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// One of the origin enums above, as its number, for the current fill method.
    int fillOrigin = 0;
    /// Divides the drawn size of sliced borders.
    float pixelsPerUnitMultiplier = 1.0f;

    /// The sprite's size in canvas units: its pixels times the canvas scaler's reference pixels per
    /// unit over the sprite's pixels per unit (zero without a sprite).
    Vector2 PictureSize() const;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int axis) const override;

protected:
    void PopulateQuads(const Rect& rect, std::vector<Quad2D>& quads) const override;

private:
    /// Canvas units per sprite pixel.
    float UnitsPerPixel() const;
    /// The sprite's part of its texture in texture coordinates.
    Rect UvRect() const;
    Rect AspectFitted(const Rect& rect) const;
    void PopulateSliced(const Rect& rect, std::vector<Quad2D>& quads) const;
};

} // namespace engine
