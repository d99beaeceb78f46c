/*
 * Stands between a struck body part and the character's health. Health and life are read from the
 * root, while damage is first reduced by protection or changed by the bonus, then passed on.
 * CharacterHealth sets the root through Initialize; with no root, hits are dropped and protection
 * stays as it is.
 */
#include "framework/health/HealthHitArea.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/health/detail/ClampToInt.h"

#include <algorithm>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>

namespace VeltraFPSRuntime {

int HealthHitArea::GetHealth() const {
    const HealthComponent* root = rootHealthComponent.Get();
    return root != nullptr ? root->GetHealth() : 0;
}

bool HealthHitArea::IsAlive() const {
    const HealthComponent* root = rootHealthComponent.Get();
    return root != nullptr && root->IsAlive();
}

void HealthHitArea::TakeDamage(int amount) {
    HealthComponent* root = rootHealthComponent.Get();
    if (root == nullptr) {
        return;
    }
    // Widened before taking the absolute value, because the lowest int has no positive counterpart
    // in int. A negative amount therefore counts as damage.
    const std::int64_t damage = std::llabs(static_cast<std::int64_t>(amount));
    if (protection > 0) {
        // From 25 protection, a hit of 10 leaves 15 and sends 0 to the root. A following hit of 40
        // uses up the 15 and sends 25, without the multiplier.
        const std::int64_t left = static_cast<std::int64_t>(protection) - damage;
        if (left >= 0) {
            protection = static_cast<int>(left);
            root->TakeDamage(0);
        } else {
            protection = 0;
            root->TakeDamage(detail::ClampToInt(-left));
        }
    } else if (protection == 0) {
        // A negative bonus lessens the hit but never turns it into healing.
        root->TakeDamage(detail::ClampToInt(std::max<std::int64_t>(damage + multiplier, 0)));
    }
}

void HealthHitArea::Initialize(HealthComponent* root) {
    // An area that was its own root would call itself without end in GetHealth, IsAlive and
    // TakeDamage. A null root is accepted and unbinds the area.
    if (root == this) {
        engine::Log::Warning(
            fmt::format("HealthHitArea on '{}': an area cannot be its own root; it keeps its current one",
                        GetSceneObject().GetName()));
        return;
    }
    SetRootHealthComponent(root);
}

void HealthHitArea::Register() {
    engine::TypeBuilder<HealthHitArea>("HealthHitArea")
        .Base<HealthComponent>()
        .Field("multiplier", &HealthHitArea::multiplier)
        .Field("protection", &HealthHitArea::protection)
        .Field("rootHealthComponent", &HealthHitArea::rootHealthComponent)
        .Operation("SetMultiplier", &HealthHitArea::SetMultiplier)
        .Operation("SetProtection", &HealthHitArea::SetProtection);
}

} // namespace VeltraFPSRuntime
