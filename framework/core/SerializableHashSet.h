#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/SerializableCollectionBase.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

template <typename S> engine::TypeBuilder<S> RegisterHashSet(std::string name);

/// A hash set that can be saved through its mirror list `keys` (filled before a save in the set's order,
/// turned back into the set after a load and dropped). Register named sets with RegisterHashSet.
template <typename T, typename Hash = detail::ElementHash<T>, typename KeyEqual = std::equal_to<T>>
class SerializableHashSet : public SerializableHashSetBase {
public:
    using value_type = T;
    using Set = std::unordered_set<T, Hash, KeyEqual>;
    using const_iterator = typename Set::const_iterator;

    SerializableHashSet() = default;

    SerializableHashSet(std::initializer_list<T> items) : hashSet(items) {}

    template <std::ranges::input_range Items> explicit SerializableHashSet(const Items& items) {
        UnionWith(items);
    }

    /// With an element comparer: the hash and the equality of elements.
    SerializableHashSet(const Hash& hash, const KeyEqual& equal = KeyEqual()) : hashSet(0, hash, equal) {}

    template <std::ranges::input_range Items>
    SerializableHashSet(const Items& items, const Hash& hash, const KeyEqual& equal = KeyEqual())
        : hashSet(0, hash, equal) {
        UnionWith(items);
    }

    int Count() const { return static_cast<int>(hashSet.size()); }

    /// False when it was already there.
    bool Add(const T& item) { return hashSet.insert(item).second; }

    bool Remove(const T& item) { return hashSet.erase(item) > 0; }

    /// Removes every element `match` answers true for; returns how many.
    template <typename Predicate> int RemoveWhere(Predicate match) {
        return static_cast<int>(std::erase_if(hashSet, match));
    }

    void Clear() { hashSet.clear(); }

    bool Contains(const T& item) const { return hashSet.contains(item); }

    template <std::ranges::input_range Items> void UnionWith(const Items& items) {
        for (const auto& item : items) {
            hashSet.insert(item);
        }
    }

    /// Keeps only the elements also in `items`.
    template <std::ranges::input_range Items> void IntersectWith(const Items& items) {
        const Set other = Collect(items);
        std::erase_if(hashSet, [&](const T& item) { return !other.contains(item); });
    }

    /// Removes the elements in `items`.
    template <std::ranges::input_range Items> void ExceptWith(const Items& items) {
        for (const auto& item : items) {
            hashSet.erase(item);
        }
    }

    /// Keeps the elements in exactly one of this set and `items`.
    template <std::ranges::input_range Items> void SymmetricExceptWith(const Items& items) {
        for (const T& item : Collect(items)) {
            if (!hashSet.erase(item)) {
                hashSet.insert(item);
            }
        }
    }

    template <std::ranges::input_range Items> bool IsSubsetOf(const Items& items) const {
        const Set other = Collect(items);
        return Within(other);
    }

    template <std::ranges::input_range Items> bool IsProperSubsetOf(const Items& items) const {
        const Set other = Collect(items);
        return hashSet.size() < other.size() && Within(other);
    }

    template <std::ranges::input_range Items> bool IsSupersetOf(const Items& items) const {
        for (const auto& item : items) {
            if (!hashSet.contains(item)) {
                return false;
            }
        }
        return true;
    }

    template <std::ranges::input_range Items> bool IsProperSupersetOf(const Items& items) const {
        const Set other = Collect(items);
        return other.size() < hashSet.size() && IsSupersetOf(other);
    }

    /// At least one element in common.
    template <std::ranges::input_range Items> bool Overlaps(const Items& items) const {
        for (const auto& item : items) {
            if (hashSet.contains(item)) {
                return true;
            }
        }
        return false;
    }

    /// The same elements, whatever the order or repetitions of `items`.
    template <std::ranges::input_range Items> bool SetEquals(const Items& items) const {
        const Set other = Collect(items);
        return other.size() == hashSet.size() && Within(other);
    }

    const_iterator begin() const { return hashSet.begin(); }

    const_iterator end() const { return hashSet.end(); }

    /// The saved list: present from a save until the next load.
    const std::optional<std::vector<T>>& GetKeys() const { return keys; }

    void OnBeforeSerialize() override { keys = std::vector<T>(hashSet.begin(), hashSet.end()); }

    /// A present list becomes the set (keeping the set's comparer) and is dropped.
    void OnAfterDeserialize() override {
        if (!keys) {
            return;
        }
        hashSet = Set(keys->begin(), keys->end(), 0, hashSet.hash_function(), hashSet.key_eq());
        keys.reset();
    }

private:
    template <typename S> friend engine::TypeBuilder<S> RegisterHashSet(std::string name);

    template <typename Items> Set Collect(const Items& items) const {
        Set collected(0, hashSet.hash_function(), hashSet.key_eq());
        for (const auto& item : items) {
            collected.insert(item);
        }
        return collected;
    }

    bool Within(const Set& other) const {
        for (const T& item : hashSet) {
            if (!other.contains(item)) {
                return false;
            }
        }
        return true;
    }

    Set hashSet;
    std::optional<std::vector<T>> keys;
};

/// Registers a named set as a record with the field `keys`; returns the builder for more fields.
template <typename S> engine::TypeBuilder<S> RegisterHashSet(std::string name) {
    using Item = typename S::value_type;
    engine::TypeBuilder<S> builder(std::move(name));
    builder.template Property<std::vector<Item>>(
        "keys", [](const S& set) { return set.keys.value_or(std::vector<Item>{}); },
        [](S& set, std::vector<Item> value) { set.keys = std::move(value); });
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
