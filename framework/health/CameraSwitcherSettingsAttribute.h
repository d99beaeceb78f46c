#pragma once

#include <string>

namespace VeltraFPSRuntime {

/// How a camera switcher class is offered to designers: its menu path, its place in the list (lower
/// first) and whether it is left out of the list.
struct CameraSwitcherSettingsAttribute {
    std::string path;
    int priority = 0;
    bool hidden = false;
};

} // namespace VeltraFPSRuntime
