/*
 * Exercises a container by direct calls: a last-in, first-out stack of idle copies of one
 * template, with a capacity that limits how many it keeps. Pop activates the top copy or, if the
 * allocator allows it, makes one when the stack is empty; Push makes a copy idle and keeps it if
 * there is room. Reallocate changes allocator and capacity together and fills or trims the stack
 * to match. The tests run a Step after a destruction before they look at references or count live
 * objects.
 */
#include "framework/core/pool/PoolContainer.h"

#include "engine/core/Object.h"
#include "tests/framework/pool/PoolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using Allocator = PoolContainerBase::Allocator;

class PoolContainerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        original = MakeTemplate("Shell");
    }

    /// Pops `count` copies, none of them null.
    std::vector<engine::SceneObject*> PopMany(PoolContainer& container, int count) {
        std::vector<engine::SceneObject*> popped;
        for (int index = 0; index < count; ++index) {
            engine::SceneObject* copy = container.Pop();
            // A function that returns a value cannot use ASSERT_NE, so a null copy is reported
            // here and still goes into the list.
            EXPECT_NE(copy, nullptr) << "pop " << index;
            popped.push_back(copy);
        }
        return popped;
    }

    PoolObject* original = nullptr;
};

TEST_F(PoolContainerTest, EachAllocatorOnAnEmptyStackAndWhatReturningThreeCopiesKeeps) {
    struct Case {
        const char* name;
        Allocator allocator;
        int capacity;
        // How many of three pops give a copy when the stack starts empty.
        int popsThatMakeCopies;
        // The expected GetSize, which is the capacity and not the number of idle copies.
        int capacityAfterPops;
        // The expected GetLength, the idle copies on the stack once all popped ones are back.
        int keptAfterReturningAll;
    };

    // Free goes from capacity 1 to 4 in three pops, so all three copies fit on their return.
    // Dynamic stays at 1, so it keeps one and destroys two. Fixed has nothing to hand out from an
    // empty stack, so nothing comes back.
    const Case cases[] = {
        {"Free grows by one per copy it makes", Allocator::Free, 1, 3, 4, 3},
        {"Dynamic makes copies but keeps its capacity", Allocator::Dynamic, 1, 3, 1, 1},
        {"Fixed makes nothing", Allocator::Fixed, 1, 0, 1, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PoolContainer container(original, test.allocator, test.capacity);
        // Counted anew for each case, so the check below measures a difference and does not depend
        // on what earlier cases left alive.
        const int before = LivePooledObjects();
        std::vector<engine::SceneObject*> popped;
        for (int index = 0; index < 3; ++index) {
            if (engine::SceneObject* copy = container.Pop()) {
                EXPECT_NE(copy, &original->GetSceneObject());
                EXPECT_TRUE(copy->ActiveInHierarchy());
                EXPECT_EQ(copy->GetComponent<PoolObject>()->GetPoolObjectID(), original->GetPoolObjectID());
                popped.push_back(copy);
            }
        }
        EXPECT_EQ(static_cast<int>(popped.size()), test.popsThatMakeCopies);
        EXPECT_EQ(LivePooledObjects() - before, test.popsThatMakeCopies);
        EXPECT_EQ(container.GetSize(), test.capacityAfterPops);

        // Taken before the pushes, because a Ref turns false when its object is destroyed, while
        // the plain pointers in `popped` would dangle.
        std::vector<engine::Ref<engine::SceneObject>> returned(popped.begin(), popped.end());
        for (engine::SceneObject* copy : popped) {
            container.Push(copy);
        }
        Step();
        EXPECT_EQ(container.GetLength(), test.keptAfterReturningAll);
        for (std::size_t index = 0; index < returned.size(); ++index) {
            // The first returned copies fill the stack; the rest find it full and are destroyed.
            const bool kept = static_cast<int>(index) < test.keptAfterReturningAll;
            EXPECT_EQ(static_cast<bool>(returned[index]), kept) << "copy " << index;
            if (kept && returned[index]) {
                EXPECT_FALSE(returned[index]->ActiveSelf());
            }
        }
    }
}

TEST_F(PoolContainerTest, PopHandsOutTheLastReturnedCopyAndReusesItWithoutMakingMore) {
    PoolContainer container(original, Allocator::Dynamic, 2);
    std::vector<engine::SceneObject*> popped = PopMany(container, 2);
    container.Push(popped[0]);
    // Pushed last, so this copy lies on top and is the next to be handed out.
    container.Push(popped[1]);
    const int made = LivePooledObjects();

    engine::SceneObject* top = nullptr;
    ASSERT_TRUE(container.TryPeek(top));
    EXPECT_EQ(top, popped[1]);
    std::vector<engine::SceneObject*> order;
    // Iteration runs from the top down, in the order in which Pop would hand the copies out.
    for (const engine::Ref<engine::SceneObject>& copy : container) {
        order.push_back(copy.Get());
    }
    EXPECT_EQ(order, (std::vector<engine::SceneObject*>{popped[1], popped[0]}));

    // Each cycle has to move the same object out and in; a copy made on the way would raise the
    // live count above `made`.
    for (int cycle = 0; cycle < 50; ++cycle) {
        engine::SceneObject* copy = container.Pop();
        ASSERT_EQ(copy, popped[1]) << "cycle " << cycle;
        EXPECT_TRUE(copy->ActiveSelf());
        container.Push(copy);
        EXPECT_FALSE(copy->ActiveSelf());
    }
    Step();
    EXPECT_EQ(LivePooledObjects(), made);
    EXPECT_EQ(container.GetLength(), 2);
}

TEST_F(PoolContainerTest, ACopyReturnedTwiceIsKeptOnce) {
    PoolContainer container(original, Allocator::Free, 1);
    engine::SceneObject* first = container.Pop();
    engine::SceneObject* second = container.Pop();
    container.Push(first);
    container.Push(first);
    EXPECT_EQ(container.GetLength(), 1);
    container.Push(second);
    EXPECT_EQ(container.GetLength(), 2);
    // Had the stack taken `first` twice, two callers could receive the same object. Which of the
    // two pops runs first does not matter to the comparison.
    EXPECT_NE(container.Pop(), container.Pop());
}

TEST_F(PoolContainerTest, ACopyDestroyedWhileIdleIsReplacedByAFreshActiveOne) {
    PoolContainer container(original, Allocator::Fixed, 1);
    // The constructor leaves the stack empty and Fixed makes nothing on a pop, so this call with
    // the same values is what puts one idle copy in.
    container.Reallocate(Allocator::Fixed, 1);
    engine::SceneObject* idle = nullptr;
    ASSERT_TRUE(container.TryPeek(idle));
    engine::Destroy(idle);
    Step();

    // A Fixed container gives null when its stack is empty, but here the entry is still on it with
    // its object gone, so Pop makes a replacement and uses up the entry.
    engine::SceneObject* copy = container.Pop();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetComponent<PoolObject>()->GetPoolObjectID(), original->GetPoolObjectID());
    EXPECT_EQ(container.GetLength(), 0);
}

TEST_F(PoolContainerTest, ReallocateDestroysTheSurplusFromTheTopAndFillsWithIdleCopies) {
    PoolContainer container(original, Allocator::Free, 1);
    container.Reallocate(Allocator::Dynamic, 4);
    EXPECT_EQ(container.GetAllocator(), Allocator::Dynamic);
    EXPECT_EQ(container.GetSize(), 4);
    ASSERT_EQ(container.GetLength(), 4);
    // Index 0 is the top and index 3 the bottom. The Refs are copied out so that they can still be
    // asked about their objects after the trim.
    std::vector<engine::Ref<engine::SceneObject>> topFirst(container.begin(), container.end());
    for (const engine::Ref<engine::SceneObject>& idle : topFirst) {
        EXPECT_FALSE(idle->ActiveSelf());
    }

    // Going from 4 to 1 removes three copies, indices 0 to 2.
    container.Reallocate(Allocator::Fixed, 1);
    Step();
    EXPECT_EQ(container.GetSize(), 1);
    ASSERT_EQ(container.GetLength(), 1);
    EXPECT_FALSE(topFirst[0]);
    EXPECT_FALSE(topFirst[1]);
    EXPECT_FALSE(topFirst[2]);
    EXPECT_TRUE(topFirst[3]) << "the bottom copy stays";

    engine::Log::ClearCapture();
    // A negative capacity counts as 0, so the last idle copy goes too, and the call logs a
    // message.
    container.Reallocate(Allocator::Fixed, -2);
    Step();
    EXPECT_EQ(container.GetSize(), 0);
    EXPECT_EQ(container.GetLength(), 0);
    EXPECT_FALSE(engine::Log::Captured().empty());
}

TEST_F(PoolContainerTest, WithItsTemplateGoneItMakesNothingAndSaysSo) {
    PoolContainer container(original, Allocator::Dynamic, 1);
    engine::Destroy(&original->GetSceneObject());
    Step();
    engine::Log::ClearCapture();
    // Dynamic would make a copy on an empty stack, but without a template it has nothing to copy
    // and returns null with a warning.
    EXPECT_EQ(container.Pop(), nullptr);
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().level, engine::LogLevel::Warning);
}

TEST_F(PoolContainerTest, ANullObjectIsIgnored) {
    // Given just the template, so the checks below also fix the defaults: Dynamic with a capacity
    // of 1.
    PoolContainer container(original);
    container.Push(nullptr);
    EXPECT_EQ(container.GetLength(), 0);
    EXPECT_EQ(container.GetAllocator(), Allocator::Dynamic);
    EXPECT_EQ(container.GetSize(), 1);
    // Starts out non-null, so the null at the end shows that a failed TryPeek clears its output.
    engine::SceneObject* top = &original->GetSceneObject();
    EXPECT_FALSE(container.TryPeek(top));
    EXPECT_EQ(top, nullptr);
}

} // namespace
} // namespace VeltraFPSRuntime::test
