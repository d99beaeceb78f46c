/*
 * Plays voices through OpenAL: each started voice is one source, whose name doubles as the handle
 * given to the caller, and clip samples are uploaded once into a buffer kept by clip id. Start
 * creates the source and records the parameters it was given; Update sends what differs from that
 * record and then replaces it. These maps live in Impl with the context, which is made current
 * before sources or buffers are touched. A clip's voices must be stopped before its buffer is
 * released, because OpenAL refuses to delete a buffer still attached to a source. Playback and
 * loopback devices share this code, but only a loopback device hands its mix back, through Render.
 */
#include "engine/audio/detail/OpenALOutput.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fmt/format.h>

#include <unordered_map>
#include <utility>

namespace engine::detail {
namespace {

// Sets what differs from `previous` (everything when there is none): most sources hold still between
// frames, and each OpenAL call takes the context lock.
void Apply(ALuint source, const VoiceParams& params, const VoiceParams* previous) {
    if (previous == nullptr || previous->gain != params.gain) {
        alSourcef(source, AL_GAIN, params.gain);
    }
    if (previous == nullptr || previous->pitch != params.pitch) {
        alSourcef(source, AL_PITCH, params.pitch);
    }
    if (previous == nullptr || previous->direction != params.direction) {
        // Engine axes have +z ahead; an OpenAL listener looks down -z with +x to its right, so z flips.
        alSource3f(source, AL_POSITION, params.direction.x, params.direction.y, -params.direction.z);
    }
    if (previous == nullptr || previous->loop != params.loop) {
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
}

// The initial value stands when the query fails, so an invalid source reads as stopped and Update
// neither pauses nor plays it.
ALint StateOf(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

struct OpenALOutput::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // Buffer name by clip id; 0 marks a clip that was refused, for which Start returns no voice.
    std::unordered_map<ObjectId, ALuint> buffers;
    /// Live sources and the parameters last given to each.
    std::unordered_map<ALuint, VoiceParams> voices;
    // Set at the first failure to get a source, so the warning is logged once per output and not
    // for each sound beyond the limit.
    bool warnedNoVoice = false;

    Impl(ALCdevice* openDevice, ALCcontext* openContext, bool isLoopback)
        : device(openDevice), context(openContext), loopback(isLoopback) {}

    // Goes from dependents to owners: sources before the buffers they hold, then the context,
    // which must stop being current before it is destroyed, and the device last.
    ~Impl() {
        MakeCurrent();
        for (const auto& [voice, params] : voices) {
            alSourceStop(voice);
            alDeleteSources(1, &voice);
        }
        // Refused clips are stored as buffer 0, which alDeleteBuffers accepts and ignores.
        for (const auto& [clip, buffer] : buffers) {
            alDeleteBuffers(1, &buffer);
        }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The current context is shared by the whole process, so another output may have switched it
    // since the last call here.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) {
            alcMakeContextCurrent(context);
        }
    }

    ALuint BufferFor(const AudioClip& clip) {
        if (const auto found = buffers.find(clip.GetInstanceId()); found != buffers.end()) {
            return found->second;
        }
        // Clears an error left by earlier calls, so that the check below speaks for this upload
        // alone.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& data = clip.Data();
        // The size is in bytes, not samples: 2000 values of 16 bits are passed as 4000.
        alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(data[0])), clip.Frequency());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Warning(
                fmt::format("Audio clip '{}' could not be given to the audio device ({}); it plays silent",
                            clip.GetName(), alGetString(error)));
            alDeleteBuffers(1, &buffer);
            // Remembered, so the clip is refused once rather than on every play.
            buffer = 0;
        }
        buffers.emplace(clip.GetInstanceId(), buffer);
        return buffer;
    }
};

namespace {

// Sets up a fresh context the way every voice expects it: distance and Doppler are computed by the
// mixer, so OpenAL only pans by direction.
ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        return nullptr;
    }
    // The distance model and the Doppler factor belong to the current context, so the switch has
    // to come before they are set.
    alcMakeContextCurrent(context);
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    return context;
}

} // namespace

OpenALOutput::OpenALOutput(std::unique_ptr<Impl> state) : impl(std::move(state)) {
}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
OpenALOutput::~OpenALOutput() = default;

std::unique_ptr<OpenALOutput> OpenALOutput::OpenDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return nullptr;
    }
    ALCcontext* context = CreateContext(device, nullptr);
    if (context == nullptr) {
        Log::Warning("The audio device opened but refused a context");
        // No Impl exists yet to close the device, so each failure after opening has to do it by
        // hand.
        alcCloseDevice(device);
        return nullptr;
    }
    Log::Info("Audio output: the default playback device");
    // Uses new directly because make_unique cannot reach the private constructor.
    return std::unique_ptr<OpenALOutput>(new OpenALOutput(std::make_unique<Impl>(device, context, false)));
}

std::unique_ptr<OpenALOutput> OpenALOutput::OpenLoopback(int frequency) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Log::Warning("The audio library has no loopback device");
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) {
        Log::Warning("The loopback audio device did not open");
        return nullptr;
    }
    // The format has to match what Render allocates: two floats per frame.
    if (alcIsRenderFormatSupportedSOFT(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        Log::Warning(fmt::format("The loopback audio device cannot render stereo float at {} Hz", frequency));
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of key and value, ended by 0. HRTF and the output limiter are turned off, so neither
    // alters the rendered samples.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = CreateContext(device, attributes);
    if (context == nullptr) {
        Log::Warning("The loopback audio device refused a context");
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenALOutput>(new OpenALOutput(std::make_unique<Impl>(device, context, true)));
}

std::uint32_t OpenALOutput::Start(const AudioClip& clip, const VoiceParams& params, double offsetSeconds) {
    impl->MakeCurrent();
    const ALuint buffer = impl->BufferFor(clip);
    if (buffer == 0) {
        return 0;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!impl->warnedNoVoice) {
            Log::Warning(fmt::format("The audio device has no voice left for '{}'; sounds beyond its limit "
                                     "play silent",
                                     clip.GetName()));
            impl->warnedNoVoice = true;
        }
        return 0;
    }
    // Makes the position relative to the listener, so the direction set by Apply is enough to pan
    // and the OpenAL listener never has to move.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params, nullptr);
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    // A voice started paused stays in the initial state with its offset set; Update plays it from
    // there once the pause ends.
    if (!params.paused) {
        alSourcePlay(source);
    }
    impl->voices.emplace(source, params);
    return source;
}

void OpenALOutput::Update(std::uint32_t voice, const VoiceParams& params) {
    const auto found = impl->voices.find(voice);
    if (found == impl->voices.end()) {
        return;
    }
    impl->MakeCurrent();
    VoiceParams& previous = found->second;
    Apply(voice, params, &previous);
    // Looks at the real state and not only at the flags, since Seek or the end of the clip may
    // have changed it. AL_INITIAL covers a voice that was started or rewound while paused and so
    // has never been played from there.
    if (params.paused != previous.paused) {
        const ALint state = StateOf(voice);
        if (params.paused && state == AL_PLAYING) {
            alSourcePause(voice);
        } else if (!params.paused && (state == AL_PAUSED || state == AL_INITIAL)) {
            alSourcePlay(voice);
        }
        // A stopped source has run out ahead of the engine clock; it stays quiet until the voice ends.
    }
    // Stored last, because the comparisons above need the old values.
    previous = params;
}

void OpenALOutput::BeginUpdates() {
    impl->MakeCurrent();
    alDeferUpdatesSOFT();
}

void OpenALOutput::EndUpdates() {
    impl->MakeCurrent();
    alProcessUpdatesSOFT();
}

// Leaves the recorded parameters alone. If the pause flag differs from the record, the next Update
// finds the source already playing or rewound and only brings the record in line.
void OpenALOutput::Seek(std::uint32_t voice, double offsetSeconds, bool paused) {
    impl->MakeCurrent();
    // Rewinding first also revives a source that already ran out.
    alSourceRewind(voice);
    // On a source that is not playing, the offset is kept and used by the next alSourcePlay, so a
    // paused voice resumes from the new place.
    alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    if (!paused) {
        alSourcePlay(voice);
    }
}

void OpenALOutput::Stop(std::uint32_t voice) {
    impl->MakeCurrent();
    const ALuint source = voice;
    alSourceStop(source);
    alDeleteSources(1, &source);
    // OpenAL may hand out the same name again, and the emplace in Start would then keep the old
    // voice's parameters.
    impl->voices.erase(source);
}

void OpenALOutput::ReleaseClip(ObjectId clip) {
    const auto found = impl->buffers.find(clip);
    if (found == impl->buffers.end()) {
        return;
    }
    impl->MakeCurrent();
    alDeleteBuffers(1, &found->second);
    impl->buffers.erase(found);
}

// OpenAL applies this on top of each source's gain, so a change of the overall volume needs no
// update of the voices.
void OpenALOutput::SetListenerGain(float gain) {
    impl->MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

bool OpenALOutput::IsLoopback() const {
    return impl->loopback;
}

// Rendering is what moves a loopback device's sources forward, by exactly the frames asked for:
// 480 frames give 960 values, left and right in turn. A playback device or a count of zero or less
// gives an empty result.
std::vector<float> OpenALOutput::Render(int frames) {
    if (!impl->loopback || frames <= 0) {
        return {};
    }
    impl->MakeCurrent();
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    alcRenderSamplesSOFT(impl->device, samples.data(), frames);
    return samples;
}

} // namespace engine::detail
