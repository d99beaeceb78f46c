/*
 * Changes health and turns the changes into death and wake-up reports. Damage goes through
 * SetHealth, which clamps, stores and then runs both edge handlers. The flag isPreviouslyDead
 * remembers which edge was reported last, so repeated hits on a dead object raise no second death.
 * A wake-up is raised at once or by a coroutine that counts down frame by frame.
 */
#include "framework/health/ObjectHealth.h"

#include "engine/core/Time.h"
#include "engine/data/Reflection.h"
#include "engine/data/Value.h"
#include "framework/health/detail/ClampToInt.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>

namespace VeltraFPSRuntime {

void ObjectHealth::TakeDamage(int amount) {
    // Widened so that the smallest int and deep negative health neither overflow nor flip sign.
    const int damage = detail::ClampToInt(std::llabs(static_cast<std::int64_t>(amount)));
    // With health 30 and an amount of -50, damage is 50 and the sum -20, which SetHealth raises to
    // a minHealth of 0 and reports as a death.
    SetHealth(detail::ClampToInt(static_cast<std::int64_t>(health) - damage));
    onTakeDamageCallback.Raise(damage);
    // Usually finds the death already reported by SetHealth. It still catches one when a damage
    // callback lowered health through WriteHealth, which tests no edges.
    OnDeadCallbackHandler();
}

void ObjectHealth::SetHealth(int value) {
    if (minHealth <= value && value <= maxHealth) {
        health = value;
    } else if (value > maxHealth) {
        health = maxHealth;
    } else if (value < minHealth) {
        health = minHealth;
    }
    // Each handler returns unless its own edge has occurred, so a change from 80 to 60 raises
    // nothing.
    OnWakeUpCallbackHandler();
    OnDeadCallbackHandler();
}

void ObjectHealth::SetMinHealth(int value) {
    minHealth = std::max(value, 0);
}

void ObjectHealth::OnCreate() {
    onTakeDamageCallback.Add([this](int amount) { onTakeDamageEvent.Invoke(engine::Value(amount)); });
    onWakeUpCallback.Add([this] { onWakeUpEvent.Invoke(); });
    onBeforeWakeUpCallback.Add([this] { onBeforeWakeUpEvent.Invoke(); });
    onWakeUpTimerCallback.Add(
        [this](float remaining) { onWakeUpTimerEvent.Invoke(engine::Value(remaining)); });
    onDeadCallback.Add([this] { onDeathEvent.Invoke(); });
    // Without this, an object killed during its wake-up delay would still be reported as awake
    // when the countdown ended.
    onDeadCallback.Add([this] { wakeUpCallbackDelayCoroutine.Stop(); });
}

void ObjectHealth::OnWakeUpCallbackHandler() {
    if (!IsAlive() || !isPreviouslyDead) {
        return;
    }
    // Cleared before anything runs, so a subscriber that kills the object again reports a new death.
    isPreviouslyDead = false;
    if (wakeUpDelay > 0.0f && wakeUpCallbackDelayCoroutine.Start(
                                  [this](float delay) { return WakeUpDelay(delay); }, wakeUpDelay, true)) {
        return;
    }
    // No delay, or the object is inactive and cannot run the delay: the wake-up is not lost.
    onWakeUpCallback.Raise();
}

void ObjectHealth::OnDeadCallbackHandler() {
    if (IsAlive() || isPreviouslyDead) {
        return;
    }
    // Set before anything runs, so a subscriber that heals the object reports its wake-up.
    isPreviouslyDead = true;
    onDeadCallback.Raise();
}

// For a delay of 1 second and frames of 0.25, the timer callbacks get 1, 0.75, 0.5 and 0.25, and
// the wake-up follows on the next frame.
engine::Routine ObjectHealth::WakeUpDelay(float delay) {
    onBeforeWakeUpCallback.Raise();
    float remaining = delay;
    while (remaining > 0.0f) {
        onWakeUpTimerCallback.Raise(remaining);
        remaining -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    onWakeUpCallback.Raise();
}

// The callback lists are not registered; OnCreate links them to the event lists that are.
void ObjectHealth::Register() {
    engine::TypeBuilder<ObjectHealth>("ObjectHealth")
        .Base<HealthComponent>()
        .Field("health", &ObjectHealth::health)
        .Field("maxHealth", &ObjectHealth::maxHealth)
        .Field("minHealth", &ObjectHealth::minHealth)
        .Field("wakeUpDelay", &ObjectHealth::wakeUpDelay)
        .Field("onTakeDamageEvent", &ObjectHealth::onTakeDamageEvent)
        .Field("onWakeUpEvent", &ObjectHealth::onWakeUpEvent)
        .Field("onBeforeWakeUpEvent", &ObjectHealth::onBeforeWakeUpEvent)
        .Field("onWakeUpTimerEvent", &ObjectHealth::onWakeUpTimerEvent)
        .Field("onDeathEvent", &ObjectHealth::onDeathEvent)
        .Field("isPreviouslyDead", &ObjectHealth::isPreviouslyDead)
        .Operation("SetHealth", &ObjectHealth::SetHealth)
        .Operation("SetMaxHealth", &ObjectHealth::SetMaxHealth)
        .Operation("SetMinHealth", &ObjectHealth::SetMinHealth)
        .Operation("SetWakeUpDelay", &ObjectHealth::SetWakeUpDelay);
}

} // namespace VeltraFPSRuntime
