/*
 * Collects the state of the run into one nested value and writes it as JSON. MakeSnapshot gathers
 * times, log lines, objects and settings; objects go through DumpObject and DumpComponent, which
 * read the registered fields by reflection and leave references to DumpWriter. The data comes from
 * the live engine, so a snapshot must be taken before StopEngine. WriteDump adds the snapshots a
 * scenario took earlier, under their names.
 */
#include "app/Dump.h"

#include "engine/core/Find.h"
#include "engine/core/Hooks.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/Json.h"
#include "engine/data/Reflection.h"
#include "engine/settings/Settings.h"

namespace veltra {
namespace {

/// References appear as the referenced object's path, assets as their path.
class DumpWriter final : public engine::WriteContext {
public:
    // Turns a pointer into text instead of descending into the target, so objects that refer to
    // each other cannot make the dump endless. The plain name is the last resort for kinds not
    // tested for.
    engine::Value WriteReference(const engine::Object* object) override {
        if (object == nullptr) {
            return engine::Value();
        }
        if (const auto* sceneObject = dynamic_cast<const engine::SceneObject*>(object)) {
            return engine::Value(engine::ObjectPath(*sceneObject));
        }
        // A component is shown by the path of its owner, so references to two components of one
        // object look alike.
        if (const auto* component = dynamic_cast<const engine::Component*>(object)) {
            return engine::Value(engine::ObjectPath(component->GetSceneObject()));
        }
        if (const auto* asset = dynamic_cast<const engine::Asset*>(object)) {
            // Falls back to the name when the asset has no path.
            return engine::Value(asset->GetPath().empty() ? asset->GetName() : asset->GetPath());
        }
        return engine::Value(object->GetName());
    }
};

engine::Value DumpComponent(const engine::Component& component, DumpWriter& writer) {
    engine::Value entry = engine::Value::MakeMap();
    entry.Set("type", engine::Value(component.TypeName()));
    entry.Set("enabled", engine::Value(component.IsEnabled()));
    const engine::TypeInfo* type = engine::TypeRegistry::Of(component);
    // A component whose type is not registered still gets an empty map, so "fields" is present
    // either way.
    entry.Set("fields", type != nullptr
                            ? type->WriteFields(static_cast<const engine::Object*>(&component), writer)
                            : engine::Value::MakeMap());
    return entry;
}

// Describes this object alone. DumpSubtree adds the children itself, so including them here would
// repeat them.
engine::Value DumpObject(const engine::SceneObject& object, DumpWriter& writer) {
    engine::Value entry = engine::Value::MakeMap();
    entry.Set("path", engine::Value(engine::ObjectPath(object)));
    entry.Set("name", engine::Value(object.GetName()));
    entry.Set("active", engine::Value(object.ActiveSelf()));
    entry.Set("activeInHierarchy", engine::Value(object.ActiveInHierarchy()));
    entry.Set("tag", engine::Value(object.GetTag()));
    entry.Set("layer", engine::Value(object.GetLayer()));
    engine::Value components = engine::Value::MakeArray();
    for (const auto& component : object.Components()) {
        components.Append(DumpComponent(*component, writer));
    }
    entry.Set("components", std::move(components));
    return entry;
}

/// The object and everything below it, parents before children.
void DumpSubtree(const engine::SceneObject& object, DumpWriter& writer, engine::Value& objects) {
    objects.Append(DumpObject(object, writer));
    for (const engine::Transform* child : object.GetTransform().Children()) {
        DumpSubtree(child->GetSceneObject(), writer, objects);
    }
}

engine::Value DumpSettings() {
    engine::Value settings = engine::Value::MakeMap();
    for (const auto& entry : engine::Settings::Store().Entries()) {
        // The generic lambda is compiled for each alternative of the variant, so the Value is
        // built from the type the entry really holds.
        std::visit([&](const auto& value) { settings.Set(entry.key, engine::Value(value)); }, entry.value);
    }
    return settings;
}

engine::Value DumpLog() {
    engine::Value lines = engine::Value::MakeArray();
    for (const auto& line : engine::Log::Captured()) {
        engine::Value entry = engine::Value::MakeMap();
        entry.Set("frame", engine::Value(static_cast<std::int64_t>(line.frame)));
        entry.Set("level", engine::Value(engine::Log::LevelName(line.level)));
        entry.Set("text", engine::Value(line.text));
        lines.Append(std::move(entry));
    }
    return lines;
}

} // namespace

engine::Value MakeSnapshot(const std::vector<std::string>& only) {
    engine::Value snapshot = engine::Value::MakeMap();
    snapshot.Set("frame", engine::Value(static_cast<std::int64_t>(engine::Time::FrameCount())));
    snapshot.Set("time", engine::Value(engine::Time::PreciseTime()));
    snapshot.Set("realtime", engine::Value(engine::Time::RealtimeSinceStartup()));
    snapshot.Set("timeScale", engine::Value(engine::Time::TimeScale()));
    snapshot.Set("scene", engine::Value(engine::SceneManager::ActiveScene().GetName()));
    snapshot.Set("log", DumpLog());
    DumpWriter writer;
    engine::Value objects = engine::Value::MakeArray();
    // Without paths, the objects of the live scenes go in as one flat list; "path" shows where
    // each belongs.
    if (only.empty()) {
        for (engine::Scene* scene : engine::SceneManager::LiveScenes()) {
            for (engine::SceneObject* object : scene->Objects()) {
                objects.Append(DumpObject(*object, writer));
            }
        }
    }
    // Overlapping paths are not merged: asking for a parent and its child lists the child twice,
    // once below the parent and once by itself.
    for (const std::string& path : only) {
        if (const engine::SceneObject* object = engine::FindByPath(path)) {
            DumpSubtree(*object, writer, objects);
        }
    }
    snapshot.Set("objects", std::move(objects));
    snapshot.Set("settings", DumpSettings());
    return snapshot;
}

bool WriteDump(const std::filesystem::path& file, const std::map<std::string, engine::Value>& snapshots) {
    // Taken without paths, so the top level of the file describes the live scenes in full at the
    // moment of the call.
    engine::Value dump = MakeSnapshot();
    engine::Value named = engine::Value::MakeMap();
    // The map iterates by name, so snapshots are added in that order, not in the order they were
    // taken. With none, "snapshots" is an empty map.
    for (const auto& [name, snapshot] : snapshots) {
        named.Set(name, snapshot);
    }
    dump.Set("snapshots", std::move(named));
    return engine::WriteJsonFile(file, dump);
}

} // namespace veltra
