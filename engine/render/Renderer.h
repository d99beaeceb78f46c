#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {

/// Base of everything that draws a surface of its scene object with materials. Material i draws
/// sub-mesh i; materials past the last sub-mesh draw the last sub-mesh again (extra passes such as an
/// outline's mask and fill).
class Renderer : public Component {
public:
    ~Renderer() override;

    /// The materials as assigned (shared with every renderer that uses them). A null entry draws with
    /// the default material.
    std::vector<Ref<Material>> sharedMaterials;

    /// The first shared material, or null.
    Material* GetSharedMaterial() const;
    /// Makes `material` the only shared material.
    void SetSharedMaterial(Material* material);
    std::vector<Material*> GetSharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);

    /// The first material as this renderer's own copy, made on first use from the shared one (named
    /// "<name> (Instance)") so that changing it affects this renderer only. Null without materials.
    Material* GetMaterial();
    /// Every material as this renderer's own copy.
    std::vector<Material*> GetMaterials();

    /// World-space box around what it draws (empty at the object's position when it draws nothing).
    virtual Bounds GetBounds() const;

    static void Register();

protected:
    Renderer() = default;
    void OnDestroy() override;

private:
    Material* OwnCopy(std::size_t index);

    std::vector<Ref<Material>> ownCopies;
};

} // namespace engine
