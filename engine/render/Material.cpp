/*
 * Stores a material as a shader choice, a fixed-function state and a list of named properties, and
 * converts it to and from file data. Numeric access goes through SetFloat and GetFloat, which try
 * the state-backed names first and then the property list; colours, vectors and textures go
 * straight to the list. Selecting a shader overwrites the state and queue but leaves the
 * properties, so it has to come before any state change that is meant to last. Files follow the
 * same path: the registered setters call SetShader, SetStateProperty and Upsert.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/data/Reflection.h"
#include "engine/render/detail/RuntimeAssets.h"

#include <fmt/format.h>

#include <array>
#include <set>

namespace engine {
namespace {

struct ShaderEntry {
    ShaderKind kind;
    std::string_view name;
};

// Read in both directions, by Find and by Name, so a new ShaderKind needs a row here; without one
// its name is unknown and Name answers "Lit".
constexpr std::array<ShaderEntry, 4> kShaders{{
    {ShaderKind::Lit, "Lit"},
    {ShaderKind::Unlit, "Unlit"},
    {ShaderKind::UnlitTransparent, "UnlitTransparent"},
    {ShaderKind::Outline, "Outline"},
}};

void ReportUnknownShader(std::string_view name) {
    // Shared by all materials, so a name used by a hundred of them is logged once.
    static std::set<std::string, std::less<>> reported;
    if (reported.emplace(name).second) {
        Log::Warning(fmt::format("Material: unknown shader '{}', drawn as Lit (shaders: Lit, Unlit, "
                                 "UnlitTransparent, Outline)",
                                 name));
    }
}

// Converts only whole numbers from 0 to last, inclusive, and leaves `out` untouched otherwise. For
// 2.5 the index is 2, which does not equal 2.5 when turned back into a float, so it is refused.
template <typename E> bool ToEnum(float value, int last, E& out) {
    const int index = static_cast<int>(value);
    if (index < 0 || index > last || static_cast<float>(index) != value) {
        return false;
    }
    out = static_cast<E>(index);
    return true;
}

Color ToColor(const Vector4& v) {
    return Color{v.x, v.y, v.z, v.w};
}

Vector4 ToVector(const Color& c) {
    return Vector4(c.r, c.g, c.b, c.a);
}

/// Material properties in a file: {"_Glossiness": 0.5, "_Color": {"color": [1, 0, 0, 1]},
/// "_Offset": {"vector": [0, 1, 0, 0]}, "_MainTex": {"texture": "textures/wall.png"}}.
struct PropertyList {
    std::vector<MaterialProperty> items;
};

} // namespace

// Floats are written as bare numbers and the other types as a one-key map, since a colour and a
// vector both hold four numbers and the key is what tells them apart on reading.
template <> struct Codec<PropertyList> {
    static Value Write(const PropertyList& list, WriteContext& context) {
        Value map = Value::MakeMap();
        for (const MaterialProperty& property : list.items) {
            switch (property.type) {
            case MaterialPropertyType::Float:
                map.Set(property.name, Value(property.value.x));
                break;
            case MaterialPropertyType::Color: {
                Value entry = Value::MakeMap();
                entry.Set("color", Codec<Color>::Write(ToColor(property.value), context));
                map.Set(property.name, std::move(entry));
                break;
            }
            case MaterialPropertyType::Vector: {
                Value entry = Value::MakeMap();
                entry.Set("vector", Codec<Vector4>::Write(property.value, context));
                map.Set(property.name, std::move(entry));
                break;
            }
            case MaterialPropertyType::Texture: {
                Value entry = Value::MakeMap();
                entry.Set("texture", Codec<Ref<Texture>>::Write(property.texture, context));
                map.Set(property.name, std::move(entry));
                break;
            }
            }
        }
        return map;
    }

    static void Read(PropertyList& out, const Value& value, ReadContext& context) {
        if (!value.IsMap()) {
            context.Fail("expected an object of named properties");
            return;
        }
        out.items.clear();
        // PushField and PopField must stay paired round each entry so that errors name the right
        // field; a branch that left the loop body early would break the pairing.
        for (const auto& [name, entry] : value.AsMembers()) {
            context.PushField(name);
            MaterialProperty property;
            property.name = name;
            if (entry.IsNumber()) {
                // The type is not set here because a new MaterialProperty starts as Float.
                property.value.x = static_cast<float>(entry.AsNumber());
                out.items.push_back(std::move(property));
            } else if (const Value* color = entry.Find("color")) {
                Color read;
                Codec<Color>::Read(read, *color, context);
                property.type = MaterialPropertyType::Color;
                property.value = ToVector(read);
                out.items.push_back(std::move(property));
            } else if (const Value* vector = entry.Find("vector")) {
                property.type = MaterialPropertyType::Vector;
                Codec<Vector4>::Read(property.value, *vector, context);
                out.items.push_back(std::move(property));
            } else if (const Value* texture = entry.Find("texture")) {
                property.type = MaterialPropertyType::Texture;
                Codec<Ref<Texture>>::Read(property.texture, *texture, context);
                out.items.push_back(std::move(property));
            } else {
                context.Fail("expected a number, {\"color\": ...}, {\"vector\": ...} or {\"texture\": ...}");
            }
            context.PopField();
        }
    }
};

namespace Shaders {

// The match is exact and case-sensitive: "lit" finds nothing.
std::optional<ShaderKind> Find(std::string_view name) {
    for (const ShaderEntry& entry : kShaders) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::string_view Name(ShaderKind kind) {
    for (const ShaderEntry& entry : kShaders) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return "Lit";
}

// Starts from RenderState's own defaults, which Lit and Unlit keep unchanged.
RenderState DefaultState(ShaderKind kind) {
    RenderState state;
    if (kind == ShaderKind::UnlitTransparent) {
        // Standard alpha blending: at alpha 0.25 the result is a quarter of the new colour plus
        // three quarters of what is already there. Depth is not written, so a see-through surface
        // does not hide what is drawn behind it later.
        state.srcBlend = BlendFactor::SrcAlpha;
        state.dstBlend = BlendFactor::OneMinusSrcAlpha;
        state.zWrite = false;
    } else if (kind == ShaderKind::Outline) {
        // The fill drawn around a mask: both faces, blended, no depth written.
        state.srcBlend = BlendFactor::SrcAlpha;
        state.dstBlend = BlendFactor::OneMinusSrcAlpha;
        state.zWrite = false;
        state.cull = CullMode::Off;
    }
    return state;
}

// The two blended shaders must stay at or above kTransparentQueue (2500), or IsTransparent would
// put them in the unsorted part of the frame. Outline's higher number places it after the other
// transparent surfaces.
int DefaultQueue(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::UnlitTransparent:
        return 3000;
    case ShaderKind::Outline:
        return 3100;
    default:
        return 2000;
    }
}

} // namespace Shaders

Material::Material() : Material("Lit") {
}

Material::Material(std::string_view key) {
    SetName("Material");
    SetShader(key);
    // Stored explicitly, so "_Color" is in the property list from the start and HasProperty finds
    // it.
    SetColor("_Color", Color{});
}

// The base is default-constructed rather than copied, so the new asset gets its own identity; just
// the name is carried over by hand, because the assignment below leaves it out.
Material::Material(const Material& source) : DataAsset() {
    SetName(source.GetName());
    *this = source;
}

// The copy constructor and Instantiate also end up here, so a new data member has to be added to
// this list or copies will lack it.
Material& Material::operator=(const Material& source) {
    if (this != &source) {
        shaderName = source.shaderName;
        shader = source.shader;
        state = source.state;
        renderQueue = source.renderQueue;
        properties = source.properties;
    }
    return *this;
}

Material::~Material() = default;

// Ownership passes to the runtime asset store; the returned pointer is for use, not for the caller
// to delete.
Material* Material::Create(std::string_view key) {
    return detail::AddRuntimeAsset(std::make_unique<Material>(key));
}

Material* Material::Instantiate(const Material& source) {
    return detail::AddRuntimeAsset(std::make_unique<Material>(source));
}

// The requested name is stored even when it is unknown, so saving the material writes it back
// unchanged while `shader` falls back to Lit.
void Material::SetShader(std::string_view key) {
    shaderName = std::string(key);
    const std::optional<ShaderKind> found = Shaders::Find(key);
    if (!found) {
        ReportUnknownShader(key);
    }
    shader = found.value_or(ShaderKind::Lit);
    state = Shaders::DefaultState(shader);
    // A negative queue makes GetRenderQueue follow the shader, so a queue set earlier is dropped
    // here.
    renderQueue = -1;
}

// The pointer goes into the vector, so it is valid only until a property is added or the list is
// replaced.
const MaterialProperty* Material::Find(std::string_view key) const {
    for (const MaterialProperty& property : properties) {
        if (property.name == key) {
            return &property;
        }
    }
    return nullptr;
}

// Returns the one entry for the key, adding it if needed, which keeps names unique. An existing
// entry changes type but keeps its old value and texture for the caller to overwrite; the typed
// getters check the type, so a leftover of another type is not returned. The reference lasts until
// the next addition.
MaterialProperty& Material::Upsert(std::string_view key, MaterialPropertyType type) {
    for (MaterialProperty& property : properties) {
        if (property.name == key) {
            property.type = type;
            return property;
        }
    }
    MaterialProperty& added = properties.emplace_back();
    added.name = std::string(key);
    added.type = type;
    return added;
}

// The result says whether the key names a piece of state, not whether the value was accepted.
// SetFloat relies on this to decide whether to store an ordinary property.
bool Material::SetStateProperty(std::string_view key, float value) {
    auto invalid = [&] {
        Log::Warning(
            fmt::format("Material '{}': {} = {} is not a valid value; ignored", GetName(), key, value));
        // True even on failure, so a bad value is not stored as a property instead. "_Cull" = 5 is
        // over the limit of 2: it is logged, state.cull stays as it was and SetFloat stops.
        return true;
    };
    if (key == "_ZTest") {
        return ToEnum(value, 8, state.zTest) || invalid();
    }
    if (key == "_ZWrite") {
        state.zWrite = value != 0.0f;
        return true;
    }
    if (key == "_Cull") {
        return ToEnum(value, 2, state.cull) || invalid();
    }
    if (key == "_SrcBlend") {
        return ToEnum(value, 10, state.srcBlend) || invalid();
    }
    if (key == "_DstBlend") {
        return ToEnum(value, 10, state.dstBlend) || invalid();
    }
    if (key == "_ColorMask") {
        // The mask is kept as a single on/off flag, so 7 turns colour writing on and reads back as
        // 15.
        state.colorWrite = value != 0.0f;
        return true;
    }
    if (key == "_Stencil") {
        // The reference and the two masks are plain integers, not enums, so they skip ToEnum and a
        // fraction is cut off: 2.9 becomes 2.
        state.stencil.ref = static_cast<int>(value);
        return true;
    }
    if (key == "_StencilReadMask") {
        state.stencil.readMask = static_cast<int>(value);
        return true;
    }
    if (key == "_StencilWriteMask") {
        state.stencil.writeMask = static_cast<int>(value);
        return true;
    }
    if (key == "_StencilComp") {
        return ToEnum(value, 8, state.stencil.compare) || invalid();
    }
    if (key == "_StencilOp") {
        return ToEnum(value, 7, state.stencil.pass) || invalid();
    }
    if (key == "_StencilFail") {
        return ToEnum(value, 7, state.stencil.fail) || invalid();
    }
    if (key == "_StencilZFail") {
        return ToEnum(value, 7, state.stencil.zFail) || invalid();
    }
    if (key == "_OffsetFactor") {
        state.offsetFactor = value;
        return true;
    }
    if (key == "_OffsetUnits") {
        state.offsetUnits = value;
        return true;
    }
    return false;
}

// The reading side of SetStateProperty; a name added to one must be added to the other. An empty
// result means the key is not state, which a plain 0 could not express.
std::optional<float> Material::GetStateProperty(std::string_view key) const {
    auto number = [](auto value) {
        return static_cast<float>(static_cast<int>(value));
    };
    if (key == "_ZTest") {
        return number(state.zTest);
    }
    if (key == "_ZWrite") {
        return state.zWrite ? 1.0f : 0.0f;
    }
    if (key == "_Cull") {
        return number(state.cull);
    }
    if (key == "_SrcBlend") {
        return number(state.srcBlend);
    }
    if (key == "_DstBlend") {
        return number(state.dstBlend);
    }
    if (key == "_ColorMask") {
        return state.colorWrite ? 15.0f : 0.0f;
    }
    if (key == "_Stencil") {
        return static_cast<float>(state.stencil.ref);
    }
    if (key == "_StencilReadMask") {
        return static_cast<float>(state.stencil.readMask);
    }
    if (key == "_StencilWriteMask") {
        return static_cast<float>(state.stencil.writeMask);
    }
    if (key == "_StencilComp") {
        return number(state.stencil.compare);
    }
    if (key == "_StencilOp") {
        return number(state.stencil.pass);
    }
    if (key == "_StencilFail") {
        return number(state.stencil.fail);
    }
    if (key == "_StencilZFail") {
        return number(state.stencil.zFail);
    }
    if (key == "_OffsetFactor") {
        return state.offsetFactor;
    }
    if (key == "_OffsetUnits") {
        return state.offsetUnits;
    }
    return std::nullopt;
}

// State-backed names are present in every material, even when nobody has set them.
bool Material::HasProperty(std::string_view key) const {
    return Find(key) != nullptr || GetStateProperty(key).has_value();
}

float Material::GetFloat(std::string_view key) const {
    // State comes first, in the same order as SetFloat, so a value written through SetFloat is
    // read from the place it went to.
    if (const std::optional<float> stateValue = GetStateProperty(key)) {
        return *stateValue;
    }
    const MaterialProperty* property = Find(key);
    return property != nullptr && property->type == MaterialPropertyType::Float ? property->value.x : 0.0f;
}

void Material::SetFloat(std::string_view key, float value) {
    if (SetStateProperty(key, value)) {
        return;
    }
    // The whole vector is replaced, so nothing of an earlier colour or vector under this key
    // remains in y, z and w.
    Upsert(key, MaterialPropertyType::Float).value = Vector4(value, 0.0f, 0.0f, 0.0f);
}

int Material::GetInt(std::string_view key) const {
    // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(GetFloat(key));
}

void Material::SetInt(std::string_view key, int value) {
    // A float holds each integer exactly up to 16,777,216; beyond that neighbours merge, so
    // 16,777,217 is stored as 16,777,216.
    SetFloat(key, static_cast<float>(value));
}

Color Material::GetColor(std::string_view key) const {
    return ToColor(GetVector(key));
}

void Material::SetColor(std::string_view key, const Color& color) {
    Upsert(key, MaterialPropertyType::Color).value = ToVector(color);
}

// A Float property reads as zero here, not as its number in x.
Vector4 Material::GetVector(std::string_view key) const {
    const MaterialProperty* property = Find(key);
    if (property == nullptr ||
        (property->type != MaterialPropertyType::Color && property->type != MaterialPropertyType::Vector)) {
        return Vector4(0.0f);
    }
    return property->value;
}

void Material::SetVector(std::string_view key, const Vector4& value) {
    Upsert(key, MaterialPropertyType::Vector).value = value;
}

Texture* Material::GetTexture(std::string_view key) const {
    const MaterialProperty* property = Find(key);
    return property != nullptr && property->type == MaterialPropertyType::Texture ? property->texture.Get()
                                                                                  : nullptr;
}

void Material::SetTexture(std::string_view key, Texture* texture) {
    MaterialProperty& property = Upsert(key, MaterialPropertyType::Texture);
    property.texture = texture;
    // Clears what a former colour, vector or float left under this key.
    property.value = Vector4(0.0f);
}

Vector2 Material::GetTextureScale(std::string_view key) const {
    const std::string st = std::string(key) + "_ST";
    // The presence test is needed because GetVector returns zeros for a missing entry, and a scale
    // of zero would collapse the texture to a single point; the neutral scale is 1.
    return HasProperty(st) ? Vector2(GetVector(st)) : Vector2(1.0f);
}

// Scale and offset share one vector, so the other half is read first and written back. Setting
// scale (2, 2) with offset (0.5, 0) stores (2, 2, 0.5, 0).
void Material::SetTextureScale(std::string_view key, const Vector2& scale) {
    const Vector2 offset = GetTextureOffset(key);
    SetVector(std::string(key) + "_ST", Vector4(scale, offset));
}

// No presence test here: the zeros of a missing entry are already the neutral offset.
Vector2 Material::GetTextureOffset(std::string_view key) const {
    const Vector4 st = GetVector(std::string(key) + "_ST");
    return Vector2(st.z, st.w);
}

void Material::SetTextureOffset(std::string_view key, const Vector2& offset) {
    // On a texture with no entry yet this gives (1, 1), so setting an offset alone does not store
    // a zero scale.
    const Vector2 scale = GetTextureScale(key);
    SetVector(std::string(key) + "_ST", Vector4(scale, offset));
}

void Material::CopyPropertiesFrom(const Material& source) {
    properties = source.properties;
}

int Material::GetRenderQueue() const {
    // Zero counts as a queue that was set; -1 on an UnlitTransparent material gives 3000.
    return renderQueue >= 0 ? renderQueue : Shaders::DefaultQueue(shader);
}

// The "shader" setter resets the state and queue, so it must be applied before the fields that
// override them; a value applied earlier is lost.
void Material::Register() {
    TypeBuilder<Material>("Material")
        .Property<std::string>(
            "shader", [](const Material& m) { return m.shaderName; },
            [](Material& m, std::string key) { m.SetShader(key); })
        .Field("renderQueue", &Material::renderQueue)
        .Property<CompareFunction>(
            "zTest", [](const Material& m) { return m.state.zTest; },
            [](Material& m, CompareFunction value) { m.state.zTest = value; })
        .Property<bool>(
            "zWrite", [](const Material& m) { return m.state.zWrite; },
            [](Material& m, bool value) { m.state.zWrite = value; })
        .Property<BlendFactor>(
            "srcBlend", [](const Material& m) { return m.state.srcBlend; },
            [](Material& m, BlendFactor value) { m.state.srcBlend = value; })
        .Property<BlendFactor>(
            "dstBlend", [](const Material& m) { return m.state.dstBlend; },
            [](Material& m, BlendFactor value) { m.state.dstBlend = value; })
        .Property<CullMode>(
            "cull", [](const Material& m) { return m.state.cull; },
            [](Material& m, CullMode value) { m.state.cull = value; })
        .Property<bool>(
            "colorWrite", [](const Material& m) { return m.state.colorWrite; },
            [](Material& m, bool value) { m.state.colorWrite = value; })
        .Property<StencilState>(
            "stencil", [](const Material& m) { return m.state.stencil; },
            [](Material& m, StencilState value) { m.state.stencil = value; })
        .Property<float>(
            "offsetFactor", [](const Material& m) { return m.state.offsetFactor; },
            [](Material& m, float value) { m.state.offsetFactor = value; })
        .Property<float>(
            "offsetUnits", [](const Material& m) { return m.state.offsetUnits; },
            [](Material& m, float value) { m.state.offsetUnits = value; })
        .Property<PropertyList>(
            "properties", [](const Material& m) { return PropertyList{m.properties}; },
            [](Material& m, PropertyList list) {
                // Properties named in the file replace those of the same key; the rest stay.
                for (MaterialProperty& property : list.items) {
                    // Lets a file give state by its numeric name, such as "_ZWrite": 0, inside
                    // "properties". Such an entry changes the state and is not added to the list;
                    // an out-of-range one is logged and skipped too.
                    if (property.type == MaterialPropertyType::Float &&
                        m.SetStateProperty(property.name, property.value.x)) {
                        continue;
                    }
                    // Upsert finishes with the name before the assignment moves it away. The whole
                    // entry is replaced, texture included.
                    m.Upsert(property.name, property.type) = std::move(property);
                }
            });
}

} // namespace engine
