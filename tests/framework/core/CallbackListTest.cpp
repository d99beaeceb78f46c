/*
 * Checks a subscriber list that calls functions in the order they were added and removes them by
 * the id that Add returned. The plain form only passes arguments on, while the form written as
 * bool(...) also gives an answer. Subscribers added or removed during a raise count from the next
 * raise on.
 */
#include "framework/core/CallbackList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using ::testing::ElementsAre;

TEST(CallbackListTest, RaisesInSubscriptionOrderWithTheArguments) {
    CallbackList<int, const std::string&> list;
    std::vector<std::string> calls;
    list.Add(
        [&](int value, const std::string& text) { calls.push_back("a" + std::to_string(value) + text); });
    const CallbackId middle =
        list.Add([&](int value, const std::string&) { calls.push_back("b" + std::to_string(value)); });
    list.Add([&](int, const std::string& text) { calls.push_back("c" + text); });
    list.Raise(1, "x");
    EXPECT_THAT(calls, ElementsAre("a1x", "b1", "cx"));

    // An id is good for one removal: a second try and a default id both report false and leave the
    // other subscribers alone.
    EXPECT_TRUE(list.Remove(middle));
    EXPECT_FALSE(list.Remove(middle));
    EXPECT_FALSE(list.Remove(CallbackId{}));
    calls.clear();
    list.Raise(2, "y");
    EXPECT_THAT(calls, ElementsAre("a2y", "cy"));
    EXPECT_EQ(list.Count(), 2);

    list.Clear();
    calls.clear();
    list.Raise(3, "z");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(list.Empty());
}

TEST(CallbackListTest, ARaiseCallsTheSubscribersItBeganWith) {
    CallbackList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference and reads it only when
    // raised, after the assignment below.
    CallbackId second;
    list.Add([&] {
        calls.push_back("first");
        list.Remove(second);
        list.Add([&] { calls.push_back("added"); });
    });
    second = list.Add([&] { calls.push_back("second"); });
    list.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    calls.clear();
    // The first callback subscribes one more function during this raise too, yet "added" is logged
    // once, by the one from the raise before.
    list.Raise();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(CallbackListTest, EmptyFunctionsAreNotSubscribed) {
    CallbackList<int> list;
    // The id returned for an empty function converts to false, so a caller can tell that nothing
    // was subscribed.
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(list.Count(), 0);
}

TEST(CallbackListTest, YesNoListAnswersWithTheLastSubscriber) {
    CallbackList<bool(int)> list;
    EXPECT_FALSE(list.Raise(1)) << "no subscriber answers false";

    std::vector<int> seen;
    list.Add([&](int value) {
        seen.push_back(value);
        return false;
    });
    const CallbackId last = list.Add([&](int value) {
        seen.push_back(value * 10);
        return true;
    });
    EXPECT_TRUE(list.Raise(2));
    EXPECT_THAT(seen, ElementsAre(2, 20)) << "every subscriber runs";

    list.Remove(last);
    EXPECT_FALSE(list.Raise(3));

    // Yes comes first and no last, which tells the two possible rules apart.
    CallbackList<bool()> firstSaysYes;
    firstSaysYes.Add([] { return true; });
    firstSaysYes.Add([] { return false; });
    EXPECT_FALSE(firstSaysYes.Raise()) << "the last answer wins, not any yes";
}

} // namespace
} // namespace VeltraFPSRuntime::test
