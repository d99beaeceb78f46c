/*
 * Describes items that can be presented to the player. The interface exposes just the two texts,
 * while the class stores them with a sprite and a pickup and makes them settable.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "framework/weapons/BaseItem.h"
#include "framework/weapons/DropObject.h"

#include <string>

namespace VeltraFPSRuntime {

// Lets code read an item's texts without depending on BaseItem or on how they are stored.
class ISceneItem {
public:
    virtual ~ISceneItem() = default;
    virtual const std::string& GetDisplayName() const = 0;
    virtual const std::string& GetDescription() const = 0;
};

/// An item that shows in the world and the interface: its name, description, picture and pickup.
class SceneItem : public BaseItem, public ISceneItem {
public:
    const std::string& GetDisplayName() const override { return displayName; }

    void SetDisplayName(std::string value) { displayName = std::move(value); }

    const std::string& GetDescription() const override { return description; }

    void SetDescription(std::string value) { description = std::move(value); }

    engine::Sprite* GetSprite() const { return sprite.Get(); }

    void SetSprite(engine::Sprite* value) { sprite = value; }

    const DropObject& GetDropObject() const { return dropObject; }

    void SetDropObject(const DropObject& value) { dropObject = value; }

    static void Register();

protected:
    // Protected, so a SceneItem is created as part of a derived item and not on its own.
    SceneItem() = default;

private:
    // Placeholder text, shown until a name is set or loaded.
    std::string displayName = "Item";
    std::string description = "Description of item.";
    engine::Ref<engine::Sprite> sprite;
    // An item starts without a pickup.
    DropObject dropObject = DropObject::none;
};

} // namespace VeltraFPSRuntime
