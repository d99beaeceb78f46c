/*
 * Checks three singleton bases that share one name in different namespaces. Each accessor returns
 * its live stored instance, otherwise looks for one placed in a scene, and otherwise creates one
 * in the persistent scene; they differ in the object names they give and in what they log.
 * Instances and quit flags are static, so they belong to the type and not to a test object, and
 * restarting the engine is what clears the quit state. Tests that load scenes call UseScenes
 * first, and those that check messages clear the log capture just before the access in question.
 */
#include "framework/core/Singleton.h"

#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "framework/core/GlobalSingleton.h"
#include "framework/core/MobileSingleton.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TestEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace singleton_test {

class FrameworkService final : public VeltraFPSRuntime::Singleton<FrameworkService> {
public:
    // Exposes the flag of the base class, which lets a test tell destruction during a quit from
    // ordinary destruction.
    static bool QuitFlag() { return applicationIsQuitting; }
};

// The leading :: selects the template in the global namespace, which is a different class from the
// two under VeltraFPSRuntime.
class GlobalService final : public ::Singleton<GlobalService> {};

class MobileService final : public VeltraFPSRuntime::Mobile::Singleton<MobileService> {};

/// Calls its own accessor while being created, as a service that registers itself would.
class SelfReferencingService final : public VeltraFPSRuntime::Singleton<SelfReferencingService> {
public:
    // Keeps what the accessor returned during creation, for comparison with the finished service.
    SelfReferencingService* seenOnCreate = nullptr;

protected:
    // This call runs while the outer Instance() is still creating the object. The accessor must
    // find the component already in place; creating another would run this hook again, and so on
    // without end.
    void OnCreate() override { seenOnCreate = Instance(); }
};

} // namespace singleton_test

namespace VeltraFPSRuntime::test {
namespace {

using singleton_test::FrameworkService;
using singleton_test::GlobalService;
using singleton_test::MobileService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds the fully qualified type name, while the name of the created object uses only the short
// "FrameworkService".
const std::string kFrameworkQuitWarning =
    "[Singleton] Instance 'singleton_test::FrameworkService' already destroyed on "
    "application quit. Won't create again - returning null.";

class SingletonTest : public veltra::test::SceneFixture {
protected:
    /// Scenes "Level" (filled by `fill`) and "Other" (empty) for load tests.
    void UseScenes(std::function<void(engine::Scene&)> fill) {
        engine::SceneManager::SetBuildList({"Level", "Other"});
        // Captures fill by value because the engine keeps this callback and runs it on later
        // loads, after UseScenes has returned.
        engine::SceneManager::SetSceneSource([fill](std::string_view name, engine::Scene& scene) {
            if (name == "Level") {
                fill(scene);
            }
            return engine::Result<bool>(true);
        });
    }

    void Load(std::string_view scene) {
        // One step follows the request, so a test can look at the new scene as soon as Load
        // returns.
        engine::SceneManager::LoadScene(scene);
        Step();
    }

    template <typename T> T* Place(const std::string& name, engine::Scene* scene = nullptr) {
        return engine::SceneObject::Create(name, scene)->AddComponent<T>();
    }
};

TEST_F(SingletonTest, FrameworkAccessorCreatesOnePersistentObjectThatSurvivesLoads) {
    UseScenes([](engine::Scene&) {});
    Load("Level");
    engine::Log::ClearCapture();

    FrameworkService* service = FrameworkService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetSceneObject().GetName(), "[Singleton] - FrameworkService");
    EXPECT_EQ(service->GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(FrameworkService::Instance(), service);
    EXPECT_EQ(engine::FindObjectsOfType<FrameworkService>().size(), 1u);
    EXPECT_THAT(engine::Log::Captured(), IsEmpty()) << "the framework accessor creates silently";

    // Held as a Ref and not as a raw pointer, so that the check after the load can tell whether
    // the object was destroyed.
    const engine::Ref<FrameworkService> held = service;
    Load("Other");
    ASSERT_TRUE(held);
    EXPECT_EQ(FrameworkService::Instance(), held.Get());
    EXPECT_EQ(engine::FindObjectsOfType<FrameworkService>().size(), 1u);
}

TEST_F(SingletonTest, FrameworkAccessorUsesAnInstancePlacedInTheScene) {
    FrameworkService* placed = Place<FrameworkService>("Placed");
    // Counted after placing and before the access, so an object created by the accessor would show
    // up as a difference. The persistent scene is checked too, because that is where a new
    // instance would go.
    const std::size_t objects = ActiveScene().ObjectCount();

    EXPECT_EQ(FrameworkService::Instance(), placed);
    EXPECT_EQ(ActiveScene().ObjectCount(), objects);
    EXPECT_THAT(engine::SceneManager::PersistentScene().Objects(), IsEmpty());
}

TEST_F(SingletonTest, FrameworkAccessorLogsDuplicatesOncePerCallAndReturnsTheFirst) {
    FrameworkService* first = Place<FrameworkService>("First");
    Place<FrameworkService>("Second");
    engine::Log::ClearCapture();

    // With two candidates the one placed first is returned, and the error is logged once for the
    // search, not once for each extra object.
    EXPECT_EQ(FrameworkService::Instance(), first);
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Error),
        ElementsAre("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it."));

    // The first call stored the instance, so the next one does not search again.
    EXPECT_EQ(FrameworkService::Instance(), first);
    // The count is still one after the second access, which shows that the stored instance was
    // returned without a new search.
    EXPECT_EQ(LoggedLines(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<FrameworkService>().size(), 2u) << "duplicates are not destroyed";
}

TEST_F(SingletonTest, InstanceDestroyedWithItsSceneIsReplacedOnTheNextAccess) {
    UseScenes([](engine::Scene& scene) {
        engine::SceneObject::Create("Placed", &scene)->AddComponent<FrameworkService>();
    });
    Load("Level");
    // This access stores the placed instance. It lives in "Level" and not in the persistent scene,
    // so loading "Other" destroys it and leaves the accessor with a dead instance that it must
    // notice.
    FrameworkService* placed = FrameworkService::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetSceneObject().GetName(), "Placed");

    Load("Other");
    EXPECT_FALSE(FrameworkService::QuitFlag()) << "only a destruction during the quit sets the flag";
    engine::Log::ClearCapture();
    FrameworkService* replacement = FrameworkService::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetSceneObject().GetName(), "[Singleton] - FrameworkService");
    EXPECT_THAT(engine::Log::Captured(), IsEmpty());

    // Back in the level, the persistent replacement stays the instance beside the placed one.
    Load("Level");
    // The placed object exists again at this point, but a live stored instance takes precedence
    // over a search.
    EXPECT_EQ(FrameworkService::Instance(), replacement);
}

TEST_F(SingletonTest, InstanceDestroyedDuringPlayIsReplacedOnTheNextAccess) {
    FrameworkService* first = FrameworkService::Instance();
    ASSERT_NE(first, nullptr);
    engine::Destroy(&first->GetSceneObject());
    // The step completes the destruction, so the next access meets a dead instance and not one
    // that is merely waiting to be removed.
    Step();

    FrameworkService* second = FrameworkService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<FrameworkService>().size(), 1u);
}

TEST_F(SingletonTest, AccessorsAnswerNullAfterTheirInstanceDiedInTheQuitUntilTheEngineStartsAgain) {
    // All three instances must exist before the stop, because it is their destruction during the
    // quit that makes the accessors answer null afterwards.
    ASSERT_NE(FrameworkService::Instance(), nullptr);
    ASSERT_NE(GlobalService::Instance(), nullptr);
    ASSERT_NE(MobileService::Instance(), nullptr);

    veltra::test::StopHeadlessEngine();
    EXPECT_TRUE(FrameworkService::QuitFlag());
    engine::Log::ClearCapture();
    // Creating an object here would put it into an engine that has already stopped, so each
    // accessor must return null instead of replacing its instance.
    EXPECT_EQ(FrameworkService::Instance(), nullptr);
    EXPECT_EQ(GlobalService::Instance(), nullptr);
    EXPECT_EQ(MobileService::Instance(), nullptr);
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Warning),
        ElementsAre(kFrameworkQuitWarning,
                    "[Singleton] Instance 'singleton_test::GlobalService' already destroyed on application "
                    "quit. Won't create again - returning null."))
        << "the mobile accessor answers null silently";

    // A new run of the engine is a new application.
    veltra::test::StartHeadlessEngine(DataDir());
    // The start must have reset the quit state of all three types, or these accessors would go on
    // answering null for the rest of the process.
    EXPECT_NE(FrameworkService::Instance(), nullptr);
    EXPECT_FALSE(FrameworkService::QuitFlag());
    EXPECT_NE(GlobalService::Instance(), nullptr);
    EXPECT_NE(MobileService::Instance(), nullptr);
}

TEST_F(SingletonTest, AccessorCalledFromTheCreationHookFindsTheInstanceBeingCreated) {
    using singleton_test::SelfReferencingService;
    SelfReferencingService* service = SelfReferencingService::Instance();
    ASSERT_NE(service, nullptr);
    // The instance seen from inside the hook must be the one the outer call returns, and the count
    // below rules out a second object.
    EXPECT_EQ(service->seenOnCreate, service);
    EXPECT_EQ(engine::FindObjectsOfType<SelfReferencingService>().size(), 1u);
}

TEST_F(SingletonTest, GlobalAccessorLogsHowItFoundItsInstance) {
    engine::Log::ClearCapture();
    GlobalService* created = GlobalService::Instance();
    ASSERT_NE(created, nullptr);
    // This accessor uses the qualified type name with a suffix, where the framework one uses a
    // prefix and the short name. The same text appears inside the log message below.
    EXPECT_EQ(created->GetSceneObject().GetName(), "singleton_test::GlobalService (Singleton)");
    EXPECT_EQ(created->GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Info),
        ElementsAre("[Singleton] An instance of singleton_test::GlobalService is needed in the scene, so "
                    "'singleton_test::GlobalService (Singleton) (SceneObject)' was created with "
                    "DontDestroyOnLoad."));
    EXPECT_EQ(GlobalService::Instance(), created);
    EXPECT_EQ(LoggedLines(engine::LogLevel::Info).size(), 1u) << "a stored instance is returned silently";
}

TEST_F(SingletonTest, GlobalAccessorReportsAPlacedInstanceAndDuplicates) {
    GlobalService* placed = Place<GlobalService>("Placed");
    engine::Log::ClearCapture();
    EXPECT_EQ(GlobalService::Instance(), placed);
    EXPECT_THAT(LoggedLines(engine::LogLevel::Info),
                ElementsAre("[Singleton] Using instance already created: Placed"));

    // The stored instance has to be gone before the duplicates are placed; while it lived, the
    // accessor would return it and never search.
    engine::Destroy(&placed->GetSceneObject());
    Step();
    GlobalService* first = Place<GlobalService>("First");
    Place<GlobalService>("Second");
    engine::Log::ClearCapture();
    EXPECT_EQ(GlobalService::Instance(), first);
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Error),
        ElementsAre("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it."));
    // Finding duplicates logs the error alone, without the "Using instance" line that a single
    // placed instance gives.
    EXPECT_THAT(LoggedLines(engine::LogLevel::Info), IsEmpty());
}

TEST_F(SingletonTest, MobileAccessorCreatesAndFindsSilently) {
    engine::Log::ClearCapture();
    MobileService* created = MobileService::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetSceneObject().GetName(), "Instance singleton_test::MobileService");
    EXPECT_EQ(created->GetSceneObject().GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_EQ(MobileService::Instance(), created);

    engine::Destroy(&created->GetSceneObject());
    Step();
    MobileService* first = Place<MobileService>("First");
    Place<MobileService>("Second");
    // The duplicates give no error here, unlike with the other two accessors; the first one placed
    // is returned and both stay alive.
    EXPECT_EQ(MobileService::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<MobileService>().size(), 2u);
    // Covers everything since the clear at the top: creating an instance, reusing it, and choosing
    // between duplicates after it was destroyed.
    EXPECT_THAT(engine::Log::Captured(), IsEmpty());
}

TEST_F(SingletonTest, MobileInstanceDestroyedWithItsSceneIsReplaced) {
    UseScenes([](engine::Scene& scene) {
        engine::SceneObject::Create("Placed", &scene)->AddComponent<MobileService>();
    });
    Load("Level");
    MobileService* placed = MobileService::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetSceneObject().GetName(), "Placed");
    Load("Other");
    // The placed instance went away with "Level", so this access has to create a new one. The
    // generated name checked below shows that it is not the placed object.
    MobileService* replacement = MobileService::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->GetSceneObject().GetName(), "Instance singleton_test::MobileService");
}

} // namespace
} // namespace VeltraFPSRuntime::test
