/*
 * Ties one slider to one stored number: at start the stored value goes onto the slider, and a
 * change of the slider goes to the listener and back into the store.
 */
#include "game/Soundsetting.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Slider.h"

namespace {

constexpr const char* kVolumeKey = "musicVolume";

} // namespace

void Soundsetting::OnStart() {
    // Only a missing key is filled in, so a stored volume of 0 stays muted on later runs.
    if (!engine::Settings::Store().HasKey(kVolumeKey)) {
        engine::Settings::Store().SetFloat(kVolumeKey, 1.0f);
    }
    Load();
}

void Soundsetting::Load() {
    if (!volumeSilder) {
        engine::Log::Warning("Soundsetting: no volume slider is set");
        return;
    }
    volumeSilder->SetValue(engine::Settings::Store().GetFloat(kVolumeKey));
}

void Soundsetting::ChangeVolume() {
    if (!volumeSilder) {
        engine::Log::Warning("Soundsetting: no volume slider is set");
        return;
    }
    engine::Audio::SetListenerVolume(volumeSilder->GetValue());
    Save();
}

// Uses the slider without testing it, so callers must check it first, as ChangeVolume does.
void Soundsetting::Save() {
    engine::Settings::Store().SetFloat(kVolumeKey, volumeSilder->GetValue());
}

void Soundsetting::Register() {
    engine::TypeBuilder<Soundsetting>("Soundsetting")
        .Base<engine::Component>()
        .Field("volumeSilder", &Soundsetting::volumeSilder)
        .Operation("Load", &Soundsetting::Load)
        .Operation("ChangeVolume", &Soundsetting::ChangeVolume);
}
