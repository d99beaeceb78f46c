/*
 * Forwards input queries to one cached controller and answers with neutral values when there is
 * none. Every query first passes through GetInputController, which returns the held controller or
 * searches again. The cache and the flag for a failed search are shared by all callers, so a
 * missing controller is logged once and not on each query.
 */
#include "framework/input/AInput.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/input/InputController.h"

namespace VeltraFPSRuntime {
namespace {

struct FacadeState {
    engine::Ref<InputController> inputController;
    /// The last lookup found nothing (and that has been reported).
    bool missing = false;
};

// A function-local static is built on first use, so it does not depend on the initialization order
// of other sources.
FacadeState& State() {
    static FacadeState state;
    return state;
}

} // namespace

InputController* AInput::GetInputController() {
    FacadeState& state = State();
    if (InputController* held = state.inputController.Get()) {
        return held;
    }
    // While no controller exists, look quietly first: the singleton accessor reports the abstract type
    // each time it is asked in vain.
    if (state.missing && engine::FindObjectOfType<InputController>() == nullptr) {
        return nullptr;
    }
    state.inputController = InputController::Instance();
    if (InputController* found = state.inputController.Get()) {
        // Cleared on success, so that if this controller later disappears and no other is found,
        // the warning is logged again.
        state.missing = false;
        return found;
    }
    if (!state.missing) {
        state.missing = true;
        engine::Log::Warning(
            "AInput: no input controller in the loaded scenes (add a DefaultInputController or "
            "a MobileInputController); axes read 0 and buttons false");
    }
    return nullptr;
}

float AInput::GetAxis(std::string_view axisName) {
    InputController* controller = GetInputController();
    // The null test comes first, so a query made before any controller exists is harmless and
    // reads as a centred axis.
    return controller != nullptr ? controller->GetAxis(axisName) : 0.0f;
}

float AInput::GetAxisRaw(std::string_view axisName) {
    InputController* controller = GetInputController();
    return controller != nullptr ? controller->GetAxisRaw(axisName) : 0.0f;
}

bool AInput::GetButtonDown(std::string_view name) {
    InputController* controller = GetInputController();
    return controller != nullptr && controller->GetButtonDown(name);
}

bool AInput::GetButton(std::string_view name) {
    InputController* controller = GetInputController();
    return controller != nullptr && controller->GetButton(name);
}

bool AInput::GetButtonUp(std::string_view name) {
    InputController* controller = GetInputController();
    return controller != nullptr && controller->GetButtonUp(name);
}

} // namespace VeltraFPSRuntime
