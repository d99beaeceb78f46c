#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/SerializableCollectionBase.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

namespace detail {
/// Logs that loading left entry `index` of a dictionary of `type` out, and why.
void ReportSkippedEntry(const std::type_info& type, int index, std::string_view reason);
/// Logs that a dictionary of `type` kept its contents because its saved arrays do not pair up.
void ReportMismatchedMirror(const std::type_info& type, std::size_t keyCount, std::size_t valueCount);
} // namespace detail

template <typename D> engine::TypeBuilder<D> RegisterDictionary(std::string name);

/// A hash dictionary that can be saved: it enumerates in insertion order, and keeps the mirror arrays
/// `keys` and `values` filled before a save and rebuilds itself from them after a load (then drops them).
/// Named dictionaries derive from it and register with RegisterDictionary:
/// `class DictionaryStringToString final : public SerializableDictionary<std::string, std::string>`.
template <typename TKey, typename TValue, typename Hash = detail::ElementHash<TKey>,
          typename KeyEqual = std::equal_to<TKey>>
class SerializableDictionary : public SerializableDictionaryBase {
public:
    using key_type = TKey;
    using mapped_type = TValue;
    using value_type = std::pair<const TKey, TValue>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    SerializableDictionary() = default;

    SerializableDictionary(std::initializer_list<std::pair<TKey, TValue>> pairs) { AddAll(pairs); }

    /// A copy of the pairs of another dictionary (or any range of key-value pairs); repeated keys keep the
    /// first.
    template <std::ranges::input_range Pairs>
    requires std::convertible_to<std::ranges::range_reference_t<const Pairs>, std::pair<TKey, TValue>>

    explicit SerializableDictionary(const Pairs& pairs) { AddAll(pairs); }

    /// With a key comparer: the hash and the equality of keys.
    SerializableDictionary(const Hash& hash, const KeyEqual& equal = KeyEqual()) : index(0, hash, equal) {}

    explicit SerializableDictionary(std::size_t capacity) { index.reserve(capacity); }

    template <std::ranges::input_range Pairs>

    requires std::convertible_to<std::ranges::range_reference_t<const Pairs>, std::pair<TKey, TValue>>
    SerializableDictionary(const Pairs& pairs, const Hash& hash, const KeyEqual& equal = KeyEqual())
        : index(0, hash, equal) {
        AddAll(pairs);
    }

    SerializableDictionary(std::size_t capacity, const Hash& hash, const KeyEqual& equal = KeyEqual())
        : index(capacity, hash, equal) {}

    SerializableDictionary(const SerializableDictionary& other)
        : SerializableDictionaryBase(other), entries(other.entries),
          index(other.index.bucket_count(), other.index.hash_function(), other.index.key_eq()),
          keys(other.keys), values(other.values) {
        Reindex();
    }

    SerializableDictionary& operator=(const SerializableDictionary& other) {
        if (this != &other) {
            SerializableDictionary copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    SerializableDictionary(SerializableDictionary&&) noexcept = default;
    SerializableDictionary& operator=(SerializableDictionary&&) noexcept = default;
    ~SerializableDictionary() override = default;

    int Count() const { return static_cast<int>(entries.size()); }

    /// Adds the pair; false, changing nothing, when the key is present.
    bool Add(const TKey& key, TValue value) {
        if (index.contains(key)) {
            return false;
        }
        entries.emplace_back(key, std::move(value));
        index.emplace(key, std::prev(entries.end()));
        return true;
    }

    bool Add(const std::pair<TKey, TValue>& pair) { return Add(pair.first, pair.second); }

    /// Adds or replaces.
    void Set(const TKey& key, TValue value) {
        if (TValue* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            Add(key, std::move(value));
        }
    }

    /// The value for `key`, added as a default value when absent.
    TValue& operator[](const TKey& key) {
        if (TValue* existing = Find(key)) {
            return *existing;
        }
        Add(key, TValue{});
        return entries.back().second;
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

    bool ContainsKey(const TKey& key) const { return index.contains(key); }

    bool ContainsValue(const TValue& value) const requires std::equality_comparable<TValue> {
        for (const value_type& entry : entries) {
            if (entry.second == value) {
                return true;
            }
        }
        return false;
    }

    /// The key is present with this value.
    bool Contains(const std::pair<TKey, TValue>& pair) const requires std::equality_comparable<TValue> {
        const TValue* value = Find(pair.first);
        return value != nullptr && *value == pair.second;
    }

    bool Remove(const TKey& key) {
        const auto found = index.find(key);
        if (found == index.end()) {
            return false;
        }
        entries.erase(found->second);
        index.erase(found);
        return true;
    }

    /// Removes the key only when it holds this value.
    bool Remove(const std::pair<TKey, TValue>& pair) requires std::equality_comparable<TValue> {
        return Contains(pair) && Remove(pair.first);
    }

    /// Null when absent; valid until the key is removed.
    TValue* Find(const TKey& key) {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }

    const TValue* Find(const TKey& key) const {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }

    /// Copies the value into `value`; false, leaving it alone, when the key is absent.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        if (found == nullptr) {
            return false;
        }
        value = *found;
        return true;
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> result;
        result.reserve(entries.size());
        for (const value_type& entry : entries) {
            result.push_back(entry.first);
        }
        return result;
    }

    std::vector<TValue> Values() const {
        std::vector<TValue> result;
        result.reserve(entries.size());
        for (const value_type& entry : entries) {
            result.push_back(entry.second);
        }
        return result;
    }

    /// Pairs in insertion order; values may be changed through them.
    iterator begin() { return entries.begin(); }

    iterator end() { return entries.end(); }

    const_iterator begin() const { return entries.begin(); }

    const_iterator end() const { return entries.end(); }

    /// The saved key array: present from a save until the next load.
    const std::optional<std::vector<TKey>>& GetKeys() const { return keys; }

    const std::optional<std::vector<TValue>>& GetValues() const { return values; }

    /// Fills the mirror arrays with the pairs in enumeration order.
    void OnBeforeSerialize() override {
        keys = Keys();
        values = Values();
    }

    /// Rebuilds the dictionary from the mirror arrays and drops them. Absent arrays change nothing; arrays of
    /// different lengths leave the dictionary as it was. A repeated key keeps its first entry, and an entry
    /// whose key is a reference to nothing is left out; both are logged.
    void OnAfterDeserialize() override {
        if (!keys || !values) {
            return;
        }
        if (keys->size() != values->size()) {
            detail::ReportMismatchedMirror(typeid(*this), keys->size(), values->size());
            return;
        }
        Clear();
        for (std::size_t position = 0; position < keys->size(); ++position) {
            const TKey& key = (*keys)[position];
            if (detail::IsNullReference(key)) {
                detail::ReportSkippedEntry(typeid(*this), static_cast<int>(position),
                                           "its key names no object");
            } else if (!Add(key, std::move((*values)[position]))) {
                detail::ReportSkippedEntry(typeid(*this), static_cast<int>(position),
                                           "its key repeats an earlier one");
            }
        }
        keys.reset();
        values.reset();
    }

protected:
    void SetKeys(std::optional<std::vector<TKey>> value) { keys = std::move(value); }

    void SetValues(std::optional<std::vector<TValue>> value) { values = std::move(value); }

private:
    template <typename D> friend engine::TypeBuilder<D> RegisterDictionary(std::string name);

    template <typename Pairs> void AddAll(const Pairs& pairs) {
        for (const auto& pair : pairs) {
            Add(pair.first, pair.second);
        }
    }

    void Reindex() {
        index.clear();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            index.emplace(entry->first, entry);
        }
    }

    std::list<value_type> entries;
    std::unordered_map<TKey, iterator, Hash, KeyEqual> index;
    std::optional<std::vector<TKey>> keys;
    std::optional<std::vector<TValue>> values;
};

/// Registers a named dictionary as a record with the fields `keys` and `values`; returns the builder for
/// more fields. A field that is missing from a file leaves its array absent, so the dictionary keeps its
/// contents.
template <typename D> engine::TypeBuilder<D> RegisterDictionary(std::string name) {
    using Key = typename D::key_type;
    using Value = typename D::mapped_type;
    engine::TypeBuilder<D> builder(std::move(name));
    builder.template Property<std::vector<Key>>(
        "keys", [](const D& dictionary) { return dictionary.keys.value_or(std::vector<Key>{}); },
        [](D& dictionary, std::vector<Key> value) { dictionary.keys = std::move(value); });
    builder.template Property<std::vector<Value>>(
        "values", [](const D& dictionary) { return dictionary.values.value_or(std::vector<Value>{}); },
        [](D& dictionary, std::vector<Value> value) { dictionary.values = std::move(value); });
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
