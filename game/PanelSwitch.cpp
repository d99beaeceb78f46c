/*
 * Switches the active state of the object the component sits on; repeating either operation leaves
 * the same state.
 */
#include "game/PanelSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/data/Reflection.h"

void PanelSwitch::Show() {
    GetSceneObject().SetActive(true);
}

void PanelSwitch::Hide() {
    GetSceneObject().SetActive(false);
}

void PanelSwitch::Register() {
    engine::TypeBuilder<PanelSwitch>("PanelSwitch")
        .Base<engine::Component>()
        .Operation("Show", &PanelSwitch::Show)
        .Operation("Hide", &PanelSwitch::Hide);
}
