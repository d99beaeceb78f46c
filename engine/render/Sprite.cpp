/*
 * Makes sprites from textures and turns their pixel rectangles into texture coordinates. Load and
 * Create both produce sprites, and the UV methods build on GetRect, which settles what rectangle
 * is in use.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/render/detail/RuntimeAssets.h"

#include <fmt/format.h>

#include <unordered_map>

namespace engine {

Sprite* Sprite::Create(Texture* source, const Vector4& pixels, const Vector2& pivotPoint, float perUnit,
                       const Vector4& borders) {
    auto sprite = std::make_unique<Sprite>();
    sprite->SetName(source != nullptr ? source->GetName() : "Sprite");
    sprite->texture = source;
    sprite->rect = pixels;
    sprite->pivot = pivotPoint;
    sprite->pixelsPerUnit = perUnit;
    sprite->border = borders;
    return detail::AddRuntimeAsset(std::move(sprite));
}

Sprite* Sprite::Load(std::string_view assetPath) {
    Asset* asset = Resources::Load(assetPath);
    // Tried before the image case, so a sprite asset keeps its own rectangle, pivot and borders.
    if (auto* sprite = dynamic_cast<Sprite*>(asset)) {
        return sprite;
    }
    auto* image = dynamic_cast<Texture*>(asset);
    if (image == nullptr) {
        if (asset != nullptr) {
            Log::Error(fmt::format("Sprite: '{}' is neither a sprite nor an image", assetPath));
        }
        return nullptr;
    }
    // One whole-image sprite is kept for each texture, keyed by instance id, so repeated loads of
    // an image share it.
    static std::unordered_map<ObjectId, Ref<Sprite>> wholeImages;
    Ref<Sprite>& cached = wholeImages[image->GetInstanceId()];
    // True on the first request and again if the kept sprite has been destroyed, in which case a
    // new one is made.
    if (!cached) {
        // The zero rectangle stands for the whole texture, so GetRect reads the size from the
        // texture at each call.
        cached = Create(image, Vector4(0.0f));
    }
    return cached.Get();
}

Vector4 Sprite::GetRect() const {
    // Both sides must be positive; with only one set, the whole rectangle is ignored, its x and y
    // included.
    if (rect.z > 0.0f && rect.w > 0.0f) {
        return rect;
    }
    const Texture* image = texture.Get();
    return image != nullptr
               ? Vector4(0.0f, 0.0f, static_cast<float>(image->Width()), static_cast<float>(image->Height()))
               : Vector4(0.0f);
}

Vector2 Sprite::GetSize() const {
    const Vector4 used = GetRect();
    return Vector2(used.z, used.w);
}

// For a 200 x 100 texture and the rectangle (50, 20, 100, 40) this gives (0.25, 0.2, 0.75, 0.6).
// Without a usable texture the full 0 to 1 range is returned, which also avoids dividing by zero.
Vector4 Sprite::GetOuterUV() const {
    const Texture* image = texture.Get();
    if (image == nullptr || image->Width() <= 0 || image->Height() <= 0) {
        return Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const Vector4 used = GetRect();
    const float w = static_cast<float>(image->Width());
    const float h = static_cast<float>(image->Height());
    return Vector4(used.x / w, used.y / h, (used.x + used.z) / w, (used.y + used.w) / h);
}

// Moves each edge inwards by its border: with the same numbers and 10 pixels on every side the
// result is (0.3, 0.3, 0.7, 0.5).
Vector4 Sprite::GetInnerUV() const {
    const Texture* image = texture.Get();
    if (image == nullptr || image->Width() <= 0 || image->Height() <= 0) {
        return Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    }
    const Vector4 used = GetRect();
    const float w = static_cast<float>(image->Width());
    const float h = static_cast<float>(image->Height());
    return Vector4((used.x + border.x) / w, (used.y + border.y) / h, (used.x + used.z - border.z) / w,
                   (used.y + used.w - border.w) / h);
}

// One positive side is enough; negative borders don't count.
bool Sprite::HasBorder() const {
    return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
}

void Sprite::Register() {
    TypeBuilder<Sprite>("Sprite")
        .Field("texture", &Sprite::texture)
        .Field("rect", &Sprite::rect)
        .Field("pivot", &Sprite::pivot)
        .Field("border", &Sprite::border)
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
}

} // namespace engine
