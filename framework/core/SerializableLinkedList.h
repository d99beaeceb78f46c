#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/SerializableCollectionBase.h"

#include <algorithm>

#include <initializer_list>
#include <list>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

template <typename L> engine::TypeBuilder<L> RegisterLinkedList(std::string name);

/// A doubly linked list that can be saved through its mirror list `values` (first to last). Iterators
/// play the part of nodes and stay valid until their element is removed. Register named lists with
/// RegisterLinkedList.
template <typename T> class SerializableLinkedList : public SerializableLinkedListBase {
public:
    using value_type = T;
    using iterator = typename std::list<T>::iterator;
    using const_iterator = typename std::list<T>::const_iterator;

    SerializableLinkedList() = default;

    SerializableLinkedList(std::initializer_list<T> items) : linkedList(items) {}

    template <std::ranges::input_range Items>
    explicit SerializableLinkedList(const Items& items)
        : linkedList(std::ranges::begin(items), std::ranges::end(items)) {}

    int Count() const { return static_cast<int>(linkedList.size()); }

    iterator AddFirst(T value) { return linkedList.insert(linkedList.begin(), std::move(value)); }

    iterator AddLast(T value) { return linkedList.insert(linkedList.end(), std::move(value)); }

    iterator AddBefore(const_iterator node, T value) { return linkedList.insert(node, std::move(value)); }

    iterator AddAfter(const_iterator node, T value) {
        return linkedList.insert(std::next(node), std::move(value));
    }

    /// The first node holding `value`, or end().
    iterator Find(const T& value) { return std::find(linkedList.begin(), linkedList.end(), value); }

    /// The last node holding `value`, or end().
    iterator FindLast(const T& value) {
        const auto found = std::find(linkedList.rbegin(), linkedList.rend(), value);
        return found == linkedList.rend() ? linkedList.end() : std::prev(found.base());
    }

    bool Contains(const T& value) const {
        return std::find(linkedList.begin(), linkedList.end(), value) != linkedList.end();
    }

    /// Removes the first node holding `value`.
    bool Remove(const T& value) {
        const auto found = Find(value);
        if (found == linkedList.end()) {
            return false;
        }
        linkedList.erase(found);
        return true;
    }

    /// Removes `node`; returns the node after it.
    iterator Remove(const_iterator node) { return linkedList.erase(node); }

    /// False on an empty list.
    bool RemoveFirst() {
        if (linkedList.empty()) {
            return false;
        }
        linkedList.pop_front();
        return true;
    }

    bool RemoveLast() {
        if (linkedList.empty()) {
            return false;
        }
        linkedList.pop_back();
        return true;
    }

    /// Null on an empty list.
    const T* First() const { return linkedList.empty() ? nullptr : &linkedList.front(); }

    const T* Last() const { return linkedList.empty() ? nullptr : &linkedList.back(); }

    void Clear() { linkedList.clear(); }

    iterator begin() { return linkedList.begin(); }

    iterator end() { return linkedList.end(); }

    const_iterator begin() const { return linkedList.begin(); }

    const_iterator end() const { return linkedList.end(); }

    /// The saved list: present from a save until the next load.
    const std::optional<std::vector<T>>& GetValues() const { return values; }

    void OnBeforeSerialize() override { values = std::vector<T>(linkedList.begin(), linkedList.end()); }

    /// A present list becomes the linked list, first to last, and is dropped.
    void OnAfterDeserialize() override {
        if (!values) {
            return;
        }
        linkedList.assign(std::make_move_iterator(values->begin()), std::make_move_iterator(values->end()));
        values.reset();
    }

private:
    template <typename L> friend engine::TypeBuilder<L> RegisterLinkedList(std::string name);

    std::list<T> linkedList;
    std::optional<std::vector<T>> values;
};

/// Registers a named linked list as a record with the field `values`; returns the builder for more fields.
template <typename L> engine::TypeBuilder<L> RegisterLinkedList(std::string name) {
    using Item = typename L::value_type;
    engine::TypeBuilder<L> builder(std::move(name));
    builder.template Property<std::vector<Item>>(
        "values", [](const L& list) { return list.values.value_or(std::vector<Item>{}); },
        [](L& list, std::vector<Item> value) { list.values = std::move(value); });
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
