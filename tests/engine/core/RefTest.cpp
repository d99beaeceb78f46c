/*
 * Checks when an engine::Ref stops answering for its object: after destruction, scene loads and
 * slot reuse, and through conversions and comparisons. The main test walks a table whose rows each
 * create a watched object and return an action on it; the ref is then read right after the action,
 * after one frame and after another half second. The fixture registers Probe and supplies two
 * scenes, one that loads and one that fails, for the rows that change scenes.
 */
#include "engine/core/Ref.h"

#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace veltra::test {
namespace {

using engine::Ref;
using engine::SceneObject;

class RefTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        engine::SceneManager::SetBuildList({"Arena", "Broken"});
        // Serves scenes from code: "Broken" reports a failure before anything is created, while
        // any other name yields a scene with a single Floor object.
        engine::SceneManager::SetSceneSource(
            [](std::string_view name, engine::Scene& scene) -> engine::Result<bool> {
                if (name == "Broken") {
                    return engine::Result<bool>::Failure(
                        "assets/scenes/Broken.json: object 1: broken on purpose");
                }
                SceneObject::Create("Floor", &scene);
                return true;
            });
    }
};

// The ref is built when the row is arranged, before act runs, so it starts out on a live object.
struct Watched {
    Ref<engine::Object> ref;
    std::function<void()> act;
};

// The three flags are the expected readings in time order. arrange is a factory, so each object is
// created only when its row runs, in the scene active at that moment.
struct RefCase {
    const char* name;
    std::function<Watched()> arrange;
    bool liveAfterAct;
    bool liveAfterFrame;
    bool liveAfterHalfSecond;
};

TEST_F(RefTest, WhenARefReadsNull) {
    const std::vector<RefCase> cases = {
        {"an untouched object",
         [] {
             return Watched{SceneObject::Create("Crate"), [] {
                            }};
         },
         true, true, true},
        {"a destroyed object: live for the rest of the frame",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             return Watched{crate, [crate] {
                                engine::Destroy(crate);
                            }};
         },
         true, false, false},
        {"a child of a destroyed parent",
         [] {
             SceneObject* parent = SceneObject::Create("Parent");
             SceneObject* child = SceneObject::Create("Child");
             // Only the parent is handed to Destroy; the child must go with it at the end of the
             // same frame.
             child->GetTransform().SetParent(&parent->GetTransform());
             return Watched{child, [parent] {
                                engine::Destroy(parent);
                            }};
         },
         true, false, false},
        {"the transform of a destroyed object",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             return Watched{&crate->GetTransform(), [crate] {
                                engine::Destroy(crate);
                            }};
         },
         true, false, false},
        {"a component of a destroyed object",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             return Watched{AddProbe(*crate), [crate] {
                                engine::Destroy(crate);
                            }};
         },
         true, false, false},
        {"a component destroyed alone",
         [] {
             Probe* probe = AddProbe(*SceneObject::Create("Crate"));
             return Watched{probe, [probe] {
                                engine::Destroy(probe);
                            }};
         },
         true, false, false},
        {"the object of a component destroyed alone",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             // The reverse of the rows above: losing a component must not take its object along.
             Probe* probe = AddProbe(*crate);
             return Watched{crate, [probe] {
                                engine::Destroy(probe);
                            }};
         },
         true, true, true},
        {"an object destroyed with a delay of 0.25 s",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             return Watched{crate, [crate] {
                                // One step is shorter than 0.25 s, so the object outlives it; the
                                // half second that follows runs past the delay.
                                engine::Destroy(crate, 0.25f);
                            }};
         },
         true, true, false},
        {"a deactivated object",
         [] {
             SceneObject* crate = SceneObject::Create("Crate");
             return Watched{crate, [crate] {
                                crate->SetActive(false);
                            }};
         },
         true, true, true},
        {"an object of the scene that a load replaces",
         [] {
             return Watched{SceneObject::Create("Crate"), [] {
                                // The load is only requested here: the old scene's object is still
                                // live after the call and gone one frame later.
                                engine::SceneManager::LoadScene("Arena");
                            }};
         },
         true, false, false},
        {"a persistent object across a scene load",
         [] {
             SceneObject* music = SceneObject::Create("Music");
             engine::SceneManager::MarkPersistent(*music);
             return Watched{music, [] {
                                engine::SceneManager::LoadScene("Arena");
                            }};
         },
         true, true, true},
        {"an object of the scene when the next scene fails to load",
         [] {
             return Watched{SceneObject::Create("Crate"), [] {
                                // The source fails for this name, so the current scene has to stay
                                // and keep its objects.
                                engine::SceneManager::LoadScene("Broken");
                            }};
         },
         true, true, true},
    };
    for (const RefCase& row : cases) {
        SCOPED_TRACE(row.name);
        const Watched watched = row.arrange();
        // A ref that was null from the start would satisfy the null expectations for the wrong
        // reason.
        ASSERT_TRUE(watched.ref);
        watched.act();
        EXPECT_EQ(static_cast<bool>(watched.ref), row.liveAfterAct);
        Step(1);
        EXPECT_EQ(static_cast<bool>(watched.ref), row.liveAfterFrame);
        // Comparing with nullptr must agree with the bool conversion, and below Get() must agree
        // as well.
        EXPECT_EQ(watched.ref == nullptr, !row.liveAfterFrame);
        RunSeconds(0.5f);
        EXPECT_EQ(static_cast<bool>(watched.ref), row.liveAfterHalfSecond);
        EXPECT_EQ(watched.ref.Get() != nullptr, row.liveAfterHalfSecond);
    }
}

TEST_F(RefTest, DestroyedObjectIsStillUsableInTheHooksOfTheSameFrame) {
    SceneObject* target = CreateObject("Target");
    Probe* watcher = AddProbe(*CreateObject("Watcher"));
    const Ref<SceneObject> ref(target);
    std::vector<std::string> seen;
    // In frame 1 the update destroys the target and then reads it through the ref, and the late
    // hook reads it again. Both still get the name; in frame 2 both get null.
    watcher->onUpdate = [&](Probe&) {
        if (HookLog::Frame() == 1) {
            engine::Destroy(target);
        }
        seen.push_back(ref ? "update: " + ref->GetName() : "update: null");
    };
    watcher->onLateUpdate = [&](Probe&) {
        seen.push_back(ref ? "late: " + ref->GetName() : "late: null");
    };
    HookLog::Clear();
    Step(2);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"update: Target", "late: Target", "update: null", "late: null"}));
}

TEST_F(RefTest, AnObjectInAReusedSlotDoesNotAnswerAnOldRef) {
    SceneObject* first = CreateObject("First");
    const Ref<SceneObject> oldRef(first);
    const engine::ObjectId oldId = first->GetInstanceId();
    engine::Destroy(first);
    Step(1);
    // Freed slots are reused; make objects until one lands in the old slot.
    SceneObject* reuser = nullptr;
    // Each candidate stays alive and keeps its slots, so every attempt tries different ones.
    // Sixteen attempts bound the search.
    for (int attempt = 0; attempt < 16 && reuser == nullptr; ++attempt) {
        SceneObject* candidate = CreateObject("Second");
        if (candidate->GetInstanceId().Slot() == oldId.Slot()) {
            reuser = candidate;
        }
        // Components have ids with slots too, so the freed slot may go to one of the candidate's
        // components instead of the object.
        for (const auto& component : candidate->Components()) {
            if (component->GetInstanceId().Slot() == oldId.Slot()) {
                reuser = candidate;
            }
        }
    }
    ASSERT_NE(reuser, nullptr) << "no new object reused the freed slot";
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(oldRef.Get(), nullptr);
    // The slot is occupied again, yet the old id must find nothing: a slot number alone does not
    // identify an object.
    EXPECT_EQ(engine::ResolveObject(oldId), nullptr);
    const Ref<SceneObject> newRef(reuser);
    EXPECT_TRUE(newRef);
    EXPECT_FALSE(oldRef == newRef);
}

TEST_F(RefTest, ConversionsAndComparisons) {
    SceneObject* crate = CreateObject("Crate");
    Probe* probe = AddProbe(*crate);
    const Ref<Probe> typed(probe);
    const Ref<engine::Component> widened = typed;
    const Ref<engine::Object> widest = typed;
    EXPECT_EQ(widened.Get(), probe);
    EXPECT_TRUE(widest == typed);
    EXPECT_TRUE(typed == probe);
    EXPECT_FALSE(typed == nullptr);
    EXPECT_EQ(Ref<Probe>::FromId(probe->GetInstanceId()).Get(), probe);

    // A cleared ref, with its null id, must read the same way as one built from nullptr.
    Ref<Probe> reset = typed;
    reset.Reset();
    EXPECT_FALSE(reset);
    EXPECT_TRUE(reset == nullptr);
    EXPECT_TRUE(reset.Id().IsNull());
    EXPECT_EQ(Ref<Probe>(nullptr).Get(), nullptr);
}

} // namespace
} // namespace veltra::test
