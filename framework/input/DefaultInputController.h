#pragma once

#include "engine/core/Ref.h"
#include "framework/input/InputController.h"

namespace VeltraFPSRuntime {

class DefaultInputMapping;

/// Keyboard and mouse input: action names go through the mapping asset to the input package's named
/// axes and key codes. Actions the mapping lacks (or no mapping) read 0 and false.
class DefaultInputController final : public InputController {
public:
    static void Register();

    float GetAxis(std::string_view axisName) override;
    float GetAxisRaw(std::string_view axisName) override;
    bool GetButtonDown(std::string_view buttonName) override;
    bool GetButton(std::string_view buttonName) override;
    bool GetButtonUp(std::string_view buttonName) override;

    DefaultInputMapping* GetDefaultInputMapping() const { return inputMapping.Get(); }

    void SetDefaultInputMapping(DefaultInputMapping* mapping) { inputMapping = mapping; }

    bool LockCursorOnStart() const { return lockCursorOnStart; }

    void LockCursorOnStart(bool value) { lockCursorOnStart = value; }

protected:
    /// Locks and hides the pointer when `lockCursorOnStart` is set.
    void OnStart() override;

private:
    engine::Ref<DefaultInputMapping> inputMapping;
    bool lockCursorOnStart = false;
};

} // namespace VeltraFPSRuntime
