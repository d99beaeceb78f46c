/*
 * Builds scenes, prefabs and data assets from JSON documents. Scenes and prefabs share
 * ObjectFileLoader, which works in three passes: create objects and components, link parents, then
 * fill the fields queued on the way, so that references may point forward in the file. What gets
 * an id is recorded in one map, through which FileReader turns references into pointers. Problems
 * are collected instead of stopping at the first, and a single one makes the load fail and
 * discards the created objects. InstallDataModule connects these functions to Resources and
 * SceneManager and has to run before either is asked for a file.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/SceneGraph.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Json.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/data/Resources.h"
#include "engine/data/detail/Copy.h"
#include "engine/data/detail/ObjectFile.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <set>

namespace engine {
namespace {

/// An object of the file: its own id with an empty path, or a prefab instance's id with the path of
/// the object inside that instance.
using LocalKey = std::pair<long long, LocalPath>;

/// Reads the path inside an instance: an inner id, or a list of ids that goes down nested instances.
bool ReadInnerPath(const Value& value, LocalPath& path) {
    // The number 7 gives {7} and the list [7, 3] gives {7, 3}. An empty list is refused, because
    // an empty path already stands for the instance itself. After a false return the path may hold
    // the steps read so far.
    path.clear();
    if (value.IsNumber()) {
        path.push_back(value.AsInt());
        return true;
    }
    if (!value.IsArray() || value.AsArray().empty()) {
        return false;
    }
    for (const Value& step : value.AsArray()) {
        if (!step.IsNumber()) {
            return false;
        }
        path.push_back(step.AsInt());
    }
    return true;
}

// Text for messages only: {7, 3} is shown as "7/3".
std::string ShownInnerPath(const LocalPath& path) {
    return fmt::format("{}", fmt::join(path, "/"));
}

/// Resolves references in a file: {"ref": id}, {"ref": instance, "inner": id} or
/// {"ref": instance, "inner": [nested instance, ..., id]} to objects of the file, "path" or
/// {"asset": "path"} to assets.
class FileReader final : public ReadContext {
public:
    // Keeps a reference to the map, not a copy: the map has to outlive the reader, and objects
    // registered later are found too.
    explicit FileReader(const std::map<LocalKey, Object*>& localObjects) : locals(localObjects) {}

    // Returns null with `problem` filled when nothing fits. A bare number 5 means the same as
    // {"ref": 5}, and in a map a text "asset" wins over "ref".
    Object* ResolveReference(const Value& value, std::string& problem) override {
        if (value.IsString()) {
            return LoadAsset(value.AsString(), problem);
        }
        if (value.IsNumber()) {
            return Local({value.AsInt(), {}}, problem);
        }
        if (value.IsMap()) {
            if (const Value* asset = value.Find("asset"); asset != nullptr && asset->IsString()) {
                return LoadAsset(asset->AsString(), problem);
            }
            if (const Value* ref = value.Find("ref"); ref != nullptr && ref->IsNumber()) {
                // Stays empty when there is no "inner", which makes the key that of the file's own
                // object.
                LocalPath path;
                const Value* inner = value.Find("inner");
                if (inner != nullptr && !ReadInnerPath(*inner, path)) {
                    problem = "\"inner\" must be an id or a list of ids";
                    return nullptr;
                }
                return Local({ref->AsInt(), std::move(path)}, problem);
            }
        }
        problem = "expected a reference: {\"ref\": id} or an asset path";
        return nullptr;
    }

private:
    Object* Local(LocalKey key, std::string& problem) const {
        const auto found = locals.find(key);
        if (found == locals.end()) {
            problem = key.second.empty() ? fmt::format("reference to unknown object {}", key.first)
                                         : fmt::format("reference to unknown object {} inside instance {}",
                                                       ShownInnerPath(key.second), key.first);
            return nullptr;
        }
        return found->second;
    }

    // Resources::Load logs the cause the first time and is silent for a path that already failed,
    // so the problem is reported here for each reference that needs the asset.
    static Object* LoadAsset(const std::string& path, std::string& problem) {
        Asset* asset = Resources::Load(path);
        if (asset == nullptr) {
            problem = fmt::format("asset '{}' could not be loaded", path);
        }
        return asset;
    }

    const std::map<LocalKey, Object*>& locals;
};

// Field values waiting for the last pass. `fields` points into the parsed document, which
// therefore has to stay alive and unchanged until ReadFields has run. `place` is kept as text
// because the entry it describes is no longer at hand by then.
struct Pending {
    Component* component;
    const Value* fields;
    std::string place;
};

// The keys accepted in an entry of "objects". A new key has to be listed here as well as read, or
// CheckKeys makes files that use it fail to load.
constexpr std::string_view kObjectKeys[] = {"id",     "name",       "tag",      "layer",
                                            "active", "position",   "rotation", "scale",
                                            "parent", "components", "prefab",   "overrides"};
constexpr std::string_view kComponentKeys[] = {"id", "type", "enabled", "fields"};
// An override may address an object or a component, so this list joins the keys of both.
constexpr std::string_view kOverrideKeys[] = {"id",       "name",     "tag",   "layer",   "active",
                                              "position", "rotation", "scale", "enabled", "fields"};

// Loads one document into a scene. Ids, queued fields and problems add up over its lifetime, so
// each document gets its own loader. The maps do not own the objects they point to; after a failed
// load the caller has to call Discard.
class ObjectFileLoader {
public:
    ObjectFileLoader(std::string_view sourceName, Scene& target) : source(sourceName), scene(target) {}

    bool Load(const Value& document) {
        if (!document.IsMap()) {
            Problem(fmt::format("{}: expected an object with \"format\" and \"objects\"", source));
            return false;
        }
        const Value* format = document.Find("format");
        if (format == nullptr || !format->IsNumber()) {
            // A missing version is noted but reading goes on, so that the other mistakes of the
            // file are reported in the same run. A newer version stops at once, since its entries
            // may mean something else.
            Problem(fmt::format("{}: missing \"format\" (the file format version)", source));
        } else if (format->AsInt() > kDataFormatVersion) {
            Problem(fmt::format("{}: format {} is newer than this build reads ({})", source, format->AsInt(),
                                kDataFormatVersion));
            return false;
        }
        const Value* objects = document.Find("objects");
        if (objects == nullptr || !objects->IsArray()) {
            Problem(fmt::format("{}: missing the list \"objects\"", source));
            return false;
        }
        for (const Value& entry : objects->AsArray()) {
            CreateObject(entry);
        }
        // Parents need a pass of their own because a child may be listed before its parent.
        for (const Value& entry : objects->AsArray()) {
            LinkParent(entry);
        }
        // Runs last, when the ids of objects, components and prefab instances are registered, so a
        // field may refer to something further down the file.
        ReadFields();
        return problems.empty();
    }

    std::vector<std::string>& Problems() { return problems; }

    const std::map<LocalKey, Object*>& Locals() const { return locals; }

    // Follows ascending id, not file order, because it walks an ordered map. Objects inside prefab
    // instances are not considered, since that map holds just the file's own entries.
    std::vector<SceneObject*> Roots() const {
        std::vector<SceneObject*> roots;
        for (const auto& [id, object] : objectsById) {
            if (object->GetTransform().GetParent() == nullptr) {
                roots.push_back(object);
            }
        }
        return roots;
    }

    /// Frees what was created (after a failure).
    void Discard() {
        // Roots() has finished walking the hierarchy before the first object is freed. Locals()
        // still holds the old pointers afterwards and must not be used; Problems() stays valid for
        // the caller.
        for (SceneObject* root : Roots()) {
            SceneGraph::Discard(*root);
        }
        objectsById.clear();
    }

private:
    void Problem(std::string text) { problems.push_back(std::move(text)); }

    /// A misspelled key would otherwise be dropped without a word.
    template <std::size_t N>
    void CheckKeys(const Value& entry, const std::string_view (&known)[N], const std::string& place) {
        // An entry that is not a map has no members here and passes without a message.
        for (const auto& [key, value] : entry.AsMembers()) {
            if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
                Problem(fmt::format("{}: unknown key '{}'", place, key));
            }
        }
    }

    std::string Place(long long id) const { return fmt::format("{}: object {}", source, id); }

    // Objects and components of a file share one range of ids: a component with id 5 clashes with
    // an object with id 5. On a clash the first owner keeps the id.
    bool Register(LocalKey key, Object* object) {
        if (!locals.emplace(key, object).second) {
            Problem(fmt::format("{}: id {} is used twice", source, key.first));
            return false;
        }
        return true;
    }

    // First pass for one entry. The object is registered before its header, components and
    // overrides are read; a rejected entry adds a problem and leaves the rest of the list to be
    // read.
    void CreateObject(const Value& entry) {
        const Value* idValue = entry.Find("id");
        if (!entry.IsMap() || idValue == nullptr || !idValue->IsNumber()) {
            Problem(fmt::format("{}: an object without a numeric \"id\"", source));
            return;
        }
        const long long id = idValue->AsInt();
        SceneObject* object = nullptr;
        if (const Value* prefabPath = entry.Find("prefab")) {
            object = CreatePrefabInstance(id, *prefabPath);
        } else {
            object = SceneGraph::CreateObject("Object", scene, true);
        }
        // A null object was already reported by CreatePrefabInstance. An object with a duplicate
        // id is freed here because it never reaches objectsById, where Discard would look for it.
        if (object == nullptr || !Register({id, {}}, object)) {
            if (object != nullptr) {
                SceneGraph::Discard(*object);
            }
            return;
        }
        objectsById[id] = object;
        CheckKeys(entry, kObjectKeys, Place(id));
        // For a prefab instance these keys land on the root of the copy, so an entry can give the
        // instance its own name or position.
        ReadObjectHeader(id, entry, *object);
        if (const Value* components = entry.Find("components")) {
            CreateComponents(id, *components, *object);
        }
        // Comes after the instance was created, which registered the inner objects that overrides
        // address.
        if (const Value* overrides = entry.Find("overrides")) {
            ApplyOverrides(id, *overrides);
        }
    }

    // Copies the prefab's template into the scene and gives the inner objects their addresses.
    // Returns null after reporting a problem if the path is not text or the prefab cannot be
    // loaded.
    SceneObject* CreatePrefabInstance(long long id, const Value& path) {
        if (!path.IsString()) {
            Problem(fmt::format("{}, field 'prefab': expected an asset path", Place(id)));
            return nullptr;
        }
        // Can lead back into this class: a prefab that is not cached yet is read by a loader of
        // its own, which may create instances in turn.
        auto* prefab = Resources::Load<Prefab>(path.AsString());
        if (prefab == nullptr || prefab->Root() == nullptr) {
            Problem(fmt::format("{}: prefab '{}' could not be loaded", Place(id), path.AsString()));
            return nullptr;
        }
        std::unordered_map<ObjectId, Object*> mapping;
        std::vector<std::string> copyProblems;
        SceneObject* copy = detail::CopyHierarchy(*prefab->Root(), scene, mapping, copyProblems);
        for (auto& problem : copyProblems) {
            Problem(fmt::format("{}: {}", Place(id), problem));
        }
        // Done before the entry's header is read, so an "active" key there comes after the
        // template's value.
        SceneGraph::SetActiveFlag(*copy, prefab->Root()->ActiveSelf());
        // Joins two maps: the prefab's path to a template id, and the template id to its copy. If
        // object 3 sits in nested instance 7 of the prefab and this instance has id 10, the copy
        // is registered as {10, {7, 3}} and is reached by {"ref": 10, "inner": [7, 3]}. Template
        // ids without a copy are skipped.
        for (const auto& [innerPath, templateId] : prefab->LocalIds()) {
            if (const auto found = mapping.find(templateId); found != mapping.end()) {
                locals.emplace(LocalKey{id, innerPath}, found->second);
            }
        }
        return copy;
    }

    // Each reader has its own place and problem list, so its findings are moved over to the
    // loader's list, where they make the load fail.
    void ReadObjectHeader(long long id, const Value& entry, SceneObject& object) {
        FileReader reader(locals);
        reader.SetPlace(Place(id));
        detail::ReadObjectHeader(entry, object, reader);
        for (const auto& problem : reader.Problems()) {
            Problem(problem);
        }
    }

    // Adds the components of one entry in file order. A faulty component is reported and skipped,
    // so the ones after it are still checked.
    void CreateComponents(long long objectId, const Value& components, SceneObject& object) {
        if (!components.IsArray()) {
            Problem(fmt::format("{}, field 'components': expected a list", Place(objectId)));
            return;
        }
        for (const Value& entry : components.AsArray()) {
            const Value* typeName = entry.Find("type");
            const Value* idValue = entry.Find("id");
            if (typeName == nullptr || !typeName->IsString()) {
                Problem(fmt::format("{}: a component without \"type\"", Place(objectId)));
                continue;
            }
            const TypeInfo* type = TypeRegistry::Find(typeName->AsString());
            // An unknown type is not reported here but below, where the failed creation covers it.
            if (type != nullptr) {
                CheckKeys(entry, kComponentKeys, fmt::format("{} ({})", Place(objectId), type->Name()));
            }
            if (type != nullptr && type->Id() == std::type_index(typeid(Transform))) {
                // Every object has its transform already: the entry sets that one.
                Transform& transform = object.GetTransform();
                if (idValue != nullptr && idValue->IsNumber()) {
                    // Makes the transform reachable by the id of its entry, like a component that
                    // was created from one.
                    Register({idValue->AsInt(), {}}, &transform);
                }
                if (const Value* fields = entry.Find("fields")) {
                    pending.push_back(
                        {&transform, fields, fmt::format("{} ({})", Place(objectId), type->Name())});
                }
                continue;
            }
            std::unique_ptr<Object> created = type != nullptr ? type->CreateObject() : nullptr;
            // Fails for an unknown type, where nothing was created, and for a registered type that
            // is not a component. In the second case `created` still owns the object and frees it.
            if (dynamic_cast<Component*>(created.get()) == nullptr) {
                Problem(
                    fmt::format("{}: unknown component type '{}'", Place(objectId), typeName->AsString()));
                continue;
            }
            // Ownership goes from `created` through this raw pointer to the object. The pointer is
            // used further on, for the id and for the queued fields.
            auto* component = static_cast<Component*>(created.release());
            if (const Value* enabled = entry.Find("enabled")) {
                // Set before the component joins the object, so it arrives with its final state. A
                // value that is neither a boolean nor a whole number counts as true.
                component->SetEnabled(enabled->AsBool(true));
            }
            object.AddComponent(std::unique_ptr<Component>(component));
            // The id is optional. Without one the component works, but no reference in the file
            // can name it.
            if (idValue != nullptr && idValue->IsNumber()) {
                Register({idValue->AsInt(), {}}, component);
            }
            if (const Value* fields = entry.Find("fields")) {
                pending.push_back({component, fields, fmt::format("{} ({})", Place(objectId), type->Name())});
            }
        }
    }

    // Changes inner objects of the instance just created. Headers and enabled flags are applied at
    // once; fields are queued like those of other components, so they may refer to objects created
    // later.
    void ApplyOverrides(long long instanceId, const Value& overrides) {
        if (!overrides.IsArray()) {
            Problem(fmt::format("{}, field 'overrides': expected a list", Place(instanceId)));
            return;
        }
        for (const Value& entry : overrides.AsArray()) {
            const Value* inner = entry.Find("id");
            LocalPath path;
            if (inner == nullptr || !ReadInnerPath(*inner, path)) {
                Problem(fmt::format("{}: an override needs an \"id\" (an id or a list of ids)",
                                    Place(instanceId)));
                continue;
            }
            // Looks under this instance's id, so an override cannot reach into another instance or
            // the file's own objects.
            const auto found = locals.find({instanceId, path});
            if (found == locals.end()) {
                Problem(fmt::format("{}: override of an unknown object {} of the prefab", Place(instanceId),
                                    ShownInnerPath(path)));
                continue;
            }
            const std::string place =
                fmt::format("{}, inner object {}", Place(instanceId), ShownInnerPath(path));
            CheckKeys(entry, kOverrideKeys, place);
            // The object's actual type decides which keys are read: a scene object takes the
            // header keys, a component "enabled" and "fields".
            if (auto* object = dynamic_cast<SceneObject*>(found->second)) {
                FileReader reader(locals);
                reader.SetPlace(place);
                detail::ReadObjectHeader(entry, *object, reader);
                for (const auto& problem : reader.Problems()) {
                    Problem(problem);
                }
            } else if (auto* component = dynamic_cast<Component*>(found->second)) {
                if (const Value* enabled = entry.Find("enabled")) {
                    component->SetEnabled(enabled->AsBool(true));
                }
                if (const Value* fields = entry.Find("fields")) {
                    pending.push_back({component, fields, place});
                }
            }
        }
    }

    void LinkParent(const Value& entry) {
        const Value* idValue = entry.Find("id");
        const Value* parentValue = entry.Find("parent");
        // No parent, or null, leaves the object a root. An entry without an id was reported when
        // objects were created.
        if (idValue == nullptr || parentValue == nullptr || parentValue->IsNull()) {
            return;
        }
        const auto child = objectsById.find(idValue->AsInt());
        const auto parent = objectsById.find(parentValue->AsInt());
        // Creating the child failed and was reported then, so nothing is added here.
        if (child == objectsById.end()) {
            return;
        }
        if (parent == objectsById.end()) {
            Problem(fmt::format("{}, field 'parent': unknown object {}", Place(idValue->AsInt()),
                                parentValue->AsInt()));
            return;
        }
        Transform& childTransform = child->second->GetTransform();
        // Keeps the hierarchy free of loops. If 1 names 2 as parent and 2 names 1, the first link
        // is made; for the second, 1 is already below 2 and the link is refused.
        if (parent->second->GetTransform().IsChildOf(childTransform)) {
            Problem(fmt::format("{}, field 'parent': object {} is its own ancestor", Place(idValue->AsInt()),
                                parentValue->AsInt()));
            return;
        }
        childTransform.SetParent(&parent->second->GetTransform(), false);
    }

    // Last pass, in the order the fields were queued: if two overrides address one component, the
    // later one in the file is read later. Problems of one component do not keep the others from
    // being read.
    void ReadFields() {
        for (const Pending& entry : pending) {
            FileReader reader(locals);
            reader.SetPlace(entry.place);
            TypeRegistry::Of(*entry.component)
                ->ReadFields(static_cast<Object*>(entry.component), *entry.fields, reader);
            for (const auto& problem : reader.Problems()) {
                Problem(problem);
            }
        }
    }

    std::string source;
    Scene& scene;
    // What references can reach: the file's own objects and components under {id, {}}, inner
    // objects of an instance under {instance id, path}.
    std::map<LocalKey, Object*> locals;
    // Only entries of "objects". Parents are looked up here, so neither a component's id nor an
    // inner object can serve as "parent".
    std::map<long long, SceneObject*> objectsById;
    std::vector<Pending> pending;
    std::vector<std::string> problems;
};

// Prefab files being read at this moment, shared by nested loaders so that an inner one sees what
// the outer ones have begun.
std::set<std::string>& PrefabsLoading() {
    static std::set<std::string> loading;
    return loading;
}

Result<std::unique_ptr<Asset>> LoadPrefabDocument(const Value& document, const std::string& shown) {
    // If a.json contains b.json and b.json contains a.json, the second request for a.json finds no
    // cached asset, since that is stored only after its loader returns. It arrives here again and
    // fails instead of recursing without end.
    if (!PrefabsLoading().insert(shown).second) {
        return Result<std::unique_ptr<Asset>>::Failure(fmt::format("{}: the prefab contains itself", shown));
    }
    ObjectFileLoader loader(shown, SceneManager::TemplateScene());
    const bool loaded = loader.Load(document);
    // Removed before the results are judged, so the early return below cannot leave the name
    // behind and make a later attempt look like a prefab inside itself.
    PrefabsLoading().erase(shown);
    const auto roots = loader.Roots();
    // Roots are counted only after a clean load; otherwise missing objects or links would add a
    // misleading second message.
    if (loaded && roots.size() != 1) {
        loader.Problems().push_back(
            fmt::format("{}: a prefab needs exactly one root object, found {}", shown, roots.size()));
    }
    if (!loader.Problems().empty()) {
        loader.Discard();
        return Result<std::unique_ptr<Asset>>::Failure(std::move(loader.Problems()));
    }
    auto prefab = std::make_unique<Prefab>();
    prefab->SetName(roots.front()->GetName());
    // From here on the prefab refers to the hierarchy, which stays in the template scene.
    prefab->SetRoot(roots.front());
    // Nested instances' objects stay addressable through the instance's id followed by their path.
    std::map<LocalPath, ObjectId> ids;
    for (const auto& [key, object] : loader.Locals()) {
        LocalPath path{key.first};
        // The file's own object 4 gets the path {4}; object 3 inside instance 7 gets {7, 3}. A
        // file that uses this prefab puts its own instance id in front, so paths grow by one step
        // per level.
        path.insert(path.end(), key.second.begin(), key.second.end());
        ids[std::move(path)] = object->GetInstanceId();
    }
    prefab->SetLocalIds(std::move(ids));
    return std::unique_ptr<Asset>(std::move(prefab));
}

// Reads a single object with "type" and "fields". Unlike in object files, "format" may be missing;
// if present it is still checked. A document that is not a map has no "type" and ends in the error
// for that.
Result<std::unique_ptr<Asset>> LoadDataAssetDocument(const Value& document, const std::string& shown) {
    using AssetResult = Result<std::unique_ptr<Asset>>;
    const Value* format = document.Find("format");
    if (format != nullptr && format->AsInt() > kDataFormatVersion) {
        return AssetResult::Failure(fmt::format("{}: format {} is newer than this build reads ({})", shown,
                                                format->AsInt(), kDataFormatVersion));
    }
    const Value* typeName = document.Find("type");
    const TypeInfo* type = typeName != nullptr ? TypeRegistry::Find(typeName->AsString()) : nullptr;
    std::unique_ptr<Object> created = type != nullptr ? type->CreateObject() : nullptr;
    auto* asset = dynamic_cast<DataAsset*>(created.get());
    if (asset == nullptr) {
        return AssetResult::Failure(
            fmt::format("{}: \"type\" must name a registered data asset type, not '{}'", shown,
                        typeName != nullptr ? typeName->AsString() : ""));
    }
    // A pointer to Object does not convert to a pointer to Asset by itself, so ownership is moved
    // by hand: `asset` is the same object that `created` lets go.
    created.release();
    std::unique_ptr<Asset> owned(asset);
    // No objects belong to this file, so asset references work while {"ref": 1} is reported as an
    // unknown object.
    const std::map<LocalKey, Object*> noLocals;
    FileReader reader(noLocals);
    reader.SetPlace(shown);
    if (const Value* fields = document.Find("fields")) {
        type->ReadFields(static_cast<Object*>(asset), *fields, reader);
    }
    if (reader.HasProblems()) {
        return AssetResult::Failure(reader.Problems());
    }
    // Resources runs the asset's load hook once its path is set.
    return owned;
}

// The text also serves as the key in PrefabsLoading, so one file has to give the same text on each
// call. If no relative path can be formed, the full one is shown.
std::string ShownPath(const std::filesystem::path& file) {
    std::error_code error;
    const auto relative = std::filesystem::relative(file, Resources::AssetsRoot(), error);
    return error ? file.string() : "assets/" + relative.generic_string();
}

Result<std::unique_ptr<Asset>> LoadJsonAsset(const std::filesystem::path& file) {
    const std::string shown = ShownPath(file);
    Result<Value> document = ReadJsonFile(file, shown);
    if (!document) {
        return Result<std::unique_ptr<Asset>>::Failure(document.Problems());
    }
    // The key "objects" alone decides between prefab and data asset. A scene file requested
    // through Resources would therefore be read as a prefab.
    if (document->Find("objects") != nullptr) {
        return LoadPrefabDocument(document.Value(), shown);
    }
    return LoadDataAssetDocument(document.Value(), shown);
}

} // namespace

// Reads the file on each call, without the asset cache. "levels/one" becomes
// "scenes/levels/one.json" under the root, while "../../x" is refused by Resolve. On failure the
// objects made so far are discarded and the problems returned.
Result<bool> LoadSceneFile(std::string_view sceneName, Scene& scene) {
    const std::string shown = fmt::format("assets/scenes/{}.json", sceneName);
    Result<std::filesystem::path> file = Resources::Resolve(fmt::format("scenes/{}.json", sceneName));
    if (!file) {
        return Result<bool>::Failure(file.Problems());
    }
    Result<Value> document = ReadJsonFile(file.Value(), shown);
    if (!document) {
        return Result<bool>::Failure(document.Problems());
    }
    ObjectFileLoader loader(shown, scene);
    if (!loader.Load(document.Value())) {
        loader.Discard();
        return Result<bool>::Failure(std::move(loader.Problems()));
    }
    return true;
}

// Checks the whole list before handing it over: one bad entry leaves the previous build list in
// place, and the bad entries are reported together.
Result<bool> LoadBuildList() {
    const std::string shown = "assets/build.json";
    Result<Value> document = ReadJsonFile(Resources::AssetsRoot() / "build.json", shown);
    if (!document) {
        return Result<bool>::Failure(document.Problems());
    }
    const Value* scenes = document->Find("scenes");
    if (scenes == nullptr || !scenes->IsArray() || scenes->Size() == 0) {
        return Result<bool>::Failure(fmt::format("{}: expected a non-empty list \"scenes\"", shown));
    }
    std::vector<std::string> names;
    std::vector<std::string> problems;
    for (const Value& scene : scenes->AsArray()) {
        if (!scene.IsString() || scene.AsString().empty()) {
            problems.push_back(fmt::format("{}: every entry of \"scenes\" must be a scene name", shown));
            continue;
        }
        names.push_back(scene.AsString());
    }
    if (!problems.empty()) {
        return Result<bool>::Failure(std::move(problems));
    }
    SceneManager::SetBuildList(std::move(names));
    return true;
}

void InstallDataModule() {
    // Drops cached assets and remembered failures first, so a repeated call starts with an empty
    // cache.
    Resources::Clear();
    Resources::RegisterLoader(".json", LoadJsonAsset);
    SceneManager::SetSceneSource(LoadSceneFile);
    // The cache owns assets, so destroying one means having the cache release it. Objects of other
    // types are ignored here.
    SceneGraph::SetForeignDestroyer([](Object& object) {
        if (auto* asset = dynamic_cast<Asset*>(&object)) {
            Resources::Release(*asset);
        }
    });
}

} // namespace engine
