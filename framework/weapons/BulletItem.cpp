/*
 * Describes ammunition as asset data and scatters the direction of a shot within its spread.
 */
#include "framework/weapons/BulletItem.h"

#include "engine/core/Random.h"
#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

engine::Vector3 BulletItem::GetRandomVarianceDirection(engine::Vector3 eulerAngles) const {
    if (ballsVariance > 0.0f) {
        // Each angle has its own draw: a variance of 2 around x = 10 gives a value between 8 and
        // 12. A variance of 0 or less skips both draws.
        eulerAngles.x = engine::Random::Range(eulerAngles.x - ballsVariance, eulerAngles.x + ballsVariance);
        eulerAngles.y = engine::Random::Range(eulerAngles.y - ballsVariance, eulerAngles.y + ballsVariance);
    }
    return eulerAngles;
}

void BulletItem::Register() {
    engine::TypeBuilder<BulletItem>("BulletItem")
        .Base<SceneItem>()
        .Field("damage", &BulletItem::damage)
        .Field("impulse", &BulletItem::impulse)
        .Field("ballsVariance", &BulletItem::ballsVariance)
        .Field("ballsNumber", &BulletItem::ballsNumber)
        .Field("decalMapping", &BulletItem::decalMapping);
}

} // namespace VeltraFPSRuntime
