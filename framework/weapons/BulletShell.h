#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/pool/PoolObject.h"

namespace VeltraFPSRuntime {

/// A pooled spent cartridge: thrown out of the ejection port, it clinks when it lands hard enough and
/// returns to its pool after its lifetime. It never collides with the player.
class BulletShell : public PoolObject {
public:
    /// Pushes and spins the shell by direction x force as impulses.
    virtual void Throw(const engine::Vector3& direction, float force);

    engine::AudioClip* GetSound() const { return sound.Get(); }

    void SetSound(engine::AudioClip* value) { sound = value; }

    /// Threshold on the squared impact speed, (m/s)^2.
    float GetRelativeVelocity() const { return relativeVelocity; }

    void SetRelativeVelocity(float value) { relativeVelocity = value; }

    static void Register();

protected:
    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Ref<engine::AudioClip> sound;
    float relativeVelocity = 2.0f;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Rigidbody> rigidbody;
};

} // namespace VeltraFPSRuntime
