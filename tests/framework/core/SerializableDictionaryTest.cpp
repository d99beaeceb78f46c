/*
 * Checks a dictionary that keeps insertion order and is saved as two parallel arrays, "keys" and
 * "values". The fixture tests send JSON through WriteJson and ReadJson and look at three results:
 * the pairs, the reported problems and the captured warnings. Entries that cannot be used are
 * skipped with a warning in the log, while the problem list stays empty. The live tests at the end
 * cover editing, copying and moving without any saved data.
 */
#include "engine/core/SceneObject.h"
#include "framework/core/DictionaryStringToString.h"
#include "framework/core/Storage.h"
#include "tests/framework/core/FrameworkTestSupport.h"
#include "tests/support/SceneFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace VeltraFPSRuntime::test {
namespace {

using namespace Serialization::Collections;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;

class TestStorage final : public Storage<int> {
public:
    using Storage::Storage;
};

// Combines the two harder cases, a key that is an object reference and so must resolve on load,
// and a value that is itself a serialized record.
class DictionaryObjectToTestStorage final
    : public SerializableDictionary<engine::Ref<engine::SceneObject>, TestStorage> {};

// Hashes a lowercase copy of the text. Keys that compare equal must also hash equal, so "Fire" and
// "FIRE" have to give one hash or a lookup could miss the stored entry.
struct CaseInsensitiveHash {
    std::size_t operator()(const std::string& text) const {
        std::string lower = text;
        // The lambda takes unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return std::hash<std::string>{}(lower);
    }
};

struct CaseInsensitiveEqual {
    bool operator()(const std::string& a, const std::string& b) const {
        // The form with both end iterators also compares lengths, so "Fire" does not equal "Fired"
        // and the shorter text is never read past its end.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
            return std::tolower(x) == std::tolower(y);
        });
    }
};

class DictionaryCaseInsensitive final
    : public SerializableDictionary<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> {
public:
    using SerializableDictionary::SerializableDictionary;
};

std::vector<std::pair<std::string, std::string>> PairsOf(const DictionaryStringToString& dictionary) {
    return {dictionary.begin(), dictionary.end()};
}

class SerializableDictionaryTest : public veltra::test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // TestStorage is the value type of the object-keyed dictionary, so it is registered ahead
        // of it.
        RegisterStorage<TestStorage>("TestStorage");
        RegisterDictionary<DictionaryObjectToTestStorage>("DictionaryObjectToTestStorage");
        RegisterDictionary<DictionaryCaseInsensitive>("DictionaryCaseInsensitive");
    }
};

TEST_F(SerializableDictionaryTest, SavedAndLoadedItHoldsThePairsInOrderAndNoMirror) {
    const DictionaryStringToString saved{{"Camera Vertical", "Mouse Y"},
                                         {"Character Horizontal", "Horizontal"},
                                         {"Mouse ScrollWheel", "Mouse ScrollWheel"}};
    const std::string json = WriteJson(saved);
    const engine::Result<engine::Value> document = engine::ParseJson(json, "saved");
    ASSERT_TRUE(document.Ok());
    ASSERT_NE(document.Value().Find("keys"), nullptr);
    // The arrays are checked in the text itself, since a writer and a reader that both used a
    // wrong order would still agree with each other in a round trip.
    EXPECT_EQ(
        *document.Value().Find("keys"),
        engine::Value(engine::Value::Array{"Camera Vertical", "Character Horizontal", "Mouse ScrollWheel"}));
    EXPECT_EQ(*document.Value().Find("values"),
              engine::Value(engine::Value::Array{"Mouse Y", "Horizontal", "Mouse ScrollWheel"}));

    // The stale entry shows that a successful load replaces the contents instead of merging into
    // them.
    DictionaryStringToString loaded{{"stale", "entry"}};
    EXPECT_THAT(ReadJson(loaded, json), IsEmpty());
    EXPECT_THAT(PairsOf(loaded),
                ElementsAre(Pair("Camera Vertical", "Mouse Y"), Pair("Character Horizontal", "Horizontal"),
                            Pair("Mouse ScrollWheel", "Mouse ScrollWheel")));
    EXPECT_FALSE(loaded.GetKeys().has_value());
    EXPECT_FALSE(loaded.GetValues().has_value());
}

TEST_F(SerializableDictionaryTest, ArraysThatDoNotPairUpLeaveTheDictionaryUntouched) {
    struct Case {
        const char* name;
        const char* json;
        bool warned;
    };

    // Two arrays of different length cause a warning, while a missing array is passed over
    // silently. In all five cases the existing entry has to survive.
    const Case cases[] = {
        {"three keys, two values", R"({"keys": ["a", "b", "c"], "values": ["1", "2"]})", true},
        {"two keys, three values", R"({"keys": ["a", "b"], "values": ["1", "2", "3"]})", true},
        {"keys only", R"({"keys": ["a"]})", false},
        {"values only", R"({"values": ["1"]})", false},
        {"neither", R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture accumulates, so it is cleared for each case; otherwise the warning from one
        // case would be counted again in the next.
        engine::Log::ClearCapture();
        DictionaryStringToString dictionary{{"kept", "value"}};
        EXPECT_THAT(ReadJson(dictionary, c.json), IsEmpty());
        EXPECT_THAT(PairsOf(dictionary), ElementsAre(Pair("kept", "value")));
        EXPECT_EQ(LoggedLines(engine::LogLevel::Warning).size(), c.warned ? 1u : 0u);
    }
    // Holds because the last case clears the capture and logs nothing. Moving a case that warns to
    // the end of the table would break this check.
    EXPECT_THAT(LoggedLines(engine::LogLevel::Warning), IsEmpty());
}

TEST_F(SerializableDictionaryTest, EmptySavedArraysEmptyTheDictionary) {
    DictionaryStringToString dictionary{{"old", "value"}};
    // Two empty arrays do pair up, so they are valid data for an empty dictionary, unlike the
    // missing arrays in the table above.
    EXPECT_THAT(ReadJson(dictionary, R"({"keys": [], "values": []})"), IsEmpty());
    EXPECT_EQ(dictionary.Count(), 0);
}

TEST_F(SerializableDictionaryTest, ARepeatedSavedKeyKeepsItsFirstEntry) {
    DictionaryStringToString dictionary;
    EXPECT_THAT(ReadJson(dictionary, R"({"keys": ["a", "b", "a"], "values": ["1", "2", "3"]})"), IsEmpty());
    EXPECT_THAT(PairsOf(dictionary), ElementsAre(Pair("a", "1"), Pair("b", "2")));
    // Entries are numbered from zero: the third pair, number 2, repeats "a", so its value "3" is
    // dropped and "1" stays.
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Warning),
        ElementsAre("DictionaryStringToString: saved entry 2 is left out: its key repeats an earlier one"));
}

TEST_F(SerializableDictionaryTest, ObjectKeysAndStorageValuesRoundTrip) {
    engine::SceneObject* grass = CreateObject("Grass");
    engine::SceneObject* metal = CreateObject("Metal");
    DictionaryObjectToTestStorage saved;
    saved.Add(grass, TestStorage({1, 2}));
    saved.Add(metal, TestStorage({3}));

    DictionaryObjectToTestStorage loaded;
    RoundTrip(saved, loaded);
    ASSERT_EQ(loaded.Count(), 2);
    ASSERT_NE(loaded.Find(grass), nullptr);
    // The lookup uses the original pointer, so it succeeds only if the saved id resolved to the
    // very same object.
    EXPECT_THAT(loaded.Find(grass)->GetData(), ElementsAre(1, 2));
    ASSERT_NE(loaded.Find(metal), nullptr);
    EXPECT_THAT(loaded.Find(metal)->GetData(), ElementsAre(3));
}

TEST_F(SerializableDictionaryTest, AnEntryWhoseKeyNamesNoObjectIsLeftOut) {
    engine::SceneObject* kept = CreateObject("Kept");
    engine::SceneObject* gone = CreateObject("Gone");
    DictionaryObjectToTestStorage saved;
    saved.Add(gone, TestStorage({1}));
    saved.Add(kept, TestStorage({2}));
    const std::string json = WriteJson(saved);
    // The text was written while both objects were alive, so it still holds the id of the one
    // destroyed here. The step completes the destruction before the text is read, and the id then
    // resolves to null.
    engine::Destroy(gone);
    Step();

    DictionaryObjectToTestStorage loaded;
    // IdReader reports no problem for an id without an object, so the lost entry shows up only as
    // the warning checked below. It is number 0 because that key was added first.
    EXPECT_THAT(ReadJson(loaded, json), IsEmpty());
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_TRUE(loaded.ContainsKey(kept));
    EXPECT_THAT(
        LoggedLines(engine::LogLevel::Warning),
        ElementsAre("DictionaryObjectToTestStorage: saved entry 0 is left out: its key names no object"));
}

TEST_F(SerializableDictionaryTest, TheComparerStaysThroughALoad) {
    DictionaryCaseInsensitive dictionary{CaseInsensitiveHash{}, CaseInsensitiveEqual{}};
    EXPECT_THAT(ReadJson(dictionary, R"({"keys": ["Fire"], "values": [3]})"), IsEmpty());
    // A load must keep the dictionary's own hash and comparison: the key saved as "Fire" is found
    // in any case, and "fIrE" is refused as a duplicate.
    ASSERT_NE(dictionary.Find("FIRE"), nullptr);
    EXPECT_EQ(*dictionary.Find("fire"), 3);
    EXPECT_FALSE(dictionary.Add("fIrE", 4));
}

TEST(SerializableDictionaryLiveTest, OperationsKeepInsertionOrder) {
    DictionaryStringToString dictionary;
    EXPECT_TRUE(dictionary.Add("a", "1"));
    EXPECT_FALSE(dictionary.Add("a", "changed")) << "a present key is refused";
    EXPECT_TRUE(dictionary.Add({"b", "2"}));
    dictionary.Set("c", "3");
    // Replacing a value keeps the key's position, so "a" is still first in the lists below; only
    // new keys go to the end.
    dictionary.Set("a", "replaced");
    // Indexing with an absent key inserts it, so reading this way can change the dictionary; Find
    // and TryGetValue do not.
    dictionary["d"] = "4";
    EXPECT_EQ(dictionary["d"], "4");
    EXPECT_THAT(dictionary.Keys(), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(dictionary.Values(), ElementsAre("replaced", "2", "3", "4"));

    EXPECT_TRUE(dictionary.Contains({"b", "2"}));
    EXPECT_FALSE(dictionary.Contains({"b", "3"}));
    EXPECT_TRUE(dictionary.ContainsValue("3"));
    EXPECT_FALSE(dictionary.ContainsValue("c"));
    // A pair is removed only when its value matches as well as its key. The type is spelled out
    // because a bare pair of literals in braces could also be taken as a std::string built from
    // two char pointers.
    EXPECT_FALSE(dictionary.Remove(std::pair<std::string, std::string>{"b", "wrong"}));
    EXPECT_TRUE(dictionary.Remove(std::pair<std::string, std::string>{"b", "2"}));
    EXPECT_FALSE(dictionary.Remove("b"));
    EXPECT_TRUE(dictionary.Remove("a"));
    EXPECT_THAT(dictionary.Keys(), ElementsAre("c", "d"));

    // A failed lookup must leave the output argument alone, so a caller can put a fallback in it
    // beforehand.
    std::string value = "untouched";
    EXPECT_FALSE(dictionary.TryGetValue("a", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(dictionary.TryGetValue("c", value));
    EXPECT_EQ(value, "3");

    // The loop binds to the stored values, not to copies, so the edit lasts: "3" under key "c"
    // becomes "3c".
    for (auto& [key, text] : dictionary) {
        text += key;
    }
    EXPECT_THAT(dictionary.Values(), ElementsAre("3c", "4d"));
    dictionary.Clear();
    EXPECT_EQ(dictionary.Count(), 0);
    EXPECT_FALSE(dictionary.ContainsKey("c"));
}

TEST(SerializableDictionaryLiveTest, CopiesAreIndependent) {
    DictionaryStringToString original{{"a", "1"}, {"b", "2"}};
    DictionaryStringToString copy = original;
    // Edits to the original must not show in the copy, and the copy's lookup must lead to its own
    // entries. Removing "b" from the copy further down tests that lookup as well as the data.
    original.Remove("a");
    original.Set("b", "changed");
    ASSERT_NE(copy.Find("a"), nullptr);
    EXPECT_EQ(*copy.Find("a"), "1");
    EXPECT_EQ(*copy.Find("b"), "2");
    EXPECT_TRUE(copy.Remove("b"));
    EXPECT_THAT(copy.Keys(), ElementsAre("a"));

    DictionaryStringToString assigned;
    assigned = copy;
    copy.Clear();
    EXPECT_TRUE(assigned.ContainsKey("a"));
    DictionaryStringToString moved = std::move(assigned);
    // Removing by key after the move checks that lookup still works in the new owner, not only
    // that the entries arrived.
    EXPECT_TRUE(moved.Remove("a"));
    EXPECT_EQ(moved.Count(), 0);

    const std::vector<std::pair<std::string, std::string>> pairs{{"x", "1"}, {"y", "2"}, {"x", "3"}};
    // Building from pairs follows the same rule as Add and as a load: the second "x" is ignored
    // and "1" stays.
    const DictionaryStringToString fromPairs(pairs);
    EXPECT_THAT(PairsOf(fromPairs), ElementsAre(Pair("x", "1"), Pair("y", "2")));
}

} // namespace
} // namespace VeltraFPSRuntime::test
