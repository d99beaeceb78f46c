#pragma once

#include "engine/core/Component.h"

/// Shows and hides its own scene object from button bindings (pause, not-enough-coins and loading
/// panels). Its operations work while the object is hidden.
class PanelSwitch final : public engine::Component {
public:
    void Show();
    void Hide();

    static void Register();
};
