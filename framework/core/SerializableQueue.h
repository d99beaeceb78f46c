#pragma once

#include "engine/data/Reflection.h"
#include "framework/core/SerializableCollectionBase.h"

#include <algorithm>

#include <deque>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

template <typename Q> engine::TypeBuilder<Q> RegisterQueue(std::string name);

/// A first-in first-out queue that can be saved through its mirror list `values` (front to back).
/// Register named queues with RegisterQueue.
template <typename T> class SerializableQueue : public SerializableQueueBase {
public:
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;

    SerializableQueue() = default;

    /// Enqueued in order: the first item is the front.
    SerializableQueue(std::initializer_list<T> items) : queue(items) {}

    template <std::ranges::input_range Items>
    explicit SerializableQueue(const Items& items)
        : queue(std::ranges::begin(items), std::ranges::end(items)) {}

    int Count() const { return static_cast<int>(queue.size()); }

    void Enqueue(T item) { queue.push_back(std::move(item)); }

    /// The front item, removed; none when empty.
    std::optional<T> Dequeue() {
        if (queue.empty()) {
            return std::nullopt;
        }
        std::optional<T> front(std::move(queue.front()));
        queue.pop_front();
        return front;
    }

    /// The front item; null when empty.
    const T* Peek() const { return queue.empty() ? nullptr : &queue.front(); }

    bool Contains(const T& item) const { return std::find(queue.begin(), queue.end(), item) != queue.end(); }

    /// Front to back.
    std::vector<T> ToArray() const { return std::vector<T>(queue.begin(), queue.end()); }

    void Clear() { queue.clear(); }

    /// Front to back.
    const_iterator begin() const { return queue.begin(); }

    const_iterator end() const { return queue.end(); }

    /// The saved list: present from a save until the next load.
    const std::optional<std::vector<T>>& GetValues() const { return values; }

    void OnBeforeSerialize() override { values = ToArray(); }

    /// A present list becomes the queue, its first item at the front, and is dropped.
    void OnAfterDeserialize() override {
        if (!values) {
            return;
        }
        queue.assign(std::make_move_iterator(values->begin()), std::make_move_iterator(values->end()));
        values.reset();
    }

private:
    template <typename Q> friend engine::TypeBuilder<Q> RegisterQueue(std::string name);

    std::deque<T> queue;
    std::optional<std::vector<T>> values;
};

/// Registers a named queue as a record with the field `values`; returns the builder for more fields.
template <typename Q> engine::TypeBuilder<Q> RegisterQueue(std::string name) {
    using Item = typename Q::value_type;
    engine::TypeBuilder<Q> builder(std::move(name));
    builder.template Property<std::vector<Item>>(
        "values", [](const Q& queue) { return queue.values.value_or(std::vector<Item>{}); },
        [](Q& queue, std::vector<Item> value) { queue.values = std::move(value); });
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
