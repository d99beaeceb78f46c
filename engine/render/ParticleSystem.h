#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

/// Where new particles start and which way they fly.
enum class ParticleShape {
    Cone,   ///< from a disc of shapeRadius in the local x-y plane, within shapeAngle of the local +z axis
    Sphere, ///< from inside a ball of shapeRadius, outwards
};

/// Whether live particles follow the system's transform (Local) or stay where they were emitted.
enum class ParticleSimulationSpace { Local, World };

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// A colour at a fraction (0-1) of a particle's life.
struct ParticleColorKey {
    float time = 0.0f;
    Color color;
};

/// One live particle; positions and velocities are in the simulation space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
};

/// Camera-facing billboards emitted over time and in bursts, moved by their speed and gravity, fading
/// through a colour gradient. The simulation runs in the frame hook on scaled time, with or without a
/// renderer, so its state reads the same headless.
/// A system plays for `duration` seconds per cycle (again and again when looping); once stopped, or at
/// the end of a cycle that does not loop, it emits no more and its particles live out their lifetimes.
class ParticleSystem final : public Component {
public:
    float duration = 5.0f;
    bool looping = true;
    /// Starts playing each time the component becomes active.
    bool playOnAwake = true;
    /// Seconds between Play and the first emission.
    float startDelay = 0.0f;
    /// Seconds; (min, max), equal for a fixed value.
    Vector2 startLifetime{5.0f, 5.0f};
    /// Metres per second; (min, max).
    Vector2 startSpeed{5.0f, 5.0f};
    /// Metres; (min, max).
    Vector2 startSize{1.0f, 1.0f};
    Color startColor;
    /// Multiplies startColor over each particle's life; empty keeps it constant.
    std::vector<ParticleColorKey> colorOverLifetime;
    /// Size multiplier at birth (x) and at death (y), linear in between.
    Vector2 sizeOverLifetime{1.0f, 1.0f};
    /// Multiple of 9.81 m/s^2 pulling particles down the world's y axis.
    float gravityModifier = 0.0f;
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    /// Degrees (cone).
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Null draws with the default soft round particle (alpha blended).
    Ref<Material> material;
    /// 0 takes a seed from the engine's random generator when created.
    std::uint32_t randomSeed = 0;

    /// Starts this system and those below it (a running one keeps running).
    void Play();
    void Play(bool withChildren);
    /// Stops emitting (this system and those below it); live particles fade out on their own.
    void Stop();
    void Stop(bool withChildren, bool clearParticles);
    /// Removes every live particle (this system and those below it).
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    /// From Play until Stop, or until a cycle that does not loop has ended and its particles are gone.
    bool IsPlaying() const { return playing; }

    bool IsEmitting() const { return emitting; }

    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting || !particles.empty(); }

    int GetParticleCount() const { return static_cast<int>(particles.size()); }

    /// Seconds into the current cycle.
    float GetTime() const { return time; }

    const std::vector<Particle>& GetParticles() const { return particles; }

    Vector3 GetWorldPosition(const Particle& particle) const;
    Color GetColor(const Particle& particle) const;
    float GetSize(const Particle& particle) const;

    /// Advances the simulation by `seconds` (the frame hook calls it with the frame's delta time).
    void Simulate(float seconds);

    static void Register();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    float Range(const Vector2& range);
    void EmitOne();
    void FireBursts(float from, float to);

    std::vector<Particle> particles;
    std::mt19937 random;
    bool playing = false;
    bool emitting = false;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emissionDebt = 0.0f;
};

} // namespace engine
