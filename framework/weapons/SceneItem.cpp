/*
 * Registers an item's name, description, picture and pickup with reflection, on top of the fields
 * of BaseItem.
 */
#include "framework/weapons/SceneItem.h"

#include "engine/data/Reflection.h"

namespace VeltraFPSRuntime {

void SceneItem::Register() {
    engine::TypeBuilder<SceneItem>("SceneItem")
        .Base<BaseItem>()
        .Field("displayName", &SceneItem::displayName)
        .Field("description", &SceneItem::description)
        .Field("sprite", &SceneItem::sprite)
        .Field("dropObject", &SceneItem::dropObject);
}

} // namespace VeltraFPSRuntime
