/*
 * Checks that the queue, stack, linked list and hash set survive a trip through JSON, and that
 * their live operations keep their order and set rules. Saved data passes through an optional
 * mirror, read by GetValues or, for the set, GetKeys; a load fills the collection from it and then
 * leaves it without a value. The fixture registers the test types because WriteJson and ReadJson
 * reach a record's fields through the type registry. The plain tests at the end work in memory
 * only.
 */
#include "engine/core/SceneObject.h"
#include "framework/core/SerializableHashSet.h"
#include "framework/core/SerializableLinkedList.h"
#include "framework/core/SerializableQueue.h"
#include "framework/core/SerializableStack.h"
#include "framework/core/StackSceneObject.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using namespace Serialization::Collections;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A concrete, named type is needed so that the template can be registered. Constructors are not
// inherited by default, so the using line is what allows initializer lists in the tests; the three
// classes below follow the same pattern.
class TestQueue final : public SerializableQueue<std::string> {
public:
    using SerializableQueue::SerializableQueue;
};

class TestStack final : public SerializableStack<std::string> {
public:
    using SerializableStack::SerializableStack;
};

class TestSet final : public SerializableHashSet<int> {
public:
    using SerializableHashSet::SerializableHashSet;
};

class TestList final : public SerializableLinkedList<std::string> {
public:
    using SerializableLinkedList::SerializableLinkedList;
};

// Copies the elements in the collection's own iteration order, which lets the matchers compare
// that order too.
template <typename Collection>
std::vector<typename Collection::value_type> Items(const Collection& collection) {
    return {collection.begin(), collection.end()};
}

class SerializableCollectionsTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterQueue<TestQueue>("TestQueue");
        RegisterStack<TestStack>("TestStack");
        RegisterHashSet<TestSet>("TestSet");
        RegisterLinkedList<TestList>("TestList");
    }
};

TEST_F(SerializableCollectionsTest, AQueueSavedAndLoadedDequeuesInTheSameOrder) {
    TestQueue saved{"A", "B"};
    saved.Enqueue("C");
    TestQueue loaded;
    // This entry must be gone after the load: reading replaces the contents and does not append to
    // them.
    loaded.Enqueue("stale");
    RoundTrip(saved, loaded);
    EXPECT_FALSE(loaded.GetValues().has_value());
    EXPECT_EQ(loaded.Dequeue(), "A");
    EXPECT_EQ(loaded.Dequeue(), "B");
    EXPECT_EQ(loaded.Dequeue(), "C");
    // An empty queue answers Dequeue with nullopt and Peek with a null pointer, so callers can
    // test for the end without asking for the count first.
    EXPECT_EQ(loaded.Dequeue(), std::nullopt);
    EXPECT_EQ(loaded.Peek(), nullptr);
}

TEST_F(SerializableCollectionsTest, AStackSavedAndLoadedKeepsItsTop) {
    // The list is pushed from left to right, so "bottom" is lowest and "middle" is on top until
    // the next Push.
    TestStack saved{"bottom", "middle"};
    saved.Push("top");
    const std::string json = WriteJson(saved);
    const engine::Result<engine::Value> document = engine::ParseJson(json, "saved");
    ASSERT_TRUE(document.Ok());
    ASSERT_NE(document.Value().Find("values"), nullptr);
    EXPECT_EQ(*document.Value().Find("values"),
              engine::Value(engine::Value::Array{"top", "middle", "bottom"}))
        << "saved top first";

    TestStack loaded;
    EXPECT_THAT(ReadJson(loaded, json), IsEmpty());
    EXPECT_FALSE(loaded.GetValues().has_value());
    // The file lists the top first, so a load has to rebuild the stack from the end of the array.
    // Pushing in file order would leave "bottom" on top and reverse the pops below.
    ASSERT_NE(loaded.Peek(), nullptr);
    EXPECT_EQ(*loaded.Peek(), "top");
    EXPECT_EQ(loaded.Pop(), "top");
    EXPECT_EQ(loaded.Pop(), "middle");
    EXPECT_EQ(loaded.Pop(), "bottom");
    EXPECT_EQ(loaded.Pop(), std::nullopt);
}

TEST_F(SerializableCollectionsTest, ASetAndALinkedListRoundTrip) {
    const TestSet savedSet{3, 1, 2};
    TestSet loadedSet{9};
    RoundTrip(savedSet, loadedSet);
    // A hash set promises no iteration order, so only membership is compared; the 9 put in before
    // the load must be gone.
    EXPECT_THAT(Items(loadedSet), UnorderedElementsAre(1, 2, 3));
    EXPECT_FALSE(loadedSet.GetKeys().has_value());

    TestList savedList{"b"};
    savedList.AddFirst("a");
    savedList.AddLast("c");
    TestList loadedList;
    RoundTrip(savedList, loadedList);
    EXPECT_THAT(Items(loadedList), ElementsAre("a", "b", "c"));
    EXPECT_FALSE(loadedList.GetValues().has_value());
}

TEST_F(SerializableCollectionsTest, AnAbsentMirrorLeavesTheCollectionAlone) {
    TestQueue queue{"kept"};
    // A missing field is not an error. The mirror then has no value, and the load leaves the queue
    // as it was, whereas the empty list given to the set below counts as data and replaces its
    // contents.
    EXPECT_THAT(ReadJson(queue, "{}"), IsEmpty());
    EXPECT_THAT(Items(queue), ElementsAre("kept"));

    TestSet set{1};
    EXPECT_THAT(ReadJson(set, R"({"keys": []})"), IsEmpty());
    EXPECT_EQ(set.Count(), 0) << "a present empty list empties it";
}

TEST_F(SerializableCollectionsTest, StackOfSceneObjectsKeepsItsReferences) {
    engine::SceneObject* first = CreateObject("First");
    engine::SceneObject* second = CreateObject("Second");
    StackSceneObject saved;
    saved.Push(first);
    saved.Push(second);

    // Constructed with 4 but expected to count 2 after the load, so the argument must not show up
    // as extra elements.
    StackSceneObject loaded(4);
    RoundTrip(saved, loaded);
    ASSERT_EQ(loaded.Count(), 2);
    // Pop returns an optional reference, and Get gives the object behind it. The saved ids lead
    // back to the same two objects because both are still alive when the text is read.
    EXPECT_EQ(loaded.Pop()->Get(), second);
    EXPECT_EQ(loaded.Pop()->Get(), first);
}

TEST(SerializableQueueAndStackTest, LiveOperations) {
    TestQueue queue{"a", "b"};
    EXPECT_TRUE(queue.Contains("b"));
    EXPECT_FALSE(queue.Contains("z"));
    EXPECT_THAT(queue.ToArray(), ElementsAre("a", "b"));
    ASSERT_NE(queue.Peek(), nullptr);
    EXPECT_EQ(*queue.Peek(), "a");
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);

    TestStack stack{"a", "b", "c"};
    // ToArray and iteration both run from the top down, the reverse of the order in the
    // initializer list.
    EXPECT_THAT(stack.ToArray(), ElementsAre("c", "b", "a"));
    EXPECT_THAT(Items(stack), ElementsAre("c", "b", "a")) << "enumerated top to bottom";
    EXPECT_TRUE(stack.Contains("a"));
}

TEST(SerializableLinkedListTest, NodesStayUsableAroundChanges) {
    // The value "a" stands at both ends so that Find and FindLast must give different nodes.
    TestList list{"a", "c", "a"};
    auto c = list.Find("c");
    ASSERT_NE(c, list.end());
    // The iterator must stay valid while its neighbours change, since both insertions use it: a c
    // a becomes a b c a and then a b c d a.
    list.AddBefore(c, "b");
    list.AddAfter(c, "d");
    EXPECT_THAT(Items(list), ElementsAre("a", "b", "c", "d", "a"));
    EXPECT_EQ(std::next(list.FindLast("a")), list.end());
    EXPECT_EQ(list.Find("a"), list.begin());
    EXPECT_EQ(list.FindLast("z"), list.end());

    // Removal by value takes the first match only, so the leading "a" goes and the trailing one
    // stays.
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_THAT(Items(list), ElementsAre("b", "c", "d", "a"));
    // This overload takes a node rather than a value. It leaves b c a, and dropping both ends then
    // leaves the single "c".
    list.Remove(list.Find("d"));
    EXPECT_TRUE(list.RemoveFirst());
    EXPECT_TRUE(list.RemoveLast());
    EXPECT_THAT(Items(list), ElementsAre("c"));
    EXPECT_EQ(*list.First(), "c");
    EXPECT_EQ(*list.Last(), "c");
    list.Clear();
    // On an empty list the removals report false and First gives a null pointer, so no prior count
    // check is needed.
    EXPECT_FALSE(list.RemoveFirst());
    EXPECT_FALSE(list.RemoveLast());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_FALSE(list.Remove("c"));
}

TEST(SerializableHashSetTest, SetAlgebra) {
    const std::vector<int> other{3, 4, 5};
    // Copies and sorts the items, because a set's iteration order is unspecified and could not be
    // compared with a fixed vector.
    const auto sorted = [](const TestSet& set) {
        std::vector<int> items(set.begin(), set.end());
        std::sort(items.begin(), items.end());
        return items;
    };
    TestSet union_{1, 2, 3};
    union_.UnionWith(other);
    EXPECT_EQ(sorted(union_), (std::vector<int>{1, 2, 3, 4, 5}));
    TestSet intersection{1, 2, 3};
    intersection.IntersectWith(other);
    EXPECT_EQ(sorted(intersection), (std::vector<int>{3}));
    TestSet difference{1, 2, 3};
    difference.ExceptWith(other);
    EXPECT_EQ(sorted(difference), (std::vector<int>{1, 2}));
    TestSet symmetric{1, 2, 3};
    // The repeated 4 must count once. Toggling membership for each element would add 4 and then
    // take it out again, giving 1, 2 instead of 1, 2, 4.
    symmetric.SymmetricExceptWith(std::vector<int>{3, 4, 4});
    EXPECT_EQ(sorted(symmetric), (std::vector<int>{1, 2, 4}));

    const TestSet set{1, 2};
    EXPECT_TRUE(set.IsSubsetOf(std::vector<int>{1, 2}));
    // Duplicates in the argument are ignored: 2, 1, 1 is the set {1, 2}, which equals this one, so
    // the subset is not proper even though three elements were passed.
    EXPECT_FALSE(set.IsProperSubsetOf(std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(set.IsProperSubsetOf(std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(set.IsSubsetOf(std::vector<int>{1, 3}));
    EXPECT_TRUE(set.IsSupersetOf(std::vector<int>{1}));
    // Two elements are passed but only one is distinct, so {1, 2} is a proper superset. Comparing
    // the raw sizes, 2 and 2, would give the wrong answer.
    EXPECT_TRUE(set.IsProperSupersetOf(std::vector<int>{1, 1}));
    EXPECT_FALSE(set.IsProperSupersetOf(std::vector<int>{1, 2}));
    EXPECT_TRUE(set.Overlaps(std::vector<int>{5, 2}));
    EXPECT_FALSE(set.Overlaps(std::vector<int>{5}));
    EXPECT_TRUE(set.SetEquals(std::vector<int>{2, 1, 2}));
    EXPECT_FALSE(set.SetEquals(std::vector<int>{1}));

    TestSet edited{1, 2, 3, 4};
    EXPECT_FALSE(edited.Add(1));
    EXPECT_TRUE(edited.Add(5));
    // Returns how many items it removed: 2 and 4 out of 1 to 5. Removing 1 afterwards leaves 3 and
    // 5.
    EXPECT_EQ(edited.RemoveWhere([](int item) { return item % 2 == 0; }), 2);
    EXPECT_TRUE(edited.Remove(1));
    EXPECT_FALSE(edited.Remove(1));
    EXPECT_EQ(sorted(edited), (std::vector<int>{3, 5}));
}

} // namespace
} // namespace VeltraFPSRuntime::test
