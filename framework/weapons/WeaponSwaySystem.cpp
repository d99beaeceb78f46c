/*
 * Computes one frame of weapon sway from the look axes; the caller keeps the position and passes
 * it back in as current.
 */
#include "framework/weapons/WeaponSwaySystem.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "framework/core/INC.h"
#include "framework/input/AInput.h"

#include <algorithm>

namespace VeltraFPSRuntime {

engine::Vector3 WeaponSwaySystem::GetSwayPosition(const engine::Vector3& current,
                                                  const engine::Vector3& rest) const {
    const float vertical = AInput::GetAxis(INC::CamVertical);
    const float horizontal = AInput::GetAxis(INC::CamHorizontal);
    // The upper limit of 1 prevents overshooting the target on a long frame.
    const float t = std::clamp(speed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    // With amount 0.02, maxAmount 0.05 and a horizontal input of 4, 0.08 is cut to 0.05. maxAmount
    // must not be negative, since std::clamp needs ordered bounds.
    const engine::Vector3 target{rest.x - std::clamp(horizontal * amount, -maxAmount, maxAmount),
                                 rest.y - std::clamp(vertical * amount, -maxAmount, maxAmount), rest.z};
    return current + (target - current) * t;
}

void WeaponSwaySystem::Register() {
    engine::TypeBuilder<WeaponSwaySystem>("WeaponSwaySystem")
        .Field("amount", &WeaponSwaySystem::amount)
        .Field("maxAmount", &WeaponSwaySystem::maxAmount)
        .Field("speed", &WeaponSwaySystem::speed);
}

} // namespace VeltraFPSRuntime
