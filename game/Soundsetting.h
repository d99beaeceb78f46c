#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

/// The master volume: the on-screen slider shows the stored "musicVolume" (1.0 written on the first
/// run), and moving it sets the listener volume and stores the new value.
class Soundsetting final : public engine::Component {
public:
    engine::Ref<engine::Slider> volumeSilder;

    /// Puts the stored volume on the slider. The listener volume follows only through the slider's
    /// change notification (`ChangeVolume`).
    void Load();
    /// The slider's change notification: listener volume = slider value, then stored.
    void ChangeVolume();

    static void Register();

protected:
    void OnStart() override;

private:
    void Save();
};
