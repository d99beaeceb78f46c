#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/CallbackList.h"
#include "framework/footsteps/FootstepInterval.h"
#include "framework/footsteps/FootstepMapping.h"
#include "framework/footsteps/FootstepSounds.h"

#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace VeltraFPSRuntime {

class TerrainManager;

/// The order in which step clips are picked.
enum class PlaySoundType { Sequential = 0, Random = 1 };

/// Plays step, jump and landing sounds that depend on the surface under a character. Every frame it
/// decides from the character's speed whether a step is due, finds the surface by a downward ray (its
/// physics material, or on terrain the dominant texture), looks it up in the footstep mapping and plays a
/// clip as a one-shot on the audio source. Subclasses tell the character's velocity, grounding and jumps.
class FootstepSoundSystem : public engine::Component {
public:
    /// True only when a rate applies, an interval has started and at least the rate has passed since.
    bool RateTimeElapsed() const;

    /// The next landing plays no sound (climbing off a ladder).
    void IgnoreNextLand() { ignoreNextLand = true; }

    /// Plays the clip once on the audio source; nothing for no clip or no source.
    void PlaySound(engine::AudioClip* clip);
    /// Starts the step interval now.
    void UpdateStoredTime();

    /// Ends the step interval.
    void ResetStoredTime() { storedTime = 0.0f; }

    /// Sets the game time the step interval started at (0 for none).
    void SetCurrentInterval(float value) { storedTime = value; }

    /// The game time the step interval started at; 0 while none runs.
    float GetCurrentInterval() const { return storedTime; }

    const std::vector<FootstepInterval>& GetStepInterval() const { return footStepIntervals; }

    void SetStepInterval(std::vector<FootstepInterval> value) { footStepIntervals = std::move(value); }

    /// The sounds of the surface below the character; `FootstepSounds::Empty()` when the ray finds no
    /// surface or the mapping has none for it.
    FootstepSounds GetSurfaceSounds() const;

    PlaySoundType GetPlaySoundType() const { return playSoundType; }

    void SetPlaySoundType(PlaySoundType value) { playSoundType = value; }

    FootstepMapping* GetFootstepMapping() const { return footstepMapping.Get(); }

    void SetFootstepMapping(FootstepMapping* value) { footstepMapping = value; }

    /// Metres of the downward surface ray.
    float GetRange() const { return range; }

    void SetRange(float value) { range = value; }

    engine::LayerMask GetGroundLayer() const { return groundLayer; }

    void SetGroundLayer(engine::LayerMask value) { groundLayer = value; }

    engine::AudioSource* GetAudioSource() const;

    /// The last step clip of sequential play; -1 before the first.
    int GetSoundIndex() const { return soundIndex; }

    /// Raised with every clip played.
    CallbackList<engine::AudioClip&>& OnPlaySoundCallback() { return onPlaySoundCallback; }

    static void Register();

protected:
    FootstepSoundSystem();

    void OnCreate() override;
    void OnUpdate() override;
    virtual void StepSoundProcessing();
    virtual void JumpSoundProcessing();
    virtual void LandSoundProcessing();
    /// The rate of the first interval whose band holds the squared speed; 0 when none does.
    virtual float GetCurrentRate() const;
    /// A jump started this frame.
    virtual bool IsJumped() const = 0;
    virtual bool IsGrounded() const = 0;
    /// The character's velocity (m/s).
    virtual engine::Vector3 GetVelocity() const = 0;

private:
    engine::AudioClip* PickStepSound(const FootstepSounds& sounds);

    PlaySoundType playSoundType = PlaySoundType::Sequential;
    engine::Ref<FootstepMapping> footstepMapping;
    std::vector<FootstepInterval> footStepIntervals;
    float range = 1.0f;
    engine::LayerMask groundLayer = engine::kDefaultRaycastLayers;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<TerrainManager> terrainManager;
    float storedTime = 0.0f;
    int soundIndex = -1;
    bool previousGrounded = true;
    bool ignoreNextLand = false;
    CallbackList<engine::AudioClip&> onPlaySoundCallback;
};

} // namespace VeltraFPSRuntime
