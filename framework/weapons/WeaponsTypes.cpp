/*
 * Gathers the reflection registration of the weapon and inventory types into one function, which
 * calls the static Register of each included type once. The calls share no local state and return
 * nothing that is checked here.
 */
#include "framework/weapons/WeaponsTypes.h"

#include "framework/weapons/AudioEvent.h"
#include "framework/weapons/BaseItem.h"
#include "framework/weapons/BulletItem.h"
#include "framework/weapons/BulletShell.h"
#include "framework/weapons/CollisionSound.h"
#include "framework/weapons/DecalMapping.h"
#include "framework/weapons/DecalObject.h"
#include "framework/weapons/DropObject.h"
#include "framework/weapons/FPCameraZoom.h"
#include "framework/weapons/FPInventory.h"
#include "framework/weapons/FireSounds.h"
#include "framework/weapons/GrenadeItem.h"
#include "framework/weapons/InventoryGroup.h"
#include "framework/weapons/InventorySlot.h"
#include "framework/weapons/PhysicsBullet.h"
#include "framework/weapons/PhysicsRocket.h"
#include "framework/weapons/PhysicsShell.h"
#include "framework/weapons/SceneItem.h"
#include "framework/weapons/WeaponAmmoSystem.h"
#include "framework/weapons/WeaponAnimationEventHandler.h"
#include "framework/weapons/WeaponAnimationSystem.h"
#include "framework/weapons/WeaponBulletShellEffect.h"
#include "framework/weapons/WeaponDefaultReloadSystem.h"
#include "framework/weapons/WeaponIdentifier.h"
#include "framework/weapons/WeaponItem.h"
#include "framework/weapons/WeaponPhysicsShootingSystem.h"
#include "framework/weapons/WeaponRayShootingSystem.h"
#include "framework/weapons/WeaponReloadSystem.h"
#include "framework/weapons/WeaponSequentialReloadSystem.h"
#include "framework/weapons/WeaponShootingSystem.h"
#include "framework/weapons/WeaponSniperSightHandler.h"
#include "framework/weapons/WeaponSwaySystem.h"

namespace VeltraFPSRuntime {

// A type added to this group needs both its include and a call here; otherwise this function
// leaves its fields and operations undescribed.
void RegisterWeaponsTypes() {
    DecalMapping::Register();
    DropObject::Register();
    BaseItem::Register();
    SceneItem::Register();
    WeaponItem::Register();
    GrenadeItem::Register();
    BulletItem::Register();
    WeaponIdentifier::Register();
    InventorySlot::Register();
    InventoryGroup::Register();
    FPInventory::Register();
    // WeaponSwaySystem is a plain value type: its registration names no base, unlike the component
    // types such as WeaponShootingSystem.
    WeaponSwaySystem::Register();
    WeaponAnimationSystem::Register();
    WeaponAmmoSystem::Register();
    WeaponReloadSystem::Register();
    WeaponDefaultReloadSystem::Register();
    WeaponSequentialReloadSystem::Register();
    // Comes before WeaponShootingSystem, whose registration describes a field of this type.
    FireSounds::Register();
    // Also registers the FireMode enum, ahead of the fireMode field that uses it.
    WeaponShootingSystem::Register();
    WeaponRayShootingSystem::Register();
    PhysicsShell::Register();
    PhysicsBullet::Register();
    PhysicsRocket::Register();
    WeaponPhysicsShootingSystem::Register();
    BulletShell::Register();
    WeaponBulletShellEffect::Register();
    DecalObject::Register();
    CollisionSound::Register();
    AudioEvent::Register();
    WeaponAnimationEventHandler::Register();
    // Describes the sight's objects, durations, curves and renderer list; the materials and the
    // controller are looked up in OnCreate instead.
    WeaponSniperSightHandler::Register();
    FPCameraZoom::Register();
}

} // namespace VeltraFPSRuntime
