/*
 * Registers a component type that adds no fields or operations.
 */
#include "game/EnemyKill.h"

#include "engine/data/Reflection.h"

void EnemyKill::Register() {
    engine::TypeBuilder<EnemyKill>("EnemyKill").Base<engine::Component>();
}
