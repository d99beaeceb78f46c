/*
 * Keeps a copy of a template at each listed slot. Creation fills the enemy and ally lists once,
 * and each update runs the same fill again, so a copy that is gone is replaced on the next update.
 * Both lists share one helper, which keeps no state: the caller hands it the slots, the copies,
 * the template and the error flag.
 */
#include "game/modes/spawn.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"

#include <fmt/format.h>

engine::Ref<spawn> spawn::instance;

namespace {

/// Puts a copy of `pref` at every slot whose copy is gone. Logs once (through `reported`) when a
/// template is needed but missing.
void Refill(const std::vector<engine::Ref<engine::SceneObject>>& slots,
            std::vector<engine::Ref<engine::SceneObject>>& copies, const engine::Ref<engine::Prefab>& pref,
            const char* what, bool& reported) {
    // Slot i and copy i belong together by index. With 5 slots and 2 copies the list gains 3 empty
    // references, which the loop then fills.
    if (copies.size() < slots.size()) {
        copies.resize(slots.size());
    }
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        if (copies[slot] || !slots[slot]) {
            continue;
        }
        if (!pref || pref->Root() == nullptr) {
            if (!reported) {
                reported = true;
                engine::Log::Error(fmt::format("spawn: no {} template is set; its slots stay empty", what));
            }
            // One template serves all slots, so the rest could not be filled either. The template
            // is tested again on the next call, so one set later still fills them.
            return;
        }
        copies[slot] = engine::Instantiate(*pref->Root(), slots[slot]->GetTransform().GetPosition(),
                                           engine::IdentityRotation());
    }
}

} // namespace

void spawn::OnCreate() {
    instance = this;
    spawnenemys();
    spawnbot();
}

void spawn::OnUpdate() {
    spawnenemys();
    spawnbot();
}

void spawn::spawnenemys() {
    Refill(enemies, instantiatedenemys, enemyPref, "enemy", reportedNoEnemy);
}

void spawn::spawnbot() {
    Refill(bot, instantiatedbot, borpref, "ally", reportedNoAlly);
}

void spawn::Register() {
    engine::TypeBuilder<spawn>("spawn")
        .Base<engine::Component>()
        .Field("enemyPref", &spawn::enemyPref)
        .Field("enemies", &spawn::enemies)
        .Field("bot", &spawn::bot)
        .Field("minimumEnemies", &spawn::minimumEnemies)
        .Field("instantiatedenemys", &spawn::instantiatedenemys)
        .Field("instantiatedbot", &spawn::instantiatedbot)
        .Field("borpref", &spawn::borpref)
        .Operation("spawnenemys", &spawn::spawnenemys)
        .Operation("spawnbot", &spawn::spawnbot);
}
