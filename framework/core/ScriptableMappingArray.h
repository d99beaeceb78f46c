#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/ScriptableMapping.h"

#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime {

template <typename M> engine::TypeBuilder<M> RegisterMappingArray(std::string name);

/// A mapping held as an array `mappingValues`: `class ExplosionMapping final : public
/// ScriptableMappingArray<ExplosionProperty> {};`, registered with RegisterMappingArray.
template <typename T> class ScriptableMappingArray : public ScriptableMapping {
public:
    using value_type = T;

    const std::vector<T>& GetMappingValues() const { return mappingValues; }

    void SetMappingValues(std::vector<T> value) { mappingValues = std::move(value); }

    /// The element at `index`, or a default T when `index` is outside the array.
    T GetMappingValue(int index) const {
        if (index < 0 || index >= GetMappingLength()) {
            return T{};
        }
        return mappingValues[static_cast<std::size_t>(index)];
    }

    /// Stores `value` at `index`; nothing happens when `index` is outside the array.
    void SetMappingValue(int index, T value) {
        if (index >= 0 && index < GetMappingLength()) {
            mappingValues[static_cast<std::size_t>(index)] = std::move(value);
        }
    }

    int GetMappingLength() const override { return static_cast<int>(mappingValues.size()); }

private:
    template <typename M> friend engine::TypeBuilder<M> RegisterMappingArray(std::string name);

    std::vector<T> mappingValues;
};

/// Registers an array mapping (a data asset deriving from ScriptableMapping) with the field
/// `mappingValues`; returns the builder for more fields.
template <typename M> engine::TypeBuilder<M> RegisterMappingArray(std::string name) {
    using Item = typename M::value_type;
    engine::TypeBuilder<M> builder(std::move(name));
    builder.template Base<ScriptableMapping>().Field("mappingValues",
                                                     &ScriptableMappingArray<Item>::mappingValues);
    return builder;
}

} // namespace VeltraFPSRuntime
