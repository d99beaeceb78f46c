#include "engine/core/detail/RoutineMemory.h"

#include "engine/core/Routine.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace veltra::test {
namespace {

using engine::detail::RoutineMemory;

struct BlockCase {
    const char* name;
    std::size_t first;
    std::size_t second;
    /// Whether the second request is served by the block the first freed.
    bool sameBlock;
};

TEST(RoutineMemoryTest, FreedBlocksComeBackForRequestsOfTheirSizeClassOnly) {
    const BlockCase cases[] = {
        {"the same size", 200, 200, true},
        {"a size of the same 64-byte class", 130, 190, true},
        {"the next class up", 128, 129, false},
    };
    for (const BlockCase& row : cases) {
        SCOPED_TRACE(row.name);
        void* block = RoutineMemory::Allocate(row.first);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // The whole requested size is usable.
        std::memset(block, 0xAB, row.first);
        const std::size_t keptBefore = RoutineMemory::KeptBlocks();
        RoutineMemory::Deallocate(block, row.first);
        EXPECT_EQ(RoutineMemory::KeptBlocks(), keptBefore + 1);
        void* again = RoutineMemory::Allocate(row.second);
        EXPECT_EQ(again == block, row.sameBlock);
        RoutineMemory::Deallocate(again, row.second);
    }
    // Beyond 4 KiB blocks go straight back to the heap.
    void* large = RoutineMemory::Allocate(8192);
    std::memset(large, 0xCD, 8192);
    const std::size_t keptBefore = RoutineMemory::KeptBlocks();
    RoutineMemory::Deallocate(large, 8192);
    EXPECT_EQ(RoutineMemory::KeptBlocks(), keptBefore);
}

engine::Routine Counting(int* steps, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

engine::Routine Nesting(int* steps) {
    co_await Counting(steps, 2);
    co_await Counting(steps, 1);
}

class RoutineRecyclingTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        host = AddProbe(*CreateObject("Host"));
        host->recordHooks = false;
    }

    /// Runs a nested routine to its end; returns how many recycled blocks it left behind.
    std::size_t RunOnce() {
        const std::size_t before = RoutineMemory::KeptBlocks();
        (void)host->StartRoutine(Nesting(&steps));
        Step(6);
        return RoutineMemory::KeptBlocks() - before;
    }

    Probe* host = nullptr;
    int steps = 0;
};

TEST_F(RoutineRecyclingTest, AFinishedRoutineGivesBackItsFramesAndRecordsAndTheNextStartTakesThemAgain) {
    (void)RunOnce();
    const std::size_t keptAfterFirst = RoutineMemory::KeptBlocks();
    EXPECT_EQ(RunOnce(), 0u) << "the second run took exactly the blocks the first gave back";
    EXPECT_EQ(RoutineMemory::KeptBlocks(), keptAfterFirst);
    EXPECT_EQ(steps, 6);

    // While it runs, the parent's and the first child's frames and records are in use.
    const std::size_t idle = RoutineMemory::KeptBlocks();
    (void)host->StartRoutine(Nesting(&steps));
    EXPECT_LE(RoutineMemory::KeptBlocks() + 4, idle);
    Step(6);
    EXPECT_EQ(RoutineMemory::KeptBlocks(), idle);
}

} // namespace
} // namespace veltra::test
