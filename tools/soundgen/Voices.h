#pragma once

#include "tools/soundgen/Buffer.h"
#include "tools/soundgen/Filters.h"
#include "tools/soundgen/Rng.h"

#include <vector>

namespace soundgen {

// The gestures every recipe is built from. Each Add* mixes one event into `out` starting at `at`
// seconds; whatever would run past the end of the buffer is dropped.

/// A sine whose pitch falls from startHz to endHz: kick, body weight, muzzle blast.
struct ThumpSpec {
    double startHz = 120.0;
    double endHz = 50.0;
    double glideSeconds = 0.03;
    double attack = 0.001;
    double decay = 0.05;
    float gain = 1.0f;
    /// Saturation drive; above 1 adds harmonics so small speakers still carry the low end.
    float drive = 1.0f;
};

void AddThump(Buffer& out, double at, const ThumpSpec& voice);

/// White noise through a resonant filter whose cutoff glides from startHz to endHz.
struct NoiseSpec {
    FilterMode mode = FilterMode::BandPass;
    double startHz = 2000.0;
    double endHz = 2000.0;
    double glideSeconds = 0.05;
    double q = 0.707;
    double attack = 0.0005;
    /// Seconds at full level between the attack and the decay.
    double hold = 0.0;
    double decay = 0.05;
    float gain = 1.0f;
};

void AddNoise(Buffer& out, Rng& rng, double at, const NoiseSpec& voice);

/// One ringing partial of a struck object.
struct Mode {
    double hz;
    /// Seconds for the ring to fall to 1/e.
    double decay;
    float gain;
};

/// A set of modes excited together by a short noise burst, as when metal, wood or glass is hit.
struct StrikeSpec {
    std::vector<Mode> modes;
    /// Multiplies every mode frequency: variations of one object.
    double pitch = 1.0;
    /// Length of the exciting burst; longer bursts are softer, duller hits.
    double contactSeconds = 0.001;
    float gain = 1.0f;
};

void AddStrike(Buffer& out, Rng& rng, double at, const StrikeSpec& voice);

/// The first `count` (at most 10) modes of a thin steel plate above `baseHz`: inharmonic, each split into a
/// slightly detuned pair that beats, higher modes quieter and shorter. `decay` is the lowest mode's.
std::vector<Mode> PlateModes(Rng& rng, double baseHz, double decay, int count);

/// Many tiny random events scattered in time: debris, gravel crunch, grass rustle, glass shards.
struct GrainSpec {
    double start = 0.0;
    /// Window over which grains are scattered.
    double length = 0.1;
    /// Grains per second at the start of the window.
    double rate = 200.0;
    /// Time constant by which the grain rate and level fall across the window; 0 keeps them constant.
    double thinning = 0.0;
    double minHz = 1000.0;
    double maxHz = 4000.0;
    double minDecay = 0.002;
    double maxDecay = 0.006;
    /// Tonal grains ring as sines (shards, pings); others are filtered noise clicks (grit).
    bool tonal = false;
    double q = 2.0;
    float gain = 1.0f;
    /// How much each grain's level varies at random, 0 (all equal) .. 1.
    float gainSpread = 0.7f;
};

void AddGrains(Buffer& out, Rng& rng, const GrainSpec& voice);

/// Formant frequencies of a vowel.
struct Vowel {
    double f1;
    double f2;
    double f3;
};

/// A voiced sound: a buzzing source with a pitch contour through three formant filters that morph
/// from one vowel to another. Grunts, groans, gasps.
struct VoiceSpec {
    double length = 0.3;
    double startHz = 150.0;
    double endHz = 110.0;
    double glideSeconds = 0.1;
    Vowel from{650.0, 1100.0, 2500.0};
    Vowel to{650.0, 1100.0, 2500.0};
    double attack = 0.02;
    double release = 0.08;
    /// Time constant of the level sagging after the attack, as a cry loses its push; 0 holds it steady.
    double sag = 0.0;
    /// Share of breath noise in the source, 0 (pure buzz) .. 1 (whisper).
    float breath = 0.2f;
    /// Cycle-to-cycle level jitter, 0 .. 1: a strained, rough voice.
    float roughness = 0.2f;
    /// Slow random pitch wander as a fraction of the pitch.
    double wobble = 0.02;
    float gain = 1.0f;
    float drive = 1.0f;
};

void AddVoice(Buffer& out, Rng& rng, double at, const VoiceSpec& voice);

/// Adds a delayed, darkened and smeared copy of the whole buffer onto itself: a distant wall answering.
void AddEcho(Buffer& out, double delaySeconds, float gain, double lowPassHz);

/// Saturates every sample with `drive` (see Saturate).
void SaturateAll(Buffer& out, float drive);

} // namespace soundgen
