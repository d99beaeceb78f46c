/*
 * Checks delayed calls by name: when Invoke runs the operation, how CancelInvoke and IsInvoking
 * treat pending calls, and what is logged for an unknown name. Frames last 0.02 s, so a call made
 * at frame 0 runs in the first frame whose end time reaches its delay. The probe's "Ping"
 * operation writes a line to the shared HookLog, and PingFrames turns those lines back into frame
 * numbers to compare with the expected ones.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltra::test {
namespace {

using Lines = std::vector<std::string>;

class InvokeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterProbe();
        frameDelta = 1.0f / 50.0f;
        probe = AddProbe(*CreateObject("Beacon"));
        // One frame gets the start hook out of the way, and the Clear after it makes the next
        // frame number 1.
        Step(1);
        HookLog::Clear();
    }

    /// Frames (relative) in which "ping" was recorded.
    static std::vector<long long> PingFrames() {
        std::vector<long long> frames;
        for (const std::string& line : HookLog::Lines()) {
            if (line.ends_with(".ping")) {
                // The frame number stands before the first space: "3 Beacon.ping" gives 3. Two
                // pings in one frame would give the number twice, so repeated calls are noticed.
                frames.push_back(std::stoll(line.substr(0, line.find(' '))));
            }
        }
        return frames;
    }

    // Set in SetUp to a probe on an active object; DelayedCalls points it at a new one for each
    // row.
    Probe* probe = nullptr;
};

TEST_F(InvokeTest, CallsTheRegisteredOperationAfterTheDelayAfterTheFrameRoutines) {
    probe->Invoke("Ping", 0.05f);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    EXPECT_TRUE(probe->IsInvoking({}));
    Step(4);
    // Due at +0.05 s: frame 3 (0.06 s) between the frame and late-frame hooks.
    EXPECT_EQ(HookLog::LinesOfFrame(3),
              (Lines{"3 Beacon.fixed", "3 Beacon.update", "3 Beacon.ping", "3 Beacon.late"}));
    // The fourth frame is there to show that the call happens once and does not repeat.
    EXPECT_EQ(PingFrames(), (std::vector<long long>{3}));
    EXPECT_FALSE(probe->IsInvoking("Ping"));
}

// One row of the table: `act` runs at frame 0, and `expectedPingFrames` lists the frames that
// record a ping, empty if the call must not happen.
struct InvokeCase {
    const char* name;
    std::function<void(Probe&)> act;
    std::vector<long long> expectedPingFrames;
};

TEST_F(InvokeTest, DelayedCalls) {
    const std::vector<InvokeCase> cases = {
        {"zero delay runs in the next frame", [](Probe& p) { p.Invoke("Ping", 0.0f); }, {1}},
        {"negative delay counts as zero", [](Probe& p) { p.Invoke("Ping", -1.0f); }, {1}},
        {"two calls run in due order",
         [](Probe& p) {
             // The later call is queued first, so queue order and due order differ: 0.07 s falls
             // in frame 4 (0.08 s), 0.01 s in frame 1 (0.02 s).
             p.Invoke("Ping", 0.07f);
             p.Invoke("Ping", 0.01f);
         },
         {1, 4}},
        {"cancel by name",
         [](Probe& p) {
             p.Invoke("Ping", 0.03f);
             p.CancelInvoke("Ping");
         },
         {}},
        {"cancel of another name leaves it",
         [](Probe& p) {
             p.Invoke("Ping", 0.03f);
             p.CancelInvoke("Other");
         },
         {2}},
        {"cancel all",
         [](Probe& p) {
             p.Invoke("Ping", 0.03f);
             // Without the cancel these two would ping in frames 2 and 3.
             p.Invoke("Ping", 0.05f);
             p.CancelInvoke();
         },
         {}},
        {"a disabled component is still called",
         [](Probe& p) {
             p.Invoke("Ping", 0.03f);
             p.SetEnabled(false);
         },
         {2}},
        {"a destroyed component is not",
         [](Probe& p) {
             p.Invoke("Ping", 0.03f);
             // The component is freed at the end of frame 1, at 0.02 s, before the call comes due
             // at 0.03 s. Its object stays, so the loop can still destroy it.
             engine::Destroy(&p);
         },
         {}},
    };
    for (const InvokeCase& row : cases) {
        SCOPED_TRACE(row.name);
        engine::SceneObject* beacon = CreateObject("Beacon");
        probe = AddProbe(*beacon);
        // This silences the hook lines but not the pings, which are what the rows compare.
        probe->recordHooks = false;
        Step(1);
        HookLog::Clear();
        row.act(*probe);
        // Six frames cover 0.12 s, more than the longest delay in the table.
        Step(6);
        EXPECT_EQ(PingFrames(), row.expectedPingFrames);
        engine::Destroy(beacon);
        // The destroyed object is freed in this frame, so it is gone before the next row starts.
        Step(1);
    }
}

TEST_F(InvokeTest, DelayIsScaledTime) {
    engine::Time::SetTimeScale(0.0f);
    probe->Invoke("Ping", 0.01f);
    Step(5);
    EXPECT_TRUE(PingFrames().empty());
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    engine::Time::SetTimeScale(1.0f);
    Step(1);
    // The five frozen frames still count as frames but add no time. The first moving frame adds
    // 0.02 s and passes the 0.01 s delay, so the ping lands in frame 6.
    EXPECT_EQ(PingFrames(), (std::vector<long long>{6}));
}

TEST_F(InvokeTest, UnknownOperationIsLoggedWithTheObjectAndName) {
    engine::Log::ClearCapture();
    probe->Invoke("Launch", 0.0f);
    Step(1);
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    const std::string& text = engine::Log::Captured().front().text;
    EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Error);
    EXPECT_NE(text.find("Beacon"), std::string::npos) << text;
    EXPECT_NE(text.find("'Launch'"), std::string::npos) << text;
    // A call that finds no operation is used up like a successful one and does not stay pending.
    EXPECT_FALSE(probe->IsInvoking("Launch"));
}

} // namespace
} // namespace veltra::test
