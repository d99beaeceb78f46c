#pragma once

namespace VeltraFPSRuntime {

/// Switches the view when a health edge is reported.
class ICameraSwitcher {
public:
    virtual ~ICameraSwitcher() = default;

    virtual void OnSwitch() = 0;
};

} // namespace VeltraFPSRuntime
