/*
 * Derives opacity on demand from age and lifetime, so age is the one value that moves with time:
 * enabling zeroes it and each update adds the frame time.
 */
#include "engine/render/DecalRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/render/detail/BoundsMath.h"

#include <algorithm>

namespace engine {

float DecalRenderer::GetOpacity() const {
    if (lifetime <= 0.0f) {
        return 1.0f;
    }
    const float left = lifetime - age;
    if (left <= 0.0f) {
        return 0.0f;
    }
    // With lifetime 5, fadeDuration 2 and age 4, one second is left, so the opacity is 0.5.
    return fadeDuration > 0.0f ? std::clamp(left / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

Bounds DecalRenderer::GetBounds() const {
    const Bounds local{Vector3(0.0f), Vector3(size.x * 0.5f, size.y * 0.5f, 0.0f)};
    return detail::TransformBounds(local, GetTransform().LocalToWorldMatrix());
}

void DecalRenderer::OnEnable() {
    age = 0.0f;
}

void DecalRenderer::OnUpdate() {
    // Taken before age advances, so that Destroy is called on the update that crosses to zero and
    // not again on those after it.
    const bool wasVisible = GetOpacity() > 0.0f;
    age += Time::DeltaTime();
    if (destroyOnExpire && wasVisible && GetOpacity() <= 0.0f) {
        Destroy(&GetSceneObject());
    }
}

void DecalRenderer::Register() {
    TypeBuilder<DecalRenderer>("DecalRenderer")
        .Base<Renderer>()
        .Field("size", &DecalRenderer::size)
        .Field("color", &DecalRenderer::color)
        .Field("lifetime", &DecalRenderer::lifetime)
        .Field("fadeDuration", &DecalRenderer::fadeDuration)
        .Field("destroyOnExpire", &DecalRenderer::destroyOnExpire);
}

} // namespace engine
