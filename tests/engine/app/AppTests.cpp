/*
 * Checks the application-wide services: pause notifications, opening links and the reported
 * network state. App keeps its state in static functions rather than in an object, so the fixture
 * restores it after each test.
 */
#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

class PauseRecorder final : public engine::Component {
public:
    std::vector<bool> pauses;

protected:
    void OnAppPause(bool paused) override { pauses.push_back(paused); }
};

class AppTest : public veltra::test::SceneFixture {
protected:
    // Runs before the base teardown, and also lifts the forced offline mode so that it cannot leak
    // into later tests.
    void TearDown() override {
        engine::App::Reset();
        engine::App::SetForcedOffline(false);
        SceneFixture::TearDown();
    }
};

TEST_F(AppTest, PauseAndResumeReachEnabledComponentsOnce) {
    auto* awake = CreateObject("Awake")->AddComponent<PauseRecorder>();
    auto* disabled = CreateObject("Disabled")->AddComponent<PauseRecorder>();
    disabled->SetEnabled(false);
    auto* inactive = CreateObject("Inactive")->AddComponent<PauseRecorder>();
    inactive->GetSceneObject().SetActive(false);
    engine::App::NotifyPause(true);
    // Repeats the state already in force, and must not be passed on: the component sees true once,
    // then false.
    engine::App::NotifyPause(true);
    engine::App::NotifyPause(false);
    EXPECT_EQ(awake->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(disabled->pauses.empty());
    EXPECT_TRUE(inactive->pauses.empty());
}

TEST_F(AppTest, OnlyWebLinksAreOpened) {
    // Besides other schemes, the list has a web scheme with no host behind it, so checking the
    // prefix alone would not do.
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "; rm -rf /", "https://", ""};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // Cleared for each link, so that back() below is a line this call logged.
        engine::Log::ClearCapture();
        EXPECT_FALSE(engine::App::OpenUrl(url));
        ASSERT_FALSE(engine::Log::Captured().empty());
        EXPECT_EQ(engine::Log::Captured().back().level, engine::LogLevel::Error);
    }
    engine::Log::ClearCapture();
    // Headless: the link is logged, not opened.
    EXPECT_FALSE(engine::App::OpenUrl("https://example.com/privacy"));
    ASSERT_FALSE(engine::Log::Captured().empty());
    EXPECT_EQ(engine::Log::Captured().back().level, engine::LogLevel::Info);
}

TEST_F(AppTest, ForcedOfflineReportsNoNetwork) {
    engine::App::SetForcedOffline(true);
    EXPECT_EQ(engine::App::InternetReachability(), engine::App::NetworkReachability::NotReachable);
}

} // namespace
