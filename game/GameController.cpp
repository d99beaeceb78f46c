/*
 * Runs one campaign level from cut-scene to exit. OnStart activates the level with the countdown
 * held, and CutsceneProcessing later places the player, enables the interface and releases the
 * countdown. OnUpdate then counts down to failure while kill() advances towards the target. The
 * flag isStop ties these together: it holds the countdown during the cut-scene, a pause and after
 * either outcome. The ways out, next(), restart() and Home(), restore the time scale and load a
 * scene.
 */
#include "game/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/level/LevelGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/AdManager.h"
#include "game/Gamemanager.h"
#include "game/coundown.h"

#include <algorithm>
#include <fmt/format.h>

#include <cmath>

namespace VeltraFPSRuntime {

engine::Ref<GameController> GameController::instance;

namespace {

constexpr float kCutsceneSeconds = 3.0f;
// The level fails just short of zero: with 0.51 s left, a 0.02 s frame leaves 0.49 s and triggers
// it.
constexpr float kFailBelowSeconds = 0.5f;
constexpr int kWeaponCount = 8;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) {
        text->text = std::move(value);
    }
}

/// Level indices whose kill target shows the completion panel at once; the others end through
/// objects placed in the level.
bool CompletesOnKillTarget(int levelIndex) {
    // At the other indices, such as 2 and 4, reaching the target still stops the countdown but
    // shows no panel.
    return levelIndex == 0 || levelIndex == 1 || levelIndex == 3 || levelIndex == 5;
}

/// The scene's navigation mesh is built at load, while every level object is still inactive, so it
/// holds none of them: rebuild it from the live geometry and the selected level's before the level
/// (and its soldiers) come alive.
void BuildNavigation(engine::SceneObject& levelObject) {
    std::vector<engine::LevelGeometry*> geometries = engine::LevelGeometry::All();
    // The selected level is still inactive at this point, so its geometry is gathered through its
    // children.
    for (engine::LevelGeometry* geometry : levelObject.GetComponentsInChildren<engine::LevelGeometry>(true)) {
        // Geometry found both ways must be added once, or its triangles would enter the mesh
        // twice.
        if (std::find(geometries.begin(), geometries.end(), geometry) == geometries.end()) {
            geometries.push_back(geometry);
        }
    }
    engine::LevelTriangles triangles;
    for (const engine::LevelGeometry* geometry : geometries) {
        // Shapes are placed by their object's transform, so geometry from different objects ends
        // up in one world space.
        const engine::Matrix4 toWorld = geometry->GetTransform().LocalToWorldMatrix();
        for (std::size_t index = 0; index < geometry->Shapes().size(); ++index) {
            engine::LevelGeometry::AppendShapeTriangles(geometry->Shapes()[index], toWorld,
                                                        static_cast<std::uint32_t>(index), triangles);
        }
    }
    // With no triangles, Build is not called and the navigation mesh is left as it is.
    if (triangles.indices.empty()) {
        return;
    }
    const engine::Result<bool> built = engine::NavMesh::Build(triangles);
    if (!built) {
        engine::Log::Error(fmt::format("GamePlay: the navigation mesh of '{}' could not be built: {}",
                                       levelObject.GetName(), built.Message()));
    }
}

} // namespace

void Level_Attributes::Register() {
    engine::TypeBuilder<Level_Attributes>("Level_Attributes")
        .Field("LevelObject", &Level_Attributes::LevelObject)
        .Field("spawnpoints", &Level_Attributes::spawnpoints)
        .Field("levelinstruction", &Level_Attributes::levelinstruction)
        .Field("time", &Level_Attributes::time)
        .Field("TotalEnemy", &Level_Attributes::TotalEnemy);
}

void GameController::OnCreate() {
    instance = this;
}

// Reads the stored index at each call: with ten levels, a stored 12 plays 9 and a stored -1 plays
// 0. With no levels the stored value comes back unchecked, so callers must test for an empty list
// before indexing with the result. The early return also keeps std::clamp from getting an upper
// bound of -1, below its lower bound.
int GameController::CurrentLevel() const {
    const int stored = Gamemanager::Selectedlevel();
    if (levels.empty()) {
        return stored;
    }
    const int last = static_cast<int>(levels.size()) - 1;
    const int level = std::clamp(stored, 0, last);
    if (level != stored) {
        engine::Log::Warning(fmt::format(
            "GamePlay: stored level {} is not one of the levels 0-{}; playing {}", stored, last, level));
    }
    return level;
}

// The array order maps the index to the object, so an eleventh cut-scene needs an entry here as
// well as a field. Null means either an index out of range or an unset reference.
engine::SceneObject* GameController::Cutscene(int levelIndex) const {
    const engine::Ref<engine::SceneObject>* cutscenes[] = {&cutscene1, &cutscene2, &cutscene3, &cutscene4,
                                                           &cutscene5, &cutscene6, &cutscene7, &cutscene8,
                                                           &cutscene9, &cutscene10};
    if (levelIndex < 0 || levelIndex >= static_cast<int>(std::size(cutscenes))) {
        return nullptr;
    }
    return cutscenes[levelIndex]->Get();
}

// The array follows the weapon indices given to Gamemanager::IsWeaponOwned(), not the order in
// which the fields are declared. There is no range check: shopIndex must be 0 to 7.
engine::SceneObject* GameController::WeaponButton(int shopIndex) const {
    const engine::Ref<engine::SceneObject>* buttons[kWeaponCount] = {
        &Pistbtn, &vectorbtn, &AKbtn, &Arbtn, &Mp4btn, &Machbtn, &Shotbtn, &SNIPbtn};
    return buttons[shopIndex]->Get();
}

void GameController::OnStart() {
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->HideMRECAd();
    }
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        if (engine::SceneObject* button = WeaponButton(weapon)) {
            // A weapon's button shows only while the weapon is not owned.
            button->SetActive(!Gamemanager::IsWeaponOwned(weapon));
        }
    }
    // The time left is still 0 here, so without this the first OnUpdate would fail the level. It
    // is set before the empty-list return so that this case is covered too.
    isStop = true;
    if (levels.empty()) {
        engine::Log::Error("GamePlay: the GameController has no levels");
        return;
    }
    const int level = CurrentLevel();
    if (engine::SceneObject* cutscene = Cutscene(level)) {
        cutscene->SetActive(true);
        // The routine also places the player and enables the interface and camera, so a level
        // without a cut-scene gets none of that either.
        StartRoutine(CutsceneProcessing(level));
    } else {
        engine::Log::Warning(
            fmt::format("GamePlay: level {} has no cut-scene, so its countdown never starts", level));
    }
    const Level_Attributes& attributes = levels[static_cast<std::size_t>(level)];
    SetText(instruction, attributes.levelinstruction);
    if (engine::SceneObject* levelObject = attributes.LevelObject.Get()) {
        BuildNavigation(*levelObject);
        levelObject->SetActive(true);
    }
}

// Everything after the wait runs in one go, so OnUpdate cannot see isStop cleared while the time
// left is still 0. The level index is passed in, so a change to the stored level during the wait
// has no effect here.
engine::Routine GameController::CutsceneProcessing(int levelIndex) {
    co_await engine::WaitForSeconds{kCutsceneSeconds};
    if (engine::SceneObject* cutscene = Cutscene(levelIndex)) {
        cutscene->SetActive(false);
    }
    isStop = false;
    if (UI) {
        if (auto* canvas = UI->GetComponent<engine::Canvas>()) {
            canvas->SetEnabled(true);
        }
    }
    const Level_Attributes& attributes = levels[static_cast<std::size_t>(levelIndex)];
    // The player is placed before the rig comes alive, so its camera control starts from the spawn
    // point's heading instead of turning the player back to where it stood.
    if (player && attributes.spawnpoints) {
        const engine::Transform& spawn = attributes.spawnpoints->GetTransform();
        player->GetTransform().SetPositionAndRotation(spawn.GetPosition(), spawn.GetRotation());
    }
    SetActive(cammm, true);
    // The countdown starts from the level's full time only now, so the cut-scene costs the player
    // nothing.
    time = attributes.time;
    WriteTimer();
    SetText(Totalcount, std::to_string(attributes.TotalEnemy));
}

void GameController::OnUpdate() {
    if (time > 0.0f && !isStop) {
        time -= engine::Time::DeltaTime();
    }
    // Tested after the subtraction, so the level fails in the same frame that crosses the limit.
    // Setting isStop keeps this from repeating each frame, and zeroing the time makes the timer
    // read 00: 00 rather than 00: 01.
    if (time < kFailBelowSeconds && !isStop) {
        time = 0.0f;
        SetActive(levelFailed, true);
        isStop = true;
    }
    // Runs while stopped as well, so the text keeps showing the held time.
    DisplayTime(time);
}

// Adding a second before rounding down keeps the display above zero while time is left. For
// example, 59.2 becomes 60.2 and shows 01: 00, and 0.7 becomes 1.7 and shows 00: 01. Exactly 0
// gets no extra second and shows 00: 00.
void GameController::DisplayTime(float t) {
    if (t < 0.0f) {
        t = 0.0f;
    } else if (t > 0.0f) {
        t += 1.0f;
    }
    minutes = std::floor(t / 60.0f);
    seconds = std::floor(std::fmod(t, 60.0f));
    WriteTimer();
}

void GameController::WriteTimer() {
    SetText(timerTxT, fmt::format("{:02}: {:02}", static_cast<int>(minutes), static_cast<int>(seconds)));
}

// Two counters run here: totalEnemy counts every kill for the display, while enemy starts at 1 and
// stops at the target. With a TotalEnemy of 3, the first two kills raise enemy to 3 and the third
// completes the level. Later kills still raise the displayed count and take the completed branch
// again.
void GameController::kill() {
    ++totalEnemy;
    SetText(enemycount, std::to_string(totalEnemy));
    if (levels.empty()) {
        return;
    }
    const int level = CurrentLevel();
    if (enemy >= levels[static_cast<std::size_t>(level)].TotalEnemy) {
        isStop = true;
        if (CompletesOnKillTarget(level)) {
            engine::Log::Info("Player");
            SetActive(levelComplete, true);
        }
    } else if (GameController* current = instance.Get()) {
        ++current->enemy;
    }
}

// The unlocked value works as a count of playable levels. With 4 unlocked, finishing index 3
// selects 4 and raises the count to 5; replaying index 1 selects 2 and leaves the count at 4,
// because 2 is not the first locked level.
void GameController::next() {
    coundown::Create(intersitial);
    // Lifts the zero time scale that timestop() or levelfailedd() may have left behind.
    engine::Time::SetTimeScale(1.0f);
    const int levelCount = static_cast<int>(levels.size());
    const int following = CurrentLevel() + 1;
    if (levelCount == 0) {
        engine::Log::Error("GamePlay: the GameController has no levels; progress is left as it was");
    } else if (following < levelCount) {
        Gamemanager::Selectedlevel(following);
        if (Gamemanager::UnlockedLevel() == following) {
            Gamemanager::UnlockedLevel(following + 1);
        }
    } else {
        // The last level is done: stay on it and make every level playable.
        Gamemanager::Selectedlevel(levelCount - 1);
        Gamemanager::UnlockedLevel(levelCount);
    }
    engine::SceneManager::LoadScene("LevelSelection");
}

// Reloads the active scene by its build index. The stored level is untouched, so the same level is
// played again.
void GameController::restart() {
    engine::Time::SetTimeScale(1.0f);
    coundown::Create(intersitial);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveScene().GetBuildIndex());
}

void GameController::Home() {
    coundown::Create(intersitial);
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene("MainMenu");
}

void GameController::timestop() {
    isStop = true;
    engine::Time::SetTimeScale(0.0f);
}

// The countdown continues from the time it held. If less than 0.5 s is left, the next OnUpdate
// fails the level.
void GameController::timeresume() {
    isStop = false;
    engine::Time::SetTimeScale(1.0f);
    if (AdManager* ads = AdManager::Instance.Get()) {
        ads->HideMRECAd();
    }
}

// Unlike the countdown's own failure in OnUpdate, this also freezes scaled time, so play stops
// behind the panel.
void GameController::levelfailedd() {
    SetActive(levelFailed, true);
    isStop = true;
    engine::Time::SetTimeScale(0.0f);
}

// Level_Attributes goes first, as it is the element type of the levels field.
void GameController::Register() {
    Level_Attributes::Register();
    engine::TypeBuilder<GameController>("GameController")
        .Base<engine::Component>()
        .Field("levels", &GameController::levels)
        .Field("player", &GameController::player)
        .Field("vectorbtn", &GameController::vectorbtn)
        .Field("AKbtn", &GameController::AKbtn)
        .Field("Arbtn", &GameController::Arbtn)
        .Field("SNIPbtn", &GameController::SNIPbtn)
        .Field("Pistbtn", &GameController::Pistbtn)
        .Field("Shotbtn", &GameController::Shotbtn)
        .Field("Machbtn", &GameController::Machbtn)
        .Field("Mp4btn", &GameController::Mp4btn)
        .Field("instruction", &GameController::instruction)
        .Field("levelComplete", &GameController::levelComplete)
        .Field("levelFailed", &GameController::levelFailed)
        .Field("intersitial", &GameController::intersitial)
        .Field("minutes", &GameController::minutes)
        .Field("seconds", &GameController::seconds)
        .Field("time", &GameController::time)
        .Field("isStop", &GameController::isStop)
        .Field("timerTxT", &GameController::timerTxT)
        .Field("enemy", &GameController::enemy)
        .Field("totalEnemy", &GameController::totalEnemy)
        .Field("enemycount", &GameController::enemycount)
        .Field("Totalcount", &GameController::Totalcount)
        .Field("heal", &GameController::heal)
        .Field("UI", &GameController::UI)
        .Field("cammm", &GameController::cammm)
        .Field("cutscene1", &GameController::cutscene1)
        .Field("cutscene2", &GameController::cutscene2)
        .Field("cutscene3", &GameController::cutscene3)
        .Field("cutscene4", &GameController::cutscene4)
        .Field("cutscene5", &GameController::cutscene5)
        .Field("cutscene6", &GameController::cutscene6)
        .Field("cutscene7", &GameController::cutscene7)
        .Field("cutscene8", &GameController::cutscene8)
        .Field("cutscene9", &GameController::cutscene9)
        .Field("cutscene10", &GameController::cutscene10)
        .Operation("kill", &GameController::kill)
        .Operation("next", &GameController::next)
        .Operation("restart", &GameController::restart)
        .Operation("Home", &GameController::Home)
        .Operation("timestop", &GameController::timestop)
        .Operation("timeresume", &GameController::timeresume)
        .Operation("levelfailedd", &GameController::levelfailedd)
        .Operation("DisplayTime", &GameController::DisplayTime);
}

} // namespace VeltraFPSRuntime
