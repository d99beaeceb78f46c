#include "engine/core/detail/RoutineMemory.h"

#include <array>
#include <new>

namespace engine::detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargestKept = 4096;
constexpr std::size_t kClasses = kLargestKept / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t kept = 0;
};

// Constant-initialised and trivially destructible: routine frames freed while statics are torn down
// still find their list.
constinit FreeLists lists;

/// The size class of `size` (0 for 1-64 bytes), or kClasses when it is not kept.
std::size_t ClassOf(std::size_t size) {
    if (size == 0 || size > kLargestKept) {
        return kClasses;
    }
    return (size - 1) / kGranule;
}

} // namespace

void* RoutineMemory::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == kClasses) {
        return ::operator new(size == 0 ? 1 : size);
    }
    if (FreeBlock* block = lists.heads[sizeClass]) {
        lists.heads[sizeClass] = block->next;
        --lists.kept;
        return block;
    }
    return ::operator new((sizeClass + 1) * kGranule);
}

void RoutineMemory::Deallocate(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return;
    }
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass == kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = freed;
    ++lists.kept;
}

std::size_t RoutineMemory::KeptBlocks() {
    return lists.kept;
}

} // namespace engine::detail
