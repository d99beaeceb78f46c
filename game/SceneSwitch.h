#pragma once

#include "engine/core/Component.h"

#include <string>

/// A designer-bindable way to another screen: `Load(scene)` sets the time scale back to 1 and loads the
/// named scene at once, without an interstitial (the shop entrance, the back buttons of the mode screens).
class SceneSwitch final : public engine::Component {
public:
    void Load(std::string scene);

    static void Register();
};
