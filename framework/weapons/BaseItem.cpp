/*
 * Gives each new item a generated identifier and registers it as a field, so asset data can
 * replace it.
 */
#include "framework/weapons/BaseItem.h"

#include "engine/data/Reflection.h"
#include "framework/core/VeltraExtension.h"

namespace VeltraFPSRuntime {

BaseItem::BaseItem() : id(VeltraExtension::GenerateID(32)) {
}

void BaseItem::Register() {
    engine::TypeBuilder<BaseItem>("BaseItem").Field("id", &BaseItem::id);
}

} // namespace VeltraFPSRuntime
