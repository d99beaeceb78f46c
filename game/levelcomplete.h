#pragma once

#include "engine/core/Component.h"

/// Sits on the end-of-level panels: each time its panel is shown it shows the medium rectangle and
/// has the live level controller create its interstitial countdown object.
class levelcomplete final : public engine::Component {
public:
    static void Register();

protected:
    void OnEnable() override;
};
