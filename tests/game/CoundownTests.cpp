/*
 * Follows the interstitial countdown from its creation out of a prefab to its own removal. The
 * fixture builds the template in the template scene, and each copy made by coundown::Create then
 * runs by itself: a message first, about a second later the loaded interstitial, and about a
 * second after that its end. The tests advance time between these points, with a scene change, a
 * stopped clock or no loaded ad in the way.
 */
#include "engine/ads/Ads.h"
#include "engine/core/Find.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"
#include "game/Ids.h"
#include "game/coundown.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The interstitial countdown template as its prefab lays it out: the component on the root, the
/// text on a child, kept in the template scene.
class CoundownTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Scene& templates = engine::SceneManager::TemplateScene();
        engine::SceneObject* root = engine::SceneObject::Create("Interstitial", &templates);
        engine::SceneObject* label = engine::SceneObject::Create("Label", &templates);
        label->GetTransform().SetParent(&root->GetTransform(), false);
        // The text field points at a child of the same template, a reference that has to lead to
        // the matching child in every copy.
        root->AddComponent<coundown>()->countdownTextField = label->AddComponent<engine::Text>();
        prefab = std::make_unique<engine::Prefab>();
        prefab->SetRoot(root);
    }

    void TearDown() override {
        Ids::UseTestUnits(false);
        engine::Ads::Reset();
        // The prefab is released while the scenes holding its template still stand, before the
        // base fixture takes them down.
        prefab.reset();
        SceneFixture::TearDown();
    }

    /// An AdManager with test units and the SDK started, its interstitial loaded.
    void LoadInterstitial() {
        Ids::UseTestUnits(true);
        engine::SceneObject* object = CreateObject("AdManager");
        auto* manager = object->AddComponent<AdManager>();
        manager->Ids = object->AddComponent<Ids>();
        // The SDK is started directly and the interstitial set up by hand, so only the ad that the
        // countdown needs is asked for here.
        engine::Ads::Initialize();
        Step(1);
        manager->InitializeInterstitialAds();
        RunSeconds(1.0f);
        ASSERT_TRUE(engine::Ads::IsInterstitialReady("test-interstitial"));
    }

    std::unique_ptr<engine::Prefab> prefab;
};

TEST_F(CoundownTest, SurvivesTheSceneLoadShowsTheInterstitialAndEndsItself) {
    LoadInterstitial();
    engine::SceneObject* created = coundown::Create(prefab.get());
    ASSERT_NE(created, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested safely after the
    // countdown has gone, which the plain pointer could not.
    const engine::Ref<engine::SceneObject> countdown = created;
    const engine::Ref<engine::Text> label = created->GetComponent<coundown>()->countdownTextField;
    ASSERT_TRUE(label);
    EXPECT_NE(label.Get(), prefab->Root()->GetComponent<coundown>()->countdownTextField.Get())
        << "the copy's text field points into the copy";
    // The switch has happened after the next frame. A countdown left in the old scene would be
    // gone with it.
    engine::SceneManager::LoadScene("Demo");
    Step(1);
    ASSERT_EQ(engine::SceneManager::ActiveScene().GetName(), "Demo");
    ASSERT_TRUE(countdown) << "the countdown outlives the scene it was made in";
    EXPECT_EQ(label->text, "");
    // The checks fall between the events: at about 0.25 s the message is up without an ad, at 1.25
    // s the ad is on screen and the countdown still exists, and at 2.25 s it is gone.
    RunSeconds(0.25f);
    EXPECT_EQ(label->text, "Ad Loading!");
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
    RunSeconds(1.0f);
    EXPECT_TRUE(engine::Ads::Shown().fullScreen);
    EXPECT_EQ(engine::Ads::Shown().fullScreenFormat, engine::Ads::AdFormat::Interstitial);
    EXPECT_TRUE(countdown);
    RunSeconds(1.0f);
    EXPECT_FALSE(countdown) << "gone about 2.2 s after it was made";
}

TEST_F(CoundownTest, StandsStillWhileTheTimeScaleIsZero) {
    engine::Time::SetTimeScale(0.0f);
    const engine::Ref<engine::SceneObject> countdown = coundown::Create(prefab.get());
    const engine::Ref<engine::Text> label = countdown->GetComponent<coundown>()->countdownTextField;
    // Five seconds is more than twice the countdown's life of about 2.2 s, so one that ran on
    // unscaled time would have ended by now.
    RunSeconds(5.0f);
    ASSERT_TRUE(countdown);
    EXPECT_EQ(label->text, "");
    engine::Time::SetTimeScale(1.0f);
    // The clock starts from zero here, not from where five seconds would have brought it: the
    // message comes first and the end only within the following 2.1 s.
    RunSeconds(0.25f);
    EXPECT_EQ(label->text, "Ad Loading!");
    RunSeconds(2.1f);
    EXPECT_FALSE(countdown);
}

TEST_F(CoundownTest, WithoutALoadedInterstitialItShowsNothingAndStillEndsItself) {
    // No AdManager exists in this test, so the countdown must also cope without one and still
    // reach its end.
    const engine::Ref<engine::SceneObject> countdown = coundown::Create(prefab.get());
    RunSeconds(2.4f);
    EXPECT_FALSE(engine::Ads::Shown().fullScreen);
    EXPECT_FALSE(countdown);
}

TEST_F(CoundownTest, AMissingTemplateCreatesNothing) {
    EXPECT_EQ(coundown::Create(nullptr), nullptr);
}

} // namespace
