/*
 * Keeps a renderer's material list and makes private copies on demand. The shared getters return
 * the slots as they are, while GetMaterial and GetMaterials go through OwnCopy, which replaces the
 * slot's material with a copy and records it for OnDestroy.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>

namespace engine {

Renderer::~Renderer() = default;

Material* Renderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().Get();
}

// Drops further slots too; passing null leaves one null entry, not an empty list.
void Renderer::SetSharedMaterial(Material* material) {
    sharedMaterials.assign(1, Ref<Material>(material));
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> result;
    result.reserve(sharedMaterials.size());
    for (const Ref<Material>& material : sharedMaterials) {
        result.push_back(material.Get());
    }
    return result;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    sharedMaterials.assign(materials.begin(), materials.end());
}

// The index must be within sharedMaterials. A material sitting in two slots yields two separate
// copies, one for each slot.
Material* Renderer::OwnCopy(std::size_t index) {
    Material* shared = sharedMaterials[index].Get();
    if (shared == nullptr) {
        return nullptr;
    }
    // A slot already holding one of our copies is returned as it is, so repeated calls don't copy
    // again.
    const bool owned = std::any_of(ownCopies.begin(), ownCopies.end(),
                                   [&](const Ref<Material>& copy) { return copy == shared; });
    if (owned) {
        return shared;
    }
    Material* copy = Material::Instantiate(*shared);
    copy->SetName(shared->GetName() + " (Instance)");
    sharedMaterials[index] = copy;
    ownCopies.emplace_back(copy);
    return copy;
}

Material* Renderer::GetMaterial() {
    return sharedMaterials.empty() ? nullptr : OwnCopy(0);
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> result;
    for (std::size_t index = 0; index < sharedMaterials.size(); ++index) {
        result.push_back(OwnCopy(index));
    }
    return result;
}

Bounds Renderer::GetBounds() const {
    return Bounds{GetTransform().GetPosition(), Vector3(0.0f)};
}

// Copies that were since replaced in their slots are still listed here, so they are destroyed as
// well.
void Renderer::OnDestroy() {
    for (const Ref<Material>& copy : ownCopies) {
        Destroy(copy.Get());
    }
    ownCopies.clear();
}

void Renderer::Register() {
    TypeBuilder<Renderer>("Renderer").Base<Component>().Field("materials", &Renderer::sharedMaterials);
}

} // namespace engine
