#pragma once

#include "engine/core/Routine.h"
#include "engine/data/EventList.h"
#include "framework/core/CallbackList.h"
#include "framework/core/CoroutineObject.h"
#include "framework/health/HealthComponent.h"

namespace VeltraFPSRuntime {

/// Integer health of a crate, a prop or (through its subclasses) a character. Reports two edges: death
/// when health drops to 0 or below, and wake-up when it is set above 0 again, at once or after
/// `wakeUpDelay`. Health stays within [minHealth, maxHealth] through SetHealth.
class ObjectHealth : public HealthComponent {
public:
    /// Raised with the damage amount (an int).
    using OnTakeDamageEvent = engine::EventList;
    /// Raised with the remaining wake-up delay in seconds (a float).
    using OnWakeUpTimerEvent = engine::EventList;

    int GetHealth() const override { return health; }

    /// Subtracts the absolute value of `amount` through SetHealth, then runs the damage callbacks with it;
    /// on a killing hit the death callbacks have already run.
    void TakeDamage(int amount) override;

    bool IsAlive() const override { return health > 0; }

    /// Clamps `value` to [minHealth, maxHealth] and stores it, then reports a wake-up or a death.
    virtual void SetHealth(int value);

    int GetMaxHealth() const { return maxHealth; }

    /// Stored as given; the current health is not clamped again.
    void SetMaxHealth(int value) { maxHealth = value; }

    int GetMinHealth() const { return minHealth; }

    /// Negative values are stored as 0.
    void SetMinHealth(int value);

    /// Seconds between coming back to life and the wake-up callbacks.
    float GetWakeUpDelay() const { return wakeUpDelay; }

    void SetWakeUpDelay(float value) { wakeUpDelay = value; }

    engine::EventList& GetOnWakeUpEvent() { return onWakeUpEvent; }

    void SetOnWakeUpEvent(engine::EventList value) { onWakeUpEvent = std::move(value); }

    engine::EventList& GetOnBeforeWakeUpEvent() { return onBeforeWakeUpEvent; }

    void SetOnBeforeWakeUpEvent(engine::EventList value) { onBeforeWakeUpEvent = std::move(value); }

    OnWakeUpTimerEvent& GetOnWakeUpTimerEvent1() { return onWakeUpTimerEvent; }

    void SetOnWakeUpTimerEvent1(OnWakeUpTimerEvent value) { onWakeUpTimerEvent = std::move(value); }

    engine::EventList& GetOnDeathEvent() { return onDeathEvent; }

    void SetOnDeathEvent(engine::EventList value) { onDeathEvent = std::move(value); }

    /// The amount subtracted by each hit, never negative (0 for a hit a hit area absorbed).
    CallbackList<int>& OnTakeDamageCallback() { return onTakeDamageCallback; }

    /// Once per death.
    CallbackList<>& OnDeadCallback() { return onDeadCallback; }

    /// Once per return to life (after the wake-up delay, when there is one).
    CallbackList<>& OnWakeUpCallback() { return onWakeUpCallback; }

    /// When a delayed wake-up begins.
    CallbackList<>& OnBeforeWakeUpCallback() { return onBeforeWakeUpCallback; }

    /// Every frame of a delayed wake-up, with the seconds that remain.
    CallbackList<float>& OnWakeUpTimerCallback() { return onWakeUpTimerCallback; }

    static void Register();

protected:
    /// Subscribes the designer event lists to the callback lists, and the cancel of a delayed wake-up to
    /// the death. Subclasses that override it call it first.
    void OnCreate() override;

    OnTakeDamageEvent& GetTakeDamageEvent() { return onTakeDamageEvent; }

    void SetTakeDamageEvent(OnTakeDamageEvent value) { onTakeDamageEvent = std::move(value); }

    /// Stores health as given: no clamp, no edge tests, no callbacks (regeneration).
    void WriteHealth(int value) { health = value; }

private:
    /// Alive after a reported death: the wake-up callbacks, at once or through WakeUpDelay.
    void OnWakeUpCallbackHandler();

    /// Not alive and no death reported yet: the death callbacks.
    void OnDeadCallbackHandler();

    engine::Routine WakeUpDelay(float delay);

    int health = 100;
    int maxHealth = 100;
    int minHealth = 0;
    float wakeUpDelay = 0.0f;
    OnTakeDamageEvent onTakeDamageEvent;
    engine::EventList onWakeUpEvent;
    engine::EventList onBeforeWakeUpEvent;
    OnWakeUpTimerEvent onWakeUpTimerEvent;
    engine::EventList onDeathEvent;
    CoroutineObject<float> wakeUpCallbackDelayCoroutine{this};
    bool isPreviouslyDead = false;
    CallbackList<int> onTakeDamageCallback;
    CallbackList<> onDeadCallback;
    CallbackList<> onWakeUpCallback;
    CallbackList<> onBeforeWakeUpCallback;
    CallbackList<float> onWakeUpTimerCallback;
};

} // namespace VeltraFPSRuntime
