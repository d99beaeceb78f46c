/*
 * Turns movement reported by a subclass into step, jump and landing sounds. Each frame OnUpdate
 * runs the three checks in turn; they ask GetSurfaceSounds for the clips of the ground below and
 * hand one to PlaySound. Steps are timed through storedTime, the start of the running interval,
 * where 0 means that none runs. Landings are found by comparing the ground state with
 * previousGrounded from the last processed frame. A subclass that overrides OnCreate must call the
 * base version, which finds the audio source and the terrain manager.
 */
#include "framework/footsteps/FootstepSoundSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/terrain/Terrain.h"
#include "framework/core/TNC.h"
#include "framework/core/TerrainManager.h"

#include <glm/geometric.hpp>

namespace VeltraFPSRuntime {

FootstepSoundSystem::FootstepSoundSystem() : footStepIntervals(FootstepInterval::Default()) {
}

bool FootstepSoundSystem::RateTimeElapsed() const {
    const float rate = GetCurrentRate();
    // With a rate of 1.5 and an interval started at 10.0, this turns true at 11.5. A rate of 0
    // means no band fits, so no step falls due.
    return rate > 0.0f && storedTime > 0.0f && engine::Time::TimeSinceStart() - storedTime >= rate;
}

void FootstepSoundSystem::PlaySound(engine::AudioClip* clip) {
    engine::AudioSource* source = audioSource.Get();
    if (clip == nullptr || source == nullptr) {
        return;
    }
    source->PlayOneShot(clip);
    onPlaySoundCallback.Raise(*clip);
}

void FootstepSoundSystem::UpdateStoredTime() {
    storedTime = engine::Time::TimeSinceStart();
}

engine::AudioSource* FootstepSoundSystem::GetAudioSource() const {
    return audioSource.Get();
}

void FootstepSoundSystem::OnCreate() {
    audioSource = GetComponent<engine::AudioSource>();
    terrainManager = TerrainManager::Instance();
    // A character that starts on the ground therefore plays no landing sound in its first frame.
    previousGrounded = true;
}

void FootstepSoundSystem::OnUpdate() {
    if (!footstepMapping) {
        return;
    }
    // On a landing frame the step check finds storedTime at 0 from the time in the air and only
    // starts an interval, so no step sounds together with the landing.
    StepSoundProcessing();
    JumpSoundProcessing();
    LandSoundProcessing();
}

void FootstepSoundSystem::StepSoundProcessing() {
    if (!IsGrounded()) {
        storedTime = 0.0f;
        return;
    }
    if (storedTime == 0.0f) {
        UpdateStoredTime();
    }
    if (!RateTimeElapsed()) {
        return;
    }
    // The surface is looked up only once a step is due, which spares a ray cast on the other
    // frames.
    const FootstepSounds sounds = GetSurfaceSounds();
    if (sounds == FootstepSounds::Empty()) {
        // Unknown ground: the step is tried again next frame.
        return;
    }
    engine::AudioClip* clip = PickStepSound(sounds);
    // Cleared before playing, so an interval set by a listener of onPlaySoundCallback is not
    // overwritten. The next grounded frame starts a new one.
    storedTime = 0.0f;
    PlaySound(clip);
}

engine::AudioClip* FootstepSoundSystem::PickStepSound(const FootstepSounds& sounds) {
    if (playSoundType == PlaySoundType::Random) {
        return sounds.GetRandomStepSound();
    }
    // A surface without step clips sounds no step; its interval starts over like any other.
    const int count = sounds.GetStepSoundsLength();
    if (count == 0) {
        return nullptr;
    }
    // With three clips the index runs 0, 1, 2, 0. It is kept across surfaces, so coming from index
    // 4 to a surface with three clips starts again at 0.
    soundIndex = soundIndex + 1 < count ? soundIndex + 1 : 0;
    return sounds.GetStepSound(soundIndex);
}

void FootstepSoundSystem::JumpSoundProcessing() {
    if (IsJumped()) {
        PlaySound(GetSurfaceSounds().GetRandomJumpSound());
    }
}

void FootstepSoundSystem::LandSoundProcessing() {
    const bool grounded = IsGrounded();
    if (grounded && !previousGrounded) {
        if (!ignoreNextLand) {
            PlaySound(GetSurfaceSounds().GetRandomLandSound());
        }
        // The flag is used up by the landing it silences, so the one after that sounds again.
        ignoreNextLand = false;
    }
    previousGrounded = grounded;
}

float FootstepSoundSystem::GetCurrentRate() const {
    const engine::Vector3 velocity = GetVelocity();
    // The bands are in squared speed, which saves a square root: 1.5 m/s gives 2.25. Both bounds
    // are inclusive and the first fitting band wins, so the order of the list matters.
    const float squaredSpeed = glm::dot(velocity, velocity);
    for (const FootstepInterval& interval : footStepIntervals) {
        if (interval.minVelocity <= squaredSpeed && squaredSpeed <= interval.maxVelocity) {
            return interval.rate;
        }
    }
    return 0.0f;
}

FootstepSounds FootstepSoundSystem::GetSurfaceSounds() const {
    const FootstepMapping* mapping = footstepMapping.Get();
    engine::RaycastHit hit;
    if (mapping == nullptr ||
        !engine::Physics::Raycast(GetTransform().GetPosition(), -engine::Vectors::Up, hit, range, groundLayer,
                                  engine::QueryTriggerInteraction::Ignore)) {
        return FootstepSounds::Empty();
    }
    const engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr) {
        return FootstepSounds::Empty();
    }
    const engine::SceneObject& struck = collider->GetSceneObject();
    FootstepSounds sounds = FootstepSounds::Empty();
    const TerrainManager* terrains = terrainManager.Get();
    // Terrain is judged by its texture alone: once this branch is taken, an unmapped texture gives
    // Empty and the physics material is not tried. Without detectors, terrain is treated like any
    // other collider.
    if (struck.CompareTag(TNC::Terrain) && terrains != nullptr &&
        terrains->GetTerrainTextureDetectorsCount() > 0) {
        for (const TerrainTextureDetector& detector : terrains->GetTerrainTextureDetectors()) {
            const engine::Terrain* terrain = detector.GetTerrain();
            // Comparing addresses picks the detector of the very terrain that was hit, since
            // several terrains may be present.
            if (terrain != nullptr && &terrain->GetSceneObject() == &struck &&
                mapping->TryGetTextureSounds(detector.GetTextureName(hit.point), sounds)) {
                return sounds;
            }
        }
        return FootstepSounds::Empty();
    }
    engine::PhysicsMaterial* material = collider->GetMaterial();
    if (material == nullptr || !mapping->TryGetValue(engine::Ref<engine::Object>(material), sounds)) {
        return FootstepSounds::Empty();
    }
    return sounds;
}

void FootstepSoundSystem::Register() {
    engine::EnumBuilder<PlaySoundType>("PlaySoundType")
        .Value("Sequential", PlaySoundType::Sequential)
        .Value("Random", PlaySoundType::Random);
    engine::TypeBuilder<FootstepSoundSystem>("FootstepSoundSystem")
        .Base<engine::Component>()
        .Field("playSoundType", &FootstepSoundSystem::playSoundType)
        .Field("footstepMapping", &FootstepSoundSystem::footstepMapping)
        .Field("footStepIntervals", &FootstepSoundSystem::footStepIntervals)
        .Field("range", &FootstepSoundSystem::range)
        .Field("groundLayer", &FootstepSoundSystem::groundLayer)
        .Operation("IgnoreNextLand", &FootstepSoundSystem::IgnoreNextLand);
}

} // namespace VeltraFPSRuntime
