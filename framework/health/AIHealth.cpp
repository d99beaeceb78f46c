/*
 * Ties an agent's animator and core to its damage, death and wake-up callbacks, and forwards kill
 * tallies to hooks. The hooks are static, so one handler serves all agents. Death only switches
 * the core off here; removing the body takes a separate call to Des.
 */
#include "framework/health/AIHealth.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"
#include "framework/ai/AICore.h"

namespace VeltraFPSRuntime::AI {

namespace {
constexpr float kBodyLifetime = 3.0f;
}

// The log line is written even when no hook is set.
void AIHealth::enemydead() {
    engine::Log::Info("Test");
    if (enemyDeadHook) {
        enemyDeadHook();
    }
}

void AIHealth::enemydeadTDm() {
    if (enemyDeadTDmHook) {
        enemyDeadTDmHook();
    }
}

void AIHealth::friendlykill() {
    if (friendlyKillHook) {
        friendlyKillHook();
    }
}

// Returns at once; the wait runs in the routine, which then destroys the whole scene object, not
// just this component.
void AIHealth::Des() {
    StartRoutine(ww());
}

engine::Routine AIHealth::ww() {
    co_await engine::WaitForSeconds{kBodyLifetime};
    engine::Destroy(&GetSceneObject());
}

void AIHealth::OnStart() {
    animator = GetComponent<engine::Animator>();
    core = GetComponent<AICore>();
    // The amount is ignored, so the reaction does not depend on how hard the hit was. The animator
    // is looked up through its reference on each hit and skipped when null.
    OnTakeDamageCallback().Add([this](int) {
        // At once, the state's fixed time into it: a fade of no length.
        if (engine::Animator* current = animator.Get()) {
            current->CrossFadeInFixedTime(hitReactionState.GetNameHash(), 0.0f, hitReactionState.GetLayer(),
                                          hitReactionState.GetFixedTime());
        }
    });
    OnDeadCallback().Add([this] {
        if (AICore* current = core.Get()) {
            current->Enabled(false);
        }
    });
    OnWakeUpCallback().Add([this] {
        if (AICore* current = core.Get()) {
            current->Enabled(true);
        }
    });
}

void AIHealth::Register() {
    engine::TypeBuilder<AIHealth>("AIHealth")
        .Base<CharacterHealth>()
        .Field("hitReactionState", &AIHealth::hitReactionState)
        .Operation("enemydead", &AIHealth::enemydead)
        .Operation("enemydeadTDm", &AIHealth::enemydeadTDm)
        .Operation("friendlykill", &AIHealth::friendlykill)
        .Operation("Des", &AIHealth::Des);
}

} // namespace VeltraFPSRuntime::AI
