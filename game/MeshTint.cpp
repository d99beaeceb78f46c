/*
 * Applies the color once, when the component is created, so changing the field afterwards has no
 * effect on the material.
 */
#include "game/MeshTint.h"

#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

void MeshTint::OnCreate() {
    auto* renderer = GetComponent<engine::Renderer>();
    engine::Material* material = renderer != nullptr ? renderer->GetMaterial() : nullptr;
    // Covers both a missing renderer and a renderer without a material; the object then keeps its
    // look.
    if (material == nullptr) {
        engine::Log::Warning(fmt::format("{}: MeshTint needs a renderer with a material",
                                         engine::ObjectPath(GetSceneObject())));
        return;
    }
    material->SetColor(color);
}

void MeshTint::Register() {
    engine::TypeBuilder<MeshTint>("MeshTint").Base<engine::Component>().Field("color", &MeshTint::color);
}
