/*
 * Keeps the table of described types and uses it to turn objects into Value trees and back.
 * Registration fills the table; later a type is looked up by name or by C++ type, and its
 * WriteFields or ReadFields visits its own fields and those of its bases. A context travels along,
 * resolving references and gathering problems under the path of the field being read, so bad input
 * is reported rather than thrown. The table is one static object without a lock, so registration
 * must not run alongside lookups.
 */
#include "engine/data/Reflection.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <unordered_map>

namespace engine {
namespace {

struct EnumInfo {
    std::string name;
    std::vector<TypeRegistry::EnumEntry> entries;
};

// types owns the descriptions and the two maps point to them. Each sits behind a unique_ptr, so
// its address stays the same when the vector grows.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byId;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

// Built on first use, so it is ready even when a static initialiser elsewhere registers a type.
Registry& Types() {
    static Registry registry;
    return registry;
}

} // namespace

std::string_view Object::TypeName() const {
    const TypeInfo* type = TypeRegistry::Of(*this);
    return type != nullptr ? std::string_view(type->Name()) : std::string_view("Object");
}

// Joins the path with dots, except before an index: "onClick", "[0]" and "target" become
// "onClick[0].target". With an empty path only the place is named.
void ReadContext::Fail(std::string_view text) {
    std::string field;
    for (const std::string& part : fieldPath) {
        if (!field.empty() && part.front() != '[') {
            field += '.';
        }
        field += part;
    }
    if (field.empty()) {
        problems.push_back(fmt::format("{}: {}", currentPlace, text));
    } else {
        problems.push_back(fmt::format("{}, field '{}': {}", currentPlace, field, text));
    }
}

void ReadContext::PushField(std::string_view name) {
    fieldPath.emplace_back(name);
}

// Each PushField needs one PopField, on early exits too, or later problems are reported under the
// wrong path.
void ReadContext::PopField() {
    if (!fieldPath.empty()) {
        fieldPath.pop_back();
    }
}

// Compares addresses, which works because Add keeps one TypeInfo for a C++ type. A type counts as
// a kind of itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* current = this; current != nullptr; current = current->base) {
        if (current == &other) {
            return true;
        }
    }
    return false;
}

// create returns a void pointer, so isObject is checked before it is cast to Object. Types that
// are not objects, or have no create function, give null.
std::unique_ptr<Object> TypeInfo::CreateObject() const {
    if (!isObject || !create) {
        return nullptr;
    }
    return std::unique_ptr<Object>(static_cast<Object*>(create()));
}

// Fields of the topmost base come first and the type's own come last. The host is converted at
// each step, because a base part can lie at another address than the whole object.
void TypeInfo::ForEachField(void* host, const std::function<void(const FieldInfo&, void*)>& visit) const {
    if (base != nullptr) {
        base->ForEachField(ToBaseHost(host), visit);
    }
    for (const FieldInfo& field : fields) {
        visit(field, host);
    }
}

// Const is dropped only to share the walk above; the visitor gets a const pointer again.
void TypeInfo::ForEachField(const void* host,
                            const std::function<void(const FieldInfo&, const void*)>& visit) const {
    ForEachField(const_cast<void*>(host),
                 [&](const FieldInfo& field, void* fieldHost) { visit(field, fieldHost); });
}

// Own fields are searched before those of the base, so a derived field hides a base field of the
// same name. hostForField receives the address that fits the declaring type, which the field's
// read function needs. host may be null when only the description is wanted.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void* host, void** hostForField) const {
    for (const FieldInfo& field : fields) {
        const bool aliased =
            std::find(field.aliases.begin(), field.aliases.end(), fieldName) != field.aliases.end();
        if (field.name == fieldName || aliased) {
            if (hostForField != nullptr) {
                *hostForField = host;
            }
            return &field;
        }
    }
    if (base == nullptr) {
        return nullptr;
    }
    return base->FindField(fieldName, host != nullptr ? ToBaseHost(host) : nullptr, hostForField);
}

// Searches from the type upwards, so an operation on a derived type hides one of the same name on
// its base.
const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const TypeInfo* current = this; current != nullptr; current = current->base) {
        for (const OperationInfo& operation : current->operations) {
            if (operation.name == operationName) {
                return &operation;
            }
        }
    }
    return nullptr;
}

// OnBeforeSerialize runs through a pointer without const, so writing can change the object. It
// comes before the walk so that the fields it prepares are the ones written. Only this type's
// callbacks run here; the bases take part through their fields alone.
Value TypeInfo::WriteFields(const void* host, WriteContext& context) const {
    if (callbacks) {
        callbacks(const_cast<void*>(host))->OnBeforeSerialize();
    }
    Value map = Value::MakeMap();
    ForEachField(host, [&](const FieldInfo& field, const void* fieldHost) {
        map.Set(field.name, field.write(fieldHost, context));
    });
    return map;
}

// Goes by the members of the map and not by the fields of the type, so a field the map leaves out
// keeps its value. Fields are set in the map's order, and an unknown one is reported without
// stopping the rest.
void TypeInfo::ReadFields(void* host, const Value& map, ReadContext& context) const {
    if (!map.IsMap()) {
        context.Fail(fmt::format("expected an object with the fields of '{}'", name));
        return;
    }
    for (const auto& [fieldName, value] : map.AsMembers()) {
        void* fieldHost = nullptr;
        const FieldInfo* field = FindField(fieldName, host, &fieldHost);
        if (field == nullptr) {
            context.Fail(fmt::format("unknown field '{}' for type '{}'", fieldName, name));
            continue;
        }
        // Uses the registered name, so a field found through an alias is still reported under its
        // current name.
        context.PushField(field->name);
        field->read(fieldHost, value, context);
        context.PopField();
    }
    // Runs even when some fields had problems, but not when the value was no map at all.
    if (callbacks) {
        callbacks(host)->OnAfterDeserialize();
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto found = Types().byName.find(std::string(name));
    return found == Types().byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) {
    const auto found = Types().byId.find(id);
    return found == Types().byId.end() ? nullptr : found->second;
}

// typeid gives the object's most derived type and the match is exact, so an object of an
// unregistered class is not found even if its base is registered.
const TypeInfo* TypeRegistry::Of(const Object& object) {
    return Find(std::type_index(typeid(object)));
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> result;
    for (const auto& type : Types().types) {
        result.push_back(type.get());
    }
    return result;
}

// Registering a type again empties and returns the same TypeInfo, so base links from derived types
// stay valid. Its base, fields and operations must then be added anew.
TypeInfo& TypeRegistry::Add(std::string name, std::type_index id) {
    Registry& registry = Types();
    if (const auto found = registry.byId.find(id); found != registry.byId.end()) {
        // Registering again replaces the description (tests register more than once).
        TypeInfo& existing = *found->second;
        existing.fields.clear();
        existing.operations.clear();
        existing.base = nullptr;
        return existing;
    }
    // Two C++ types share a name here. The name then leads to the later one, while the first can
    // still be found by its C++ type.
    if (registry.byName.contains(name)) {
        Log::Error(fmt::format("type name '{}' is registered twice", name));
    }
    registry.types.push_back(std::unique_ptr<TypeInfo>(new TypeInfo(name, id)));
    TypeInfo* info = registry.types.back().get();
    registry.byName[name] = info;
    registry.byId.emplace(id, info);
    return *info;
}

void TypeRegistry::AddEnum(std::type_index id, std::string name, std::vector<EnumEntry> entries) {
    Types().enums[id] = EnumInfo{std::move(name), std::move(entries)};
}

const std::vector<TypeRegistry::EnumEntry>* TypeRegistry::FindEnum(std::type_index id) {
    const auto found = Types().enums.find(id);
    return found == Types().enums.end() ? nullptr : &found->second.entries;
}

const std::string* TypeRegistry::EnumTypeName(std::type_index id) {
    const auto found = Types().enums.find(id);
    return found == Types().enums.end() ? nullptr : &found->second.name;
}

// Destroys the descriptions, so a TypeInfo pointer taken earlier must not be used afterwards.
void TypeRegistry::Clear() {
    Types().types.clear();
    Types().byName.clear();
    Types().byId.clear();
    Types().enums.clear();
}

namespace detail {

void ReportMissingBase(const char* baseName) {
    Log::Error(fmt::format("base type '{}' must be registered before the types deriving from it", baseName));
}

// A value without an entry is stored as its number, which ReadEnum accepts, so it survives a round
// trip. If two entries share a value, the first name is written.
Value WriteEnum(std::type_index id, std::int64_t value) {
    if (const auto* entries = TypeRegistry::FindEnum(id)) {
        for (const auto& entry : *entries) {
            if (entry.value == value) {
                return Value(entry.name);
            }
        }
    }
    return Value(value);
}

// A number is taken without a look at the entries, while a name must match exactly, including
// case. On failure out is left alone.
bool ReadEnum(std::type_index id, const Value& value, std::int64_t& out, ReadContext& context) {
    if (value.IsNumber()) {
        out = value.AsInt();
        return true;
    }
    const auto* entries = TypeRegistry::FindEnum(id);
    if (value.IsString() && entries != nullptr) {
        for (const auto& entry : *entries) {
            if (entry.name == value.AsString()) {
                out = entry.value;
                return true;
            }
        }
        const std::string* typeName = TypeRegistry::EnumTypeName(id);
        context.Fail(
            fmt::format("'{}' is not a value of {}", value.AsString(), typeName ? *typeName : "the enum"));
        return false;
    }
    context.Fail("expected the name of a value");
    return false;
}

Value WriteFloats(const float* values, int count) {
    Value list = Value::MakeArray();
    for (int index = 0; index < count; ++index) {
        list.Append(Value(values[index]));
    }
    return list;
}

// Elements are stored as they are read, so a bad third element leaves the first two already
// written. A caller that wants all or nothing reads into a local first, as the Quaternion codec
// does.
bool ReadFloats(const Value& value, float* out, int count, ReadContext& context) {
    if (!value.IsArray() || static_cast<int>(value.Size()) != count) {
        context.Fail(fmt::format("expected a list of {} numbers", count));
        return false;
    }
    for (int index = 0; index < count; ++index) {
        const Value& element = value.AsArray()[index];
        if (!element.IsNumber()) {
            context.Fail(fmt::format("expected a list of {} numbers", count));
            return false;
        }
        out[index] = static_cast<float>(element.AsNumber());
    }
    return true;
}

// Puts the fields beside a "type" member, from which ReadPolymorphic picks the class to create. An
// unregistered type, or one that is not a kind of the declared type, gives null.
Value WritePolymorphic(std::type_index declared, const void* instance, const TypeInfo* actual,
                       WriteContext& context) {
    const TypeInfo* declaredType = TypeRegistry::Find(declared);
    if (actual == nullptr || (declaredType != nullptr && !actual->IsA(*declaredType))) {
        return Value();
    }
    Value map = Value::MakeMap();
    map.Set("type", Value(actual->Name()));
    // Kept in a local: a range over a member of the temporary would outlive it.
    Value fields = actual->WriteFields(instance, context);
    for (auto& [name, value] : fields.AsMembers()) {
        map.Set(name, std::move(value));
    }
    return map;
}

// Returns a new instance for the caller to take over, or null once the problem is reported.
// Problems in single fields are reported too, but the instance is still returned.
void* ReadPolymorphic(std::type_index declared, const Value& value, ReadContext& context,
                      const TypeInfo*& actual) {
    const Value* typeName = value.Find("type");
    if (typeName == nullptr || !typeName->IsString()) {
        context.Fail("expected an object with a \"type\"");
        return nullptr;
    }
    actual = TypeRegistry::Find(typeName->AsString());
    const TypeInfo* declaredType = TypeRegistry::Find(declared);
    if (actual == nullptr) {
        context.Fail(fmt::format("unknown type '{}'", typeName->AsString()));
        return nullptr;
    }
    if (declaredType != nullptr && !actual->IsA(*declaredType)) {
        context.Fail(fmt::format("type '{}' is not a kind of '{}'", actual->Name(), declaredType->Name()));
        return nullptr;
    }
    if (actual->IsAbstract()) {
        context.Fail(fmt::format("type '{}' is abstract", actual->Name()));
        return nullptr;
    }
    void* instance = actual->CreateRaw();
    // "type" is taken out because ReadFields would otherwise look it up as a field. A field
    // registered under that name therefore cannot be filled here.
    Value fields = Value::MakeMap();
    for (const auto& [name, member] : value.AsMembers()) {
        if (name != "type") {
            fields.Set(name, member);
        }
    }
    actual->ReadFields(instance, fields, context);
    // Walk up to the declared type so the caller gets a pointer of that type.
    void* adjusted = instance;
    // With C deriving from B, B from A, and A declared, the loop converts the pointer twice, from
    // C to B and from B to A, then stops.
    for (const TypeInfo* current = actual; current != declaredType && current->Base() != nullptr;
         current = current->Base()) {
        adjusted = current->ToBaseHost(adjusted);
    }
    return adjusted;
}

Value WriteRecord(std::type_index id, const void* record, WriteContext& context) {
    const TypeInfo* type = TypeRegistry::Find(id);
    return type != nullptr ? type->WriteFields(record, context) : Value();
}

// An unregistered record type is a reported problem here, while WriteRecord writes null for it.
void ReadRecord(std::type_index id, void* record, const Value& value, ReadContext& context) {
    const TypeInfo* type = TypeRegistry::Find(id);
    if (type == nullptr) {
        context.Fail(fmt::format("type '{}' is not registered", id.name()));
        return;
    }
    type->ReadFields(record, value, context);
}

// Null in the data is a valid empty reference. A resolver can also return null without a problem
// text, and that is passed on without a report.
Object* ReadReference(const Value& value, ReadContext& context) {
    if (value.IsNull()) {
        return nullptr;
    }
    std::string problem;
    Object* object = context.ResolveReference(value, problem);
    if (object == nullptr && !problem.empty()) {
        context.Fail(problem);
    }
    return object;
}

} // namespace detail

Value Codec<Quaternion>::Write(const Quaternion& q, WriteContext&) {
    const float values[4] = {q.x, q.y, q.z, q.w};
    return detail::WriteFloats(values, 4);
}

void Codec<Quaternion>::Read(Quaternion& out, const Value& value, ReadContext& context) {
    // Three numbers are Euler angles. They are caught first because the read below would reject a
    // list that is not four long.
    if (value.IsArray() && value.Size() == 3) {
        Vector3 euler{};
        if (detail::ReadFloats(value, &euler.x, 3, context)) {
            out = EulerToRotation(euler);
        }
        return;
    }
    float values[4] = {};
    if (detail::ReadFloats(value, values, 4, context)) {
        // The data holds x, y, z, w but the constructor takes w first, hence values[3] in front.
        // Normalising lets the data be of any length: 0, 0, 0, 2 becomes 0, 0, 0, 1.
        out = glm::normalize(Quaternion(values[3], values[0], values[1], values[2]));
    }
}

Value Codec<Color>::Write(const Color& c, WriteContext&) {
    // Relies on r, g, b and a lying next to each other in this order.
    return detail::WriteFloats(&c.r, 4);
}

void Codec<Color>::Read(Color& out, const Value& value, ReadContext& context) {
    if (value.IsString()) {
        const std::string& text = value.AsString();
        unsigned int rgba = 0;
        // Nine characters are the hash and eight digits, alpha included; seven are the hash and
        // six digits.
        const bool longForm = text.size() == 9;
        if ((text.size() != 7 && !longForm) || text[0] != '#' ||
            std::sscanf(text.c_str() + 1, "%x", &rgba) != 1) {
            context.Fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        // Six digits get a full alpha byte appended so that both forms unpack alike. "#ff8000" is
        // read as 0xff8000, becomes 0xff8000ff, and gives red 1, green 128/255 or about 0.5, blue
        // 0 and alpha 1.
        if (!longForm) {
            rgba = (rgba << 8) | 0xffu;
        }
        out =
            Color{static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
                  static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
                  static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
        return;
    }
    // Three numbers mean an opaque colour, so alpha is set to 1.
    if (value.IsArray() && value.Size() == 3) {
        float rgb[3] = {};
        if (detail::ReadFloats(value, rgb, 3, context)) {
            out = Color{rgb[0], rgb[1], rgb[2], 1.0f};
        }
        return;
    }
    detail::ReadFloats(value, &out.r, 4, context);
}

} // namespace engine
