/*
 * Checks the manager that keeps one container per pool object id and moves copies between these
 * containers and the scene. A template, its copies and the plain id string all lead to the same
 * container, since they share the id. CreateOrPop and Push make a missing container,
 * InstantiateContainer makes a prefilled one, and the other lookups create nothing. Prefilled
 * copies wait under a holder of their own until popped, while returned ones go under the manager.
 * The last two tests save pool tables and load them again.
 */
#include "framework/core/pool/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "framework/core/pool/DictionaryObjectToPoolObjectStorage.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/framework/pool/PoolTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using Allocator = PoolContainerBase::Allocator;
using ::testing::HasSubstr;

class PoolManagerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        original = MakeTemplate("Bullet");
    }

    PoolObject* original = nullptr;
};

TEST_F(PoolManagerTest, AnUnseenTemplateGetsAFreeContainerOfOneWhoseReturnedCopyIsReused) {
    engine::SceneObject* copy = Manager().CreateOrPop(original);
    ASSERT_NE(copy, nullptr);
    PoolContainer* container = Manager().GetPoolContainer(original);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetAllocator(), Allocator::Free);
    EXPECT_EQ(container->GetOriginal(), original);
    EXPECT_EQ(container->GetSize(), 2) << "capacity 1, plus one for the copy the empty stack made";
    EXPECT_NE(copy, &original->GetSceneObject());
    EXPECT_TRUE(copy->ActiveInHierarchy());

    // The copy carries its id, so Push on the component is enough to reach the right container
    // without naming the manager.
    copy->GetComponent<PoolObject>()->Push();
    EXPECT_EQ(container->GetLength(), 1);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().GetParent(), &Manager().GetTransform());

    // The idle copy is used before a new one is made, so the very same object comes back and the
    // container is empty again.
    EXPECT_EQ(Manager().CreateOrPop(original), copy);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(container->GetLength(), 0);
    EXPECT_EQ(Manager().ContainerCount(), 1);
}

TEST_F(PoolManagerTest, CreateOrPopPlacesTheCopyAndParentsItKeepingItsPose) {
    engine::SceneObject* holder = CreateObject("Holder");
    // The holder stands away from the origin so that a mistake in parenting would show: a position
    // of x = 4 taken as local to it would end up at 14 in the world.
    holder->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    const engine::Quaternion turned = engine::Quaternion(glm::radians(engine::Vector3{0.0f, 90.0f, 0.0f}));

    engine::SceneObject* placed = Manager().CreateOrPop(original, {1.0f, 2.0f, 3.0f}, turned);
    ASSERT_NE(placed, nullptr);
    EXPECT_NEAR(glm::distance(placed->GetTransform().GetPosition(), engine::Vector3(1.0f, 2.0f, 3.0f)), 0.0f,
                1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform().GetRotation(), turned)), 1.0f, 1e-5f);

    engine::SceneObject* parented =
        Manager().CreateOrPop(original, {4.0f, 0.0f, 0.0f}, turned, &holder->GetTransform());
    ASSERT_NE(parented, nullptr);
    EXPECT_EQ(parented->GetTransform().GetParent(), &holder->GetTransform());
    EXPECT_NEAR(glm::distance(parented->GetTransform().GetPosition(), engine::Vector3(4.0f, 0.0f, 0.0f)),
                0.0f, 1e-4f);
}

TEST_F(PoolManagerTest, InstantiateContainerPrefillsIdleCopiesUnderANamedHolder) {
    Manager().InstantiateContainer(original, Allocator::Fixed, 3);
    PoolContainer* container = Manager().GetPoolContainer(original->GetPoolObjectID());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetAllocator(), Allocator::Fixed);
    EXPECT_EQ(container->GetSize(), 3);
    ASSERT_EQ(container->GetLength(), 3);

    engine::Transform* holder = Manager().GetTransform().Find(original->GetPoolObjectID() + " [Container]");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetLocalPosition(), engine::Vectors::Zero);
    EXPECT_EQ(holder->ChildCount(), 3);
    for (const engine::Ref<engine::SceneObject>& idle : *container) {
        EXPECT_EQ(idle->GetTransform().GetParent(), holder);
        EXPECT_FALSE(idle->ActiveSelf());
        EXPECT_EQ(idle->GetTransform().GetLocalPosition(), engine::Vectors::Zero);
    }

    std::vector<engine::SceneObject*> popped;
    // Ends at the first null, which Fixed gives once its three copies are out. With Free or
    // Dynamic this loop would not end, as they make a copy whenever the stack is empty.
    while (engine::SceneObject* copy = Manager().Pop(original)) {
        popped.push_back(copy);
    }
    EXPECT_EQ(popped.size(), 3u) << "Fixed: the fourth pop finds the stack empty";
    EXPECT_EQ(LivePooledObjects(), 3);

    // Copies that come back go under the manager itself.
    popped.front()->GetComponent<PoolObject>()->Push();
    EXPECT_EQ(popped.front()->GetTransform().GetParent(), &Manager().GetTransform());
}

TEST_F(PoolManagerTest, PrefillingAnIdTwiceIsAnErrorThatMakesNothing) {
    Manager().InstantiateContainer(original, Allocator::Dynamic, 2);
    // Copies and child objects are both counted, since a refused call could otherwise leave idle
    // copies or a second holder behind unnoticed.
    const int made = LivePooledObjects();
    const int children = Manager().GetTransform().ChildCount();
    engine::Log::ClearCapture();

    Manager().InstantiateContainer(original, Allocator::Fixed, 5);
    EXPECT_EQ(LivePooledObjects(), made);
    EXPECT_EQ(Manager().GetTransform().ChildCount(), children);
    // Still Dynamic and not Fixed, so the first container was neither replaced nor reallocated.
    EXPECT_EQ(Manager().GetPoolContainer(original)->GetAllocator(), Allocator::Dynamic);
    // One matcher in the list means exactly one error line, and it has to name the id.
    EXPECT_THAT(LoggedLines(engine::LogLevel::Error),
                ::testing::ElementsAre(HasSubstr(original->GetPoolObjectID())));
}

TEST_F(PoolManagerTest, LookupsOfAMissingContainerAnswerNoneAndCreateNothing) {
    // Points at a real object first, so the null below shows that the failed TryPeek overwrote it.
    engine::SceneObject* peeked = &original->GetSceneObject();
    EXPECT_EQ(Manager().Pop(original), nullptr);
    EXPECT_EQ(Manager().Pop("no-such-id"), nullptr);
    EXPECT_FALSE(Manager().TryPeek(original, peeked));
    EXPECT_EQ(peeked, nullptr);
    EXPECT_FALSE(Manager().RemoveContainer(original));
    EXPECT_FALSE(Manager().ContainsContainer(original));
    // Reallocating does not stand in for InstantiateContainer: without a container for the id the
    // call has no effect.
    Manager().ReallocateContainer(original, Allocator::Fixed, 4);
    EXPECT_EQ(Manager().GetPoolContainer(original), nullptr);
    EXPECT_EQ(Manager().ContainerCount(), 0);
    EXPECT_EQ(LivePooledObjects(), 0);

    // Even the calls that would make a missing container make none for a null template or object.
    EXPECT_EQ(Manager().CreateOrPop(nullptr), nullptr);
    Manager().Push(nullptr);
    Manager().InstantiateContainer(nullptr, Allocator::Free, 3);
    EXPECT_EQ(Manager().ContainerCount(), 0);
}

TEST_F(PoolManagerTest, PushOfAnUnknownIdMakesItsContainerAndRemoveDestroysTheIdleCopies) {
    engine::SceneObject* stray = engine::Instantiate(original->GetSceneObject());
    auto* pooled = stray->GetComponent<PoolObject>();
    // Under a new id the copy no longer belongs to its template's container, so the push finds
    // none and has to make one.
    pooled->SetPoolObjectID("stray");
    Manager().Push(pooled);
    ASSERT_TRUE(Manager().ContainsContainer("stray"));
    EXPECT_EQ(Manager().GetPoolContainer("stray")->GetAllocator(), Allocator::Free);
    // The capacity stays at 1, because Free grows when a pop makes a copy and not when one is
    // pushed.
    EXPECT_EQ(Manager().GetPoolContainer("stray")->GetSize(), 1);

    engine::SceneObject* peeked = nullptr;
    ASSERT_TRUE(Manager().TryPeek("stray", peeked));
    EXPECT_EQ(peeked, stray);

    // One idle copy is already there, so filling up to 3 makes two more.
    Manager().ReallocateContainer("stray", Allocator::Dynamic, 3);
    EXPECT_EQ(Manager().GetPoolContainer("stray")->GetLength(), 3);
    // Collected before the removal, as the container and its iterators cannot be used afterwards;
    // the Refs can then tell whether the copies were destroyed.
    std::vector<engine::Ref<engine::SceneObject>> idle(Manager().GetPoolContainer("stray")->begin(),
                                                       Manager().GetPoolContainer("stray")->end());

    EXPECT_TRUE(Manager().RemoveContainer("stray"));
    Step();
    EXPECT_FALSE(Manager().ContainsContainer("stray"));
    for (const engine::Ref<engine::SceneObject>& copy : idle) {
        EXPECT_FALSE(copy);
    }
}

TEST_F(PoolManagerTest, ThePoolTableIsSavedWithItsContainers) {
    Manager().InstantiateContainer(original, Allocator::Dynamic, 2);
    const std::string json = WriteJson(Manager().GetPool());
    EXPECT_THAT(json, HasSubstr(original->GetPoolObjectID()));
    // The allocator is saved by its name, not as a number.
    EXPECT_THAT(json, HasSubstr("\"allocator\": \"Dynamic\""));
    EXPECT_THAT(json, HasSubstr("\"capacity\": 2"));

    Serialization::Collections::DictionaryStringToPoolContainer loaded;
    // An empty result counts as success; otherwise the failure prints the JSON that was read.
    ASSERT_TRUE(ReadJson(loaded, json).empty()) << json;
    ASSERT_EQ(loaded.Count(), 1);
    const PoolContainer* container = loaded.Find(original->GetPoolObjectID());
    ASSERT_NE(container, nullptr);
    // The template is saved as a reference, so loading yields the same live object and not a
    // second template.
    EXPECT_EQ(container->GetOriginal(), original);
    EXPECT_EQ(container->GetAllocator(), Allocator::Dynamic);
    EXPECT_EQ(container->GetLength(), 2);
}

TEST_F(PoolManagerTest, DecalTablesKeepTheirPooledTemplatesPerObject) {
    using Serialization::Collections::DictionaryObjectToPoolObjectStorage;
    using Serialization::Collections::PoolObjectStorage;
    engine::SceneObject* surface = CreateObject("Concrete");
    PoolObject* other = MakeTemplate("Hole");
    DictionaryObjectToPoolObjectStorage saved;
    // The surface object is the key and its value is an ordered list of templates, so one surface
    // can hold several.
    saved.Add(engine::Ref<engine::Object>(surface), PoolObjectStorage({original, other}));

    DictionaryObjectToPoolObjectStorage loaded;
    RoundTrip(saved, loaded);
    const PoolObjectStorage* storage = loaded.Find(engine::Ref<engine::Object>(surface));
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->GetData().size(), 2u);
    // Each template has to come back at the index it was saved under, as the same object.
    EXPECT_EQ(storage->GetData()[0].Get(), original);
    EXPECT_EQ(storage->GetData()[1].Get(), other);
}

} // namespace
} // namespace VeltraFPSRuntime::test
