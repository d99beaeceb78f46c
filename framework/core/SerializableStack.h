#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/SerializableCollectionBase.h"

#include <algorithm>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

template <typename S> engine::TypeBuilder<S> RegisterStack(std::string name);

/// A last-in first-out stack that can be saved through its mirror list `values` (top to bottom). A saved
/// and loaded stack keeps its order: the saved top is the top again. Register named stacks with
/// RegisterStack.
template <typename T> class SerializableStack : public SerializableStackBase {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_reverse_iterator;

    SerializableStack() = default;

    /// Pushed in order: the last item is the top.
    SerializableStack(std::initializer_list<T> items) : stack(items) {}

    /// Pushed in order: the last item is the top.
    template <std::ranges::input_range Items>
    explicit SerializableStack(const Items& items)
        : stack(std::ranges::begin(items), std::ranges::end(items)) {}

    /// Room for `capacity` items without reallocating.
    explicit SerializableStack(std::size_t capacity) { stack.reserve(capacity); }

    int Count() const { return static_cast<int>(stack.size()); }

    void Push(T item) { stack.push_back(std::move(item)); }

    /// The top item, removed; none when empty.
    std::optional<T> Pop() {
        if (stack.empty()) {
            return std::nullopt;
        }
        std::optional<T> top(std::move(stack.back()));
        stack.pop_back();
        return top;
    }

    /// The top item; null when empty.
    const T* Peek() const { return stack.empty() ? nullptr : &stack.back(); }

    bool Contains(const T& item) const { return std::find(stack.begin(), stack.end(), item) != stack.end(); }

    /// Top to bottom.
    std::vector<T> ToArray() const { return std::vector<T>(stack.rbegin(), stack.rend()); }

    void Clear() { stack.clear(); }

    /// Top to bottom.
    const_iterator begin() const { return stack.rbegin(); }

    const_iterator end() const { return stack.rend(); }

    /// The saved list, top first: present from a save until the next load.
    const std::optional<std::vector<T>>& GetValues() const { return values; }

    void OnBeforeSerialize() override { values = ToArray(); }

    /// A present list (top first) becomes the stack and is dropped.
    void OnAfterDeserialize() override {
        if (!values) {
            return;
        }
        stack.assign(std::make_move_iterator(values->rbegin()), std::make_move_iterator(values->rend()));
        values.reset();
    }

private:
    template <typename S> friend engine::TypeBuilder<S> RegisterStack(std::string name);

    std::vector<T> stack;
    std::optional<std::vector<T>> values;
};

/// Registers a named stack as a record with the field `values`; returns the builder for more fields.
template <typename S> engine::TypeBuilder<S> RegisterStack(std::string name) {
    using Item = typename S::value_type;
    engine::TypeBuilder<S> builder(std::move(name));
    builder.template Property<std::vector<Item>>(
        "values", [](const S& stack) { return stack.values.value_or(std::vector<Item>{}); },
        [](S& stack, std::vector<Item> value) { stack.values = std::move(value); });
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
