#pragma once

#include "engine/core/Component.h"

/// The splash screen: 8 s (scaled time) after its first frame it loads "MainMenu".
class splash final : public engine::Component {
public:
    static void Register();

protected:
    void OnStart() override;

private:
    engine::Routine LoadMenuProcessing();
};
