#pragma once

#include "engine/data/Reflection.h"

#include <type_traits>

/// Collections the reflection reader cannot fill directly keep a flat mirror of their contents: it is
/// filled before their fields are written (OnBeforeSerialize) and the collection is rebuilt from it after
/// they are read (OnAfterDeserialize).
namespace VeltraFPSRuntime::Serialization::Collections {

class SerializableDictionaryBase : public engine::SerializationCallbacks {};

class SerializableHashSetBase : public engine::SerializationCallbacks {};

class SerializableLinkedListBase : public engine::SerializationCallbacks {};

class SerializableQueueBase : public engine::SerializationCallbacks {};

class SerializableStackBase : public engine::SerializationCallbacks {};

namespace detail {

template <typename T> struct IsRef : std::false_type {};

template <typename T> struct IsRef<engine::Ref<T>> : std::true_type {};

/// The default hash of a collection element; references hash by their object id.
template <typename T> struct ElementHash {
    std::size_t operator()(const T& value) const {
        if constexpr (IsRef<T>::value) {
            return std::hash<engine::ObjectId>{}(value.Id());
        } else {
            return std::hash<T>{}(value);
        }
    }
};

/// Whether a loaded element is a reference that names nothing (a missing object).
template <typename T> bool IsNullReference(const T& value) {
    if constexpr (IsRef<T>::value) {
        return value.Id().IsNull();
    } else {
        (void)value;
        return false;
    }
}

} // namespace detail
} // namespace VeltraFPSRuntime::Serialization::Collections
