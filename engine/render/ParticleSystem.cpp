/*
 * Simulates particles on the CPU and answers what a renderer asks about each one: place, colour
 * and size. Play arms the clock, and Simulate then spends each time step on the start delay, on
 * steady emission and on bursts before it moves, ages and removes particles. New particles pass
 * through EmitOne, which applies the cap and draws their random values from the system's own
 * generator. Emission and particle life are separate, so a stopped system still needs Simulate
 * calls until its particles have expired.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"

#include <algorithm>

#include <cmath>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Keys must be in ascending time order, because the scan stops at the first key that is not before
// t. With keys at 0.2 and 0.6, t = 0.3 mixes a quarter of the way; outside the keys the end
// colours hold. Two keys at the same time make a hard colour switch.
Color Evaluate(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty()) {
        return Color{};
    }
    if (t <= keys.front().time) {
        return keys.front().color;
    }
    for (std::size_t index = 1; index < keys.size(); ++index) {
        const ParticleColorKey& next = keys[index];
        if (t <= next.time) {
            const ParticleColorKey& previous = keys[index - 1];
            const float span = next.time - previous.time;
            return Mix(previous.color, next.color, span > 0.0f ? (t - previous.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

} // namespace

void ParticleSystem::OnCreate() {
    // A non-zero seed repeats the same random sequence for each created system. Play does not
    // reseed, so a second run continues the sequence.
    random.seed(randomSeed != 0 ? randomSeed : static_cast<std::uint32_t>(Random::Next64()));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Starts this system alone; a child system follows its own playOnAwake.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Stop(false, true);
}

void ParticleSystem::OnUpdate() {
    Simulate(Time::DeltaTime());
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play() {
    Play(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // A system that has finished emitting but still has live particles is not skipped: it
        // restarts at time 0 and keeps those particles.
        if (system->playing && system->emitting) {
            continue;
        }
        system->playing = true;
        system->emitting = true;
        system->time = 0.0f;
        system->delayLeft = std::max(0.0f, system->startDelay);
        system->emissionDebt = 0.0f;
        // Bursts at time 0 go off at once.
        if (system->delayLeft <= 0.0f) {
            system->FireBursts(-1.0f, 0.0f);
        }
    }
}

void ParticleSystem::Stop() {
    Stop(true, false);
}

void ParticleSystem::Stop(bool withChildren, bool clearParticles) {
    for (ParticleSystem* system : Family(withChildren)) {
        // The clock and emission debt are left as they are, since Play resets both.
        system->playing = false;
        system->emitting = false;
        if (clearParticles) {
            system->particles.clear();
        }
    }
}

void ParticleSystem::Clear() {
    for (ParticleSystem* system : Family(true)) {
        system->particles.clear();
    }
}

void ParticleSystem::Emit(int count) {
    for (int index = 0; index < count; ++index) {
        EmitOne();
    }
}

// Accepts the two ends in either order, as the distribution needs low <= high. A fixed value draws
// nothing, so changing a pair from fixed to varying shifts all later values of a seeded system.
float ParticleSystem::Range(const Vector2& range) {
    const float low = std::min(range.x, range.y);
    const float high = std::max(range.x, range.y);
    if (high <= low) {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(random);
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not queued for later.
    if (static_cast<int>(particles.size()) >= maxParticles) {
        return;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Vector3 position(0.0f);
    Vector3 direction(0.0f, 0.0f, 1.0f);
    if (shape == ParticleShape::Cone) {
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, and the inner half holds a quarter of the area.
        const float radius = shapeRadius * std::sqrt(unit(random));
        const float around = unit(random) * 2.0f * kPi;
        position = Vector3(std::cos(around) * radius, std::sin(around) * radius, 0.0f);
        // Uniform over the spherical cap within the cone's half angle.
        const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 90.0f) * kDeg2Rad);
        // Equal steps in cosine cover equal areas of a sphere. At 60 degrees cosMax is 0.5, so a
        // draw of 0.5 gives a cosine of 0.75, about 41 degrees off the axis.
        const float cosTheta = 1.0f - unit(random) * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float heading = unit(random) * 2.0f * kPi;
        direction = Vector3(std::cos(heading) * sinTheta, std::sin(heading) * sinTheta, cosTheta);
    } else {
        const float z = unit(random) * 2.0f - 1.0f;
        const float heading = unit(random) * 2.0f * kPi;
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vector3(std::cos(heading) * ring, std::sin(heading) * ring, z);
        // The cube root does the same for volume: a draw of 0.125 lands at half the radius.
        position = direction * (shapeRadius * std::cbrt(unit(random)));
    }
    Particle particle;
    // The lower limit keeps the age / lifetime divisions in GetColor and GetSize away from zero.
    particle.lifetime = std::max(1e-3f, Range(startLifetime));
    particle.startSize = std::max(0.0f, Range(startSize));
    const float speed = Range(startSpeed);
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& transform = GetTransform();
        // World particles take the transform once, here, so moving the system later leaves them
        // behind.
        particle.position = transform.TransformPoint(position);
        particle.velocity = transform.TransformDirection(direction) * speed;
    } else {
        particle.position = position;
        particle.velocity = direction * speed;
    }
    particles.push_back(particle);
}

// The range excludes `from` and includes `to`, so adjoining steps never fire a burst twice: one at
// 0.5 belongs to the step 0 to 0.5, not to the next. Callers pass -1 to 0 to catch bursts at time
// 0.
void ParticleSystem::FireBursts(float from, float to) {
    for (const ParticleBurst& burst : bursts) {
        if (burst.time > from && burst.time <= to) {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    const float dt = std::max(0.0f, seconds);
    if (emitting) {
        float left = dt;
        if (delayLeft > 0.0f) {
            // Only the rest of the step goes to emission: a delay of 0.1 within a step of 0.25
            // leaves 0.15.
            const float used = std::min(delayLeft, left);
            delayLeft -= used;
            left -= used;
            if (delayLeft <= 0.0f) {
                FireBursts(-1.0f, 0.0f);
            }
        }
        // A zero duration would otherwise give steps of zero length, and a looping system would
        // never leave the loop.
        const float cycle = std::max(duration, 1e-3f);
        while (left > 0.0f && emitting) {
            // Steps end at the cycle boundary so that a long frame can cross it: at 0.9 of a
            // 1-second cycle, 0.25 splits into 0.1 and 0.15.
            const float step = std::min(left, cycle - time);
            const float before = time;
            time += step;
            left -= step;
            emissionDebt += emissionRate * step;
            // The fraction is carried over, so low rates still emit at high frame rates. At 10 per
            // second, a step of 0.25 owes 2.5: two go out now and three after the next such step.
            const int due = static_cast<int>(emissionDebt);
            emissionDebt -= static_cast<float>(due);
            Emit(due);
            FireBursts(before, time);
            if (time >= cycle) {
                if (looping) {
                    time = 0.0f;
                    // The next step's range excludes 0, so bursts at the start of the new cycle
                    // must fire here.
                    FireBursts(-1.0f, 0.0f);
                } else {
                    time = cycle;
                    emitting = false;
                }
            }
        }
    }
    Vector3 gravity = Vector3(0.0f, -kGravity * gravityModifier, 0.0f);
    // Gravity is a world direction; local particles need it turned into the system's space to keep
    // falling down when the system is rotated.
    if (simulationSpace == ParticleSimulationSpace::Local) {
        gravity = GetTransform().InverseTransformDirection(gravity);
    }
    for (Particle& particle : particles) {
        // Particles emitted in this call also get the full dt, and one whose lifetime is no longer
        // than that is removed below in the same call.
        particle.age += dt;
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    // Ends a run that does not loop, once its last particle has gone.
    if (playing && !emitting && particles.empty()) {
        playing = false;
    }
}

Vector3 ParticleSystem::GetWorldPosition(const Particle& particle) const {
    if (simulationSpace == ParticleSimulationSpace::World) {
        return particle.position;
    }
    return GetTransform().TransformPoint(particle.position);
}

Color ParticleSystem::GetColor(const Particle& particle) const {
    const Color over = Evaluate(colorOverLifetime, particle.age / particle.lifetime);
    return Color{startColor.r * over.r, startColor.g * over.g, startColor.b * over.b, startColor.a * over.a};
}

float ParticleSystem::GetSize(const Particle& particle) const {
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // Linear between the two multipliers: start size 2 with (1, 0) is 1.5 at a quarter of the
    // life.
    return particle.startSize * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
}

void ParticleSystem::Register() {
    EnumBuilder<ParticleShape>("ParticleShape")
        .Value("Cone", ParticleShape::Cone)
        .Value("Sphere", ParticleShape::Sphere);
    EnumBuilder<ParticleSimulationSpace>("ParticleSimulationSpace")
        .Value("Local", ParticleSimulationSpace::Local)
        .Value("World", ParticleSimulationSpace::World);
    TypeBuilder<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    TypeBuilder<ParticleColorKey>("ParticleColorKey")
        .Field("time", &ParticleColorKey::time)
        .Field("color", &ParticleColorKey::color);
    // Play and Stop are overloaded, so the casts select the versions without arguments, which also
    // act on child systems.
    TypeBuilder<ParticleSystem>("ParticleSystem")
        .Base<Component>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("material", &ParticleSystem::material)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Operation("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Operation("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Operation("Clear", &ParticleSystem::Clear)
        .Operation("Emit", &ParticleSystem::Emit);
}

} // namespace engine
