#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

/// A non-owning reference that reads null once its object is freed (deferred destroy or scene unload).
/// Resolves through the object table on every use; a pointer obtained from it is valid for the current call
/// only.
template <typename T> class Ref {
public:
    Ref() = default;

    Ref(std::nullptr_t) {}

    Ref(T* object) : id(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}

    template <typename U>

    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id(other.Id()) {}

    static Ref FromId(ObjectId objectId) {
        Ref ref;
        ref.id = objectId;
        return ref;
    }

    T* Get() const { return static_cast<T*>(ResolveObject(id)); }

    T* operator->() const { return Get(); }

    T& operator*() const { return *Get(); }

    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return id; }

    void Reset() { id = ObjectId{}; }

    template <typename U> friend bool operator==(const Ref& a, const Ref<U>& b) { return a.Id() == b.Id(); }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

    friend bool operator==(const Ref& a, const T* b) {
        return a.id == (b ? static_cast<const Object*>(b)->GetInstanceId() : ObjectId{});
    }

private:
    ObjectId id;
};

} // namespace engine
