#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/render/Texture.h"

#include <string_view>

namespace engine {

/// A picture cut from a texture: the pixel rectangle it covers, its pivot and, for 9-slice drawing,
/// the borders that keep their size when it is stretched. As a data asset ("type": "Sprite") it names
/// its texture by path; an image file can also be used as a sprite of the whole image (Sprite::Load).
class Sprite final : public DataAsset {
public:
    Ref<Texture> texture;
    /// Pixels of the texture: x, y (from the bottom left), width, height; zero size = the whole texture.
    Vector4 rect{0.0f};
    /// Normalised point of the rectangle the sprite is placed by (0.5, 0.5 = centre).
    Vector2 pivot{0.5f, 0.5f};
    /// Pixels kept unstretched on each side: left, bottom, right, top.
    Vector4 border{0.0f};
    float pixelsPerUnit = 100.0f;

    /// A sprite made at run time, kept by the resource cache until destroyed.
    static Sprite* Create(Texture* texture, const Vector4& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f, const Vector4& border = Vector4(0.0f));
    /// The sprite at an asset path: a sprite asset, or (made once and kept) a whole-image sprite of a
    /// texture such as a PNG. Null, with the loader's error, when it is neither.
    static Sprite* Load(std::string_view assetPath);

    Texture* GetTexture() const { return texture.Get(); }

    /// The rectangle in use: `rect`, or the whole texture when its size is zero.
    Vector4 GetRect() const;
    /// Width and height in pixels.
    Vector2 GetSize() const;
    /// Texture coordinates of the rectangle: u min, v min, u max, v max.
    Vector4 GetOuterUV() const;
    /// Texture coordinates inside the borders: u min, v min, u max, v max.
    Vector4 GetInnerUV() const;
    bool HasBorder() const;

    static void Register();
};

} // namespace engine
