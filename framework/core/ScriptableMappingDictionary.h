#pragma once

#include "engine/core/Assert.h"
#include "engine/data/Reflection.h"
#include "framework/core/ScriptableMapping.h"

#include <string>
#include <type_traits>
#include <utility>

namespace VeltraFPSRuntime {

template <typename M> engine::TypeBuilder<M> RegisterMappingDictionary(std::string name);

/// A mapping held as a named saved dictionary `mapping`: `class ShakeMapping final : public
/// ScriptableMappingDictionary<DictionaryStringToShake, std::string, CameraShake::Shake> {};`, registered
/// with RegisterMappingDictionary.
template <typename TDictionary, typename TKey, typename TValue>
class ScriptableMappingDictionary : public ScriptableMapping {
    static_assert(std::is_same_v<typename TDictionary::key_type, TKey> &&
                      std::is_same_v<typename TDictionary::mapped_type, TValue>,
                  "the dictionary maps TKey to TValue");

public:
    using dictionary_type = TDictionary;

    /// Adds the pair; false, keeping the old value, when the key is present.
    bool Add(const TKey& key, TValue value) { return mapping.Add(key, std::move(value)); }

    bool Remove(const TKey& key) { return mapping.Remove(key); }

    void ClearMapping() { mapping.Clear(); }

    bool ContainsKey(const TKey& key) const { return mapping.ContainsKey(key); }

    /// The value stored for `key`, which must be present (asserted; a default value otherwise).
    const TValue& GetValue(const TKey& key) const {
        if (const TValue* value = mapping.Find(key)) {
            return *value;
        }
        VELTRA_ASSERT(false, "the mapping has no value for this key");
        static const TValue fallback{};
        return fallback;
    }

    bool TryGetValue(const TKey& key, TValue& value) const { return mapping.TryGetValue(key, value); }

    /// Adds or replaces.
    void SetValue(const TKey& key, TValue value) { mapping.Set(key, std::move(value)); }

    const TDictionary& GetMapping() const { return mapping; }

    TDictionary& GetMapping() { return mapping; }

    void SetMapping(TDictionary value) { mapping = std::move(value); }

    int GetMappingLength() const override { return mapping.Count(); }

private:
    template <typename M> friend engine::TypeBuilder<M> RegisterMappingDictionary(std::string name);

    TDictionary mapping;
};

/// Registers a dictionary mapping (a data asset deriving from ScriptableMapping) with the field `mapping`;
/// its dictionary type must be registered first. Returns the builder for more fields.
template <typename M> engine::TypeBuilder<M> RegisterMappingDictionary(std::string name) {
    using Dictionary = typename M::dictionary_type;
    engine::TypeBuilder<M> builder(std::move(name));
    builder.template Base<ScriptableMapping>().Field(
        "mapping", &ScriptableMappingDictionary<Dictionary, typename Dictionary::key_type,
                                                typename Dictionary::mapped_type>::mapping);
    return builder;
}

} // namespace VeltraFPSRuntime
