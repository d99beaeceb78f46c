#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/data/EventList.h"
#include "tests/engine/core/Probe.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltra::test {

/// A record stored by value in a list.
struct Waypoint {
    engine::Vector3 position{0.0f};
    float wait = 0.0f;
    engine::Ref<engine::SceneObject> marker;
};

/// A polymorphic record: files and copies keep the concrete type.
struct Rule {
    virtual ~Rule() = default;
    virtual std::string Kind() const = 0;
    int priority = 0;
};

struct DelayRule final : Rule {
    std::string Kind() const override { return "delay"; }

    float delay = 0.0f;
};

struct CountRule final : Rule {
    std::string Kind() const override { return "count"; }

    int count = 0;
};

/// A data asset with a few fields.
class Loadout final : public engine::DataAsset {
public:
    float damage = 10.0f;
    int rounds = 30;
    std::string title;
    int loadedCalls = 0;

    void OnLoaded() override { ++loadedCalls; }
};

/// A probe with one field of every kind the data layer handles. Its creation hook also records where
/// `target` points ("target=<path>"), to show references are final before any hook runs.
class Linker final : public Probe {
public:
    float speed = 1.0f;
    int count = 0;
    bool armed = false;
    std::string title;
    engine::Vector3 offset{0.0f};
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Linker> peer;
    engine::Ref<Probe> outside;
    engine::Ref<Loadout> loadout;
    std::vector<Waypoint> waypoints;
    std::unique_ptr<Rule> rule;
    std::vector<std::unique_ptr<Rule>> rules;
    engine::EventList onFire;

    /// Run-time state, not registered.
    std::vector<int> received;
    engine::Ref<engine::SceneObject> aimedAt;

    void Receive(int value);

    void Aim(engine::SceneObject* at) { aimedAt = at; }

protected:
    void OnCreate() override;
};

/// Registers Probe, the records, Loadout and Linker ("DataTestLinker").
void RegisterDataTestTypes();

/// A temporary assets folder installed as the assets root for one test, removed afterwards.
class AssetFolder {
public:
    AssetFolder();
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    /// Writes `text` to `relativePath` under the folder (folders created as needed).
    void Write(const std::string& relativePath, std::string_view text) const;

    const std::filesystem::path& Root() const { return root; }

private:
    std::filesystem::path root;
};

/// The error lines of the log, joined by new lines.
std::string LoggedErrors();

} // namespace veltra::test
