#pragma once

#include "engine/data/Reflection.h"

#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::Serialization::Collections {

/// Base of the records that wrap an array, so that an array can be the value of a saved dictionary.
class StorageBase {
public:
    virtual ~StorageBase() = 0;
};

inline StorageBase::~StorageBase() = default;

template <typename S> engine::TypeBuilder<S> RegisterStorage(std::string name);

/// An array of T as one record: `class AudioClipStorage final : public Storage<engine::Ref<AudioClip>> {};`,
/// registered with RegisterStorage.
template <typename T> class Storage : public StorageBase {
public:
    using value_type = T;

    Storage() = default;

    explicit Storage(std::vector<T> items) : data(std::move(items)) {}

    const std::vector<T>& GetData() const { return data; }

    void SetData(std::vector<T> value) { data = std::move(value); }

private:
    template <typename S> friend engine::TypeBuilder<S> RegisterStorage(std::string name);

    std::vector<T> data;
};

/// Registers a named storage as a record with the field `data`; returns the builder for more fields.
template <typename S> engine::TypeBuilder<S> RegisterStorage(std::string name) {
    using Item = typename S::value_type;
    engine::TypeBuilder<S> builder(std::move(name));
    builder.Field("data", &Storage<Item>::data);
    return builder;
}

} // namespace VeltraFPSRuntime::Serialization::Collections
