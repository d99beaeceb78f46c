#pragma once

#include "engine/data/Asset.h"

namespace VeltraFPSRuntime {

class IScriptableMapping {
public:
    virtual ~IScriptableMapping() = default;
    /// The number of entries the mapping holds.
    virtual int GetMappingLength() const = 0;
};

/// Base of the designer-made data assets that map keys to configuration values.
class ScriptableMapping : public engine::DataAsset, public IScriptableMapping {
public:
    static void Register();
};

} // namespace VeltraFPSRuntime
