/*
 * Enters the input types into reflection by running the registration of each in turn, so a single
 * call prepares the subsystem. The button dictionary goes before the mapping that holds one, and
 * the controller interface before the concrete controllers.
 */
#include "framework/input/InputTypes.h"

#include "framework/input/DefaultInputController.h"
#include "framework/input/DefaultInputMapping.h"
#include "framework/input/InputController.h"
#include "framework/input/detail/DictionaryStringToKeyCode.h"
#include "framework/input/mobile/ButtonHandler.h"
#include "framework/input/mobile/Joystick.h"
#include "framework/input/mobile/JoystickHandler.h"
#include "framework/input/mobile/MInputManager.h"
#include "framework/input/mobile/MTouchManager.h"
#include "framework/input/mobile/MobileInputController.h"

namespace VeltraFPSRuntime {

void RegisterInputTypes() {
    using namespace Serialization::Collections;
    RegisterDictionary<DictionaryStringToKeyCode>("DictionaryStringToKeyCode");
    DefaultInputMapping::Register();
    InputController::Register();
    DefaultInputController::Register();
    // Joystick goes first because JoystickHandler names it as its base and adds just its own two
    // fields to it.
    Mobile::Joystick::Register();
    Mobile::JoystickHandler::Register();
    Mobile::ButtonHandler::Register();
    Mobile::MInputManager::Register();
    Mobile::MTouchManager::Register();
    Mobile::MobileInputController::Register();
}

} // namespace VeltraFPSRuntime
