#pragma once

#include "engine/data/Asset.h"

#include <string>

namespace VeltraFPSRuntime {

class IBaseItem {
public:
    virtual ~IBaseItem() = default;
    virtual const std::string& GetID() const = 0;
};

/// Base of the item descriptions. Items are shared data assets: compare them by identity.
class BaseItem : public engine::DataAsset, public IBaseItem {
public:
    const std::string& GetID() const override { return id; }

    void SetID(std::string value) { id = std::move(value); }

    static void Register();

protected:
    BaseItem();

private:
    /// A fresh random identifier unless the asset names its own.
    std::string id;
};

} // namespace VeltraFPSRuntime
