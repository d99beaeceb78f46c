/*
 * Feeds malformed scene, prefab and data asset files to the loader and checks both the logged
 * errors and that a failed load leaves the running scene alone. The fixture writes a good scene
 * and some prefabs into a temporary assets folder; the first test then turns a table into one
 * scene file per row and requests them in turn while the good scene stays active. Log and hook
 * capture are cleared before a request, so whatever is found afterwards belongs to that request.
 * The other two tests cover scene requests refused before a file is read, and assets loaded
 * directly through Resources.
 */
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veltra::test {
namespace {

// One row of the scene table. A row's position decides its file name (row 3 becomes
// scenes/Broken3.json), and the expected texts spell that name out, so inserting a row in the
// middle means renumbering the texts of the rows after it.
struct BrokenCase {
    const char* name;
    std::string file;
    /// Each must appear in the load error; the first names the file.
    std::vector<std::string> expected;
};

/// A scene file of one object (id 1) with one probe that would record hooks if anything of the file
/// ever ran, plus `more` (further objects, after a comma) and `linkerFields` for a DataTestLinker on it.
std::string SceneWith(const std::string& linkerFields, const std::string& more = {}) {
    // The field text is spliced between the braces of "fields", so an empty string gives a linker
    // without fields. Ids 1 to 3 are taken here; a further object needs 4 or higher unless the
    // clash is the point, as in the duplicate id row.
    return R"({"format": 1, "objects": [{"id": 1, "name": "Intruder", "components": [
                {"id": 2, "type": "CoreTestProbe"},
                {"id": 3, "type": "DataTestLinker", "fields": {)" +
           linkerFields + "}}]}" + (more.empty() ? "" : ", " + more) + "]}";
}

// Keeps a good scene and three prefabs at hand for the cases: one that fails to load, one that is
// plain, and one that nests the plain one.
class BrokenFileTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Files name component and record types by their registered names, so registration has to
        // come before the first load.
        RegisterDataTestTypes();
        // The folder is created here rather than with the fixture object, because its constructor
        // also installs it as the assets root.
        assets.emplace();
        assets->Write("scenes/Good.json", R"({"format": 1, "objects": [
            {"id": 1, "name": "Keeper", "components": [{"type": "CoreTestProbe"}]}]})");
        // "speed" is a number field, so an instance of this prefab fails with two messages: one at
        // the place in the scene that uses it and one at the place inside the prefab.
        assets->Write("prefabs/Bad.json", R"({"format": 1, "objects": [
            {"id": 1, "name": "Bad", "components": [{"type": "DataTestLinker", "fields": {"speed": "fast"}}]}]})");
        assets->Write("prefabs/Fine.json", R"({"format": 1, "objects": [{"id": 1, "name": "Fine"}]})");
        // Fine is instanced as object 2 of Nest, so an object inside it has a path starting with
        // 2. The path [2, 9] gets as far as the instance and fails at 9, which the error writes as
        // 2/9.
        assets->Write("prefabs/Nest.json", R"({"format": 1, "objects": [
            {"id": 1, "name": "Nest"}, {"id": 2, "prefab": "prefabs/Fine.json", "parent": 1}]})");
    }

    void TearDown() override {
        // The base tears down first; dropping the folder clears the loaded resources and deletes
        // the files, which should happen after the scene fixture has finished with them.
        SceneFixture::TearDown();
        assets.reset();
    }

    std::optional<AssetFolder> assets;
};

// Writes all the broken files up front and then requests them one after another from the same
// running scene, so a failure that damaged shared state would also show up in later rows.
TEST_F(BrokenFileTest, EveryProblemIsReportedWithFilePlaceAndProblemAndTheCurrentSceneGoesOn) {
    const std::vector<BrokenCase> cases = {
        {"unknown field",
         SceneWith(R"("speedy": 3)"),
         {"assets/scenes/Broken0.json: object 1 (DataTestLinker): unknown field 'speedy' for type "
          "'DataTestLinker'"}},
        {"wrong type",
         SceneWith(R"("speed": "fast")"),
         {"assets/scenes/Broken1.json: object 1 (DataTestLinker), field 'speed': expected a number"}},
        {"wrong type inside a list of records",
         SceneWith(R"("waypoints": [{"wait": 1}, {"wait": "long"}])"),
         {"assets/scenes/Broken2.json: object 1 (DataTestLinker), field 'waypoints[1].wait': expected a "
          "number"}},
        {"wrong type of a vector",
         SceneWith(R"("offset": [1, 2])"),
         {"assets/scenes/Broken3.json: object 1 (DataTestLinker), field 'offset': expected a list of 3 "
          "numbers"}},
        {"unknown component type",
         R"({"format": 1, "objects": [{"id": 1, "components": [{"type": "CoreTestProbe"}, {"type": "Jetpack"}]}]})",
         {"assets/scenes/Broken4.json: object 1: unknown component type 'Jetpack'"}},
        {"unknown reference",
         SceneWith(R"("target": {"ref": 42})"),
         {"assets/scenes/Broken5.json: object 1 (DataTestLinker), field 'target': reference to unknown "
          "object 42"}},
        {"reference of the wrong type",
         SceneWith(R"("peer": {"ref": 2})"),
         {"assets/scenes/Broken6.json: object 1 (DataTestLinker), field 'peer': reference to an object of "
          "the "
          "wrong type"}},
        {"duplicate id",
         SceneWith("", R"({"id": 1, "name": "Twin"})"),
         {"assets/scenes/Broken7.json: id 1 is used twice"}},
        {"syntax error",
         "{\"format\": 1,\n \"objects\": [\n   {\"id\": 1,, \"name\": \"Comma\"}\n ]}",
         {"assets/scenes/Broken8.json: line 3, column", "syntax error"}},
        {"newer format",
         R"({"format": 2, "objects": []})",
         {"assets/scenes/Broken9.json: format 2 is newer than this build reads (1)"}},
        {"missing format",
         R"({"objects": [{"id": 1, "components": [{"type": "CoreTestProbe"}]}]})",
         {"assets/scenes/Broken10.json: missing \"format\""}},
        {"unknown parent",
         SceneWith("", R"({"id": 4, "parent": 9})"),
         {"assets/scenes/Broken11.json: object 4, field 'parent': unknown object 9"}},
        {"unknown polymorphic type",
         SceneWith(R"("rule": {"type": "TeleportRule"})"),
         {"assets/scenes/Broken12.json: object 1 (DataTestLinker), field 'rule': unknown type "
          "'TeleportRule'"}},
        {"polymorphic type of the wrong kind",
         SceneWith(R"("rule": {"type": "DataTestWaypoint"})"),
         {"field 'rule': type 'DataTestWaypoint' is not a kind of 'DataTestRule'"}},
        {"event call to an operation the target lacks",
         SceneWith(R"("onFire": [{"target": {"ref": 3}, "operation": "Explode"}])"),
         {"assets/scenes/Broken14.json: object 1 (DataTestLinker), field 'onFire[0]': 'Intruder "
          "(DataTestLinker)' "
          "has no operation 'Explode'"}},
        {"misspelled key of an object entry",
         R"({"format": 1, "objects": [{"id": 1, "name": "Typo", "compnents": [{"type": "CoreTestProbe"}]}]})",
         {"assets/scenes/Broken15.json: object 1: unknown key 'compnents'"}},
        {"misspelled key of a component entry",
         R"({"format": 1, "objects": [{"id": 1, "components": [{"type": "CoreTestProbe", "feilds": {}}]}]})",
         {"assets/scenes/Broken16.json: object 1 (CoreTestProbe): unknown key 'feilds'"}},
        {"broken prefab",
         SceneWith("", R"({"id": 4, "prefab": "prefabs/Bad.json"})"),
         {"assets/scenes/Broken17.json: object 4: prefab 'prefabs/Bad.json' could not be loaded",
          "assets/prefabs/Bad.json: object 1 (DataTestLinker), field 'speed': expected a number"}},
        {"override of an object the prefab lacks",
         SceneWith("", R"({"id": 4, "prefab": "prefabs/Fine.json", "overrides": [{"id": 7, "name": "X"}]})"),
         {"assets/scenes/Broken18.json: object 4: override of an unknown object 7 of the prefab"}},
        {"asset path that climbs out of assets/",
         SceneWith(R"("loadout": "../../etc/passwd")"),
         {"assets/scenes/Broken19.json: object 1 (DataTestLinker), field 'loadout': asset '../../etc/passwd' "
          "could "
          "not be loaded",
          "climbs out of assets/"}},
        {"absolute asset path",
         SceneWith(R"("loadout": "/etc/passwd")"),
         {"field 'loadout': asset '/etc/passwd' could not be loaded", "must be relative to assets/"}},
        {"three problems in one file",
         SceneWith(R"("speed": "fast", "count": 1.5, "armed": "yes")"),
         {"field 'speed': expected a number", "field 'count': expected a whole number",
          "field 'armed': expected true or false"}},
        {"layer out of range",
         R"({"format": 1, "objects": [{"id": 1, "layer": 40, "components": [{"type": "CoreTestProbe"}]}]})",
         {"assets/scenes/Broken22.json: object 1, field 'layer': expected a layer index 0-31 or a layer "
          "name"}},
        {"not an object list",
         R"({"format": 1, "objects": {"id": 1}})",
         {"assets/scenes/Broken23.json: missing the list \"objects\""}},
        {"override path into a nested instance that lacks the object",
         SceneWith("",
                   R"({"id": 4, "prefab": "prefabs/Nest.json", "overrides": [{"id": [2, 9], "name": "X"}]})"),
         {"assets/scenes/Broken24.json: object 4: override of an unknown object 2/9 of the prefab"}},
        {"reference path that is not a list of ids",
         SceneWith(R"("target": {"ref": 4, "inner": [2, "one"]})",
                   R"({"id": 4, "prefab": "prefabs/Nest.json"})"),
         {"assets/scenes/Broken25.json: object 1 (DataTestLinker), field 'target': \"inner\" must be an id "
          "or "
          "a list of ids"}},
    };
    // Good takes build index 0, the broken scenes follow from index 1, and Missing goes last
    // without a file being written for it.
    std::vector<std::string> buildList = {"Good"};
    for (std::size_t index = 0; index < cases.size(); ++index) {
        buildList.push_back("Broken" + std::to_string(index));
        assets->Write("scenes/Broken" + std::to_string(index) + ".json", cases[index].file);
    }
    buildList.push_back("Missing");
    // The list must be in place before the first request, since a name outside it is refused
    // without looking for a file.
    engine::SceneManager::SetBuildList(buildList);
    engine::SceneManager::LoadScene("Good");
    Step(1);
    // The loop below compares against Good, so there is no use in going on without it.
    ASSERT_EQ(engine::SceneManager::ActiveScene().GetName(), "Good");
    // Serves as a sign of life. The scene's name alone would not tell a surviving Good from one
    // that was torn down and loaded again; a reference to an object of the first load does.
    const engine::Ref<engine::SceneObject> keeper(engine::SceneManager::ActiveScene().RootObjects().at(0));

    for (std::size_t index = 0; index < cases.size(); ++index) {
        const BrokenCase& row = cases[index];
        // Adds the row's name to failures inside this iteration, as the assertions are shared by
        // all rows.
        SCOPED_TRACE(row.name);
        const std::string scene = "Broken" + std::to_string(index);
        // Both captures are emptied before the request. Otherwise an error of an earlier row could
        // satisfy this one, and hook lines would pile up from row to row.
        engine::Log::ClearCapture();
        HookLog::Clear();
        engine::SceneManager::LoadScene(scene);
        Step(1);
        const std::string errors = LoggedErrors();
        // The closing quote is part of the searched text, so 'Broken1' does not match a message
        // about 'Broken10'.
        EXPECT_NE(errors.find("Scene '" + scene + "' couldn't be loaded"), std::string::npos) << errors;
        // All texts of the row must be found, in no particular order. The row with three bad
        // fields thereby shows that the loader goes on after the first problem and reports the
        // others too.
        for (const std::string& expected : row.expected) {
            EXPECT_NE(errors.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                                << errors;
        }
        // The broken scene did not load, nothing of it ran, and the current scene goes on.
        EXPECT_EQ(engine::SceneManager::ActiveScene().GetName(), "Good");
        // Ends the whole test rather than this row: once Good is gone, the remaining rows have
        // nothing to compare with.
        ASSERT_TRUE(keeper);
        std::vector<std::string> hooks;
        for (const std::string& line : HookLog::Lines()) {
            // Fixed-step lines are left out so that the comparison does not depend on how many
            // fixed passes the step made.
            if (!line.ends_with(".fixed")) {
                hooks.push_back(line);
            }
        }
        // The leading 1 is the frame number, which starts over at HookLog::Clear, so the same two
        // lines are expected for all rows. A create line from Intruder, or a second one from
        // Keeper after a reload, would break the equality.
        EXPECT_EQ(hooks, (std::vector<std::string>{"1 Keeper.update", "1 Keeper.late"}))
            << "only the current scene's hooks run";
    }

    // Missing is in the build list, so the request is accepted and the failure comes from reading
    // the file, unlike a name that isn't listed.
    engine::Log::ClearCapture();
    engine::SceneManager::LoadScene("Missing");
    Step(1);
    EXPECT_NE(LoggedErrors().find("assets/scenes/Missing.json: file not found"), std::string::npos)
        << LoggedErrors();
    EXPECT_TRUE(keeper);
}

// Covers a request by name and one by index that the scene list can't satisfy. Both are made
// before the log is read, so one capture holds both errors.
TEST_F(BrokenFileTest, UnknownSceneNameIsRefusedAtTheRequest) {
    engine::SceneManager::SetBuildList({"Good"});
    engine::Log::ClearCapture();
    engine::SceneManager::LoadScene("Nowhere");
    // The list has one entry, so 0 is the last valid index and 7 lies outside.
    engine::SceneManager::LoadScene(7);
    Step(1);
    const std::string errors = LoggedErrors();
    EXPECT_NE(errors.find("Scene 'Nowhere' couldn't be loaded because it is not in the scene list"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("build index 7"), std::string::npos) << errors;
}

// One row for a direct load through Resources. An empty `file` means that nothing is written at
// `path`, which is how the missing file is expressed.
struct BrokenAssetCase {
    const char* name;
    const char* path;
    std::string file;
    std::string expected;
};

// Loads each path twice without clearing the log in between. The first load must return null and
// log the problem; the second must return null again without adding a line, so the failure has to
// be remembered by path.
TEST_F(BrokenFileTest, BrokenDataAssetsAndPrefabsAreReportedOnceAndLoadAsNull) {
    const std::vector<BrokenAssetCase> cases = {
        {"data asset with an unknown type", "data/a.json", R"({"format": 1, "type": "Nope", "fields": {}})",
         "assets/data/a.json: \"type\" must name a registered data asset type, not 'Nope'"},
        {"data asset with a wrong field", "data/b.json",
         R"({"format": 1, "type": "DataTestLoadout", "fields": {"damage": "lots"}})",
         "assets/data/b.json, field 'damage': expected a number"},
        {"data asset of a newer format", "data/c.json", R"({"format": 5, "type": "DataTestLoadout"})",
         "assets/data/c.json: format 5 is newer than this build reads (1)"},
        {"data asset syntax error", "data/d.json", "{\n\"format\": 1\n\"type\": 2}",
         "assets/data/d.json: line 3"},
        {"prefab with two roots", "prefabs/two.json",
         R"({"format": 1, "objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})",
         "assets/prefabs/two.json: a prefab needs exactly one root object, found 2"},
        {"prefab that contains itself", "prefabs/self.json",
         R"({"format": 1, "objects": [{"id": 1, "prefab": "prefabs/self.json"}]})",
         "assets/prefabs/self.json: the prefab contains itself"},
        {"missing file", "data/none.json", "", "assets/data/none.json: file not found"},
    };
    for (const BrokenAssetCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (!row.file.empty()) {
            assets->Write(row.path, row.file);
        }
        engine::Log::ClearCapture();
        EXPECT_EQ(engine::Resources::Load(row.path), nullptr);
        EXPECT_NE(LoggedErrors().find(row.expected), std::string::npos) << LoggedErrors();
        // Counts captured lines of all levels, not just errors, so a repeat at a lower level would
        // be noticed as well.
        const std::size_t lines = engine::Log::Captured().size();
        EXPECT_EQ(engine::Resources::Load(row.path), nullptr);
        EXPECT_EQ(engine::Log::Captured().size(), lines) << "reported once, not on every load";
    }
    // Both prefab rows have failed by now, so an object left over from a half-built prefab would
    // show up in this count.
    EXPECT_EQ(engine::SceneManager::TemplateScene().ObjectCount(), 0u)
        << "a failed prefab leaves no template";
}

} // namespace
} // namespace veltra::test
