#pragma once

#include <cstddef>

namespace engine::detail {

/// Recycles the memory of routine frames and routine records. Freed blocks are kept in free lists by
/// size class (multiples of 64 bytes up to 4 KiB) and handed out again, so routines started after a
/// warm-up allocate nothing from the heap; larger blocks go to the heap directly. Main thread only,
/// like the scheduler; kept blocks are reused, never returned.
class RoutineMemory {
public:
    /// A block of at least `size` bytes, aligned for any type.
    static void* Allocate(std::size_t size);

    /// Gives back a block from Allocate with the same `size`.
    static void Deallocate(void* block, std::size_t size) noexcept;

    /// Blocks waiting for reuse, over all size classes.
    static std::size_t KeptBlocks();
};

/// A standard allocator over RoutineMemory (for std::allocate_shared of routine records).
template <typename T> struct RoutineAllocator {
    using value_type = T;

    RoutineAllocator() = default;

    template <typename U> RoutineAllocator(const RoutineAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return static_cast<T*>(RoutineMemory::Allocate(count * sizeof(T))); }

    void deallocate(T* block, std::size_t count) noexcept {
        RoutineMemory::Deallocate(block, count * sizeof(T));
    }

    template <typename U> friend bool operator==(const RoutineAllocator&, const RoutineAllocator<U>&) {
        return true;
    }
};

} // namespace engine::detail
