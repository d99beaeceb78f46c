#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class TypeInfo;

/// Implemented by records and objects that keep a flat mirror of data the reader cannot fill directly.
class SerializationCallbacks {
public:
    virtual ~SerializationCallbacks() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

/// Where field values are written to: maps references to what the output understands.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// A reference as the output stores it (a local id, an asset path, an object path...).
    virtual Value WriteReference(const Object* object) = 0;
};

/// Where field values are read from: resolves references and collects problems with their place.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// The object a stored reference names; null with `problem` set when it names nothing.
    virtual Object* ResolveReference(const Value& value, std::string& problem) = 0;

    /// Records a problem at the current place: "<place>, field 'a.b': <text>".
    void Fail(std::string_view text);

    void SetPlace(std::string place) { currentPlace = std::move(place); }

    void PushField(std::string_view name);
    void PopField();

    const std::vector<std::string>& Problems() const { return problems; }

    bool HasProblems() const { return !problems.empty(); }

private:
    std::string currentPlace;
    std::vector<std::string> fieldPath;
    std::vector<std::string> problems;
};

enum class ArgumentKind { None, Bool, Int, Float, String, Object, Dynamic };

/// An operation designers may bind in data (event lists, scenario calls, delayed calls by name).
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Object& target, const Value& argument)> call;
};

/// A serialized field: reads and writes one member of a host (an Object* for object types,
/// the record itself for plain records).
struct FieldInfo {
    std::string name;
    std::vector<std::string> aliases;
    std::function<Value(const void* host, WriteContext& context)> write;
    std::function<void(void* host, const Value& value, ReadContext& context)> read;
};

/// A registered type: name, base, fields and bindable operations.
class TypeInfo {
public:
    const std::string& Name() const { return name; }

    const TypeInfo* Base() const { return base; }

    std::type_index Id() const { return id; }

    /// Derives from engine::Object (components, data assets); otherwise a plain record.
    bool IsObject() const { return isObject; }

    bool IsAbstract() const { return !create; }

    bool IsA(const TypeInfo& other) const;

    /// A new default instance: Object* for object types, the record otherwise. Null when abstract.
    void* CreateRaw() const { return create ? create() : nullptr; }

    std::unique_ptr<Object> CreateObject() const;

    /// Destroys what CreateRaw made.
    void DestroyRaw(void* instance) const { destroy(instance); }

    const std::vector<FieldInfo>& OwnFields() const { return fields; }

    /// Calls `visit(field, hostForField)` for every field, base fields first.
    void ForEachField(void* host, const std::function<void(const FieldInfo&, void*)>& visit) const;
    void ForEachField(const void* host,
                      const std::function<void(const FieldInfo&, const void*)>& visit) const;
    /// Field by name or alias, searching bases too; `hostForField` receives the adjusted host.
    const FieldInfo* FindField(std::string_view fieldName, void* host = nullptr,
                               void** hostForField = nullptr) const;

    const OperationInfo* FindOperation(std::string_view operationName) const;

    /// The host pointer as the base type's fields expect it.
    void* ToBaseHost(void* host) const { return toBase ? toBase(host) : host; }

    /// Writes every field into a map value; calls OnBeforeSerialize first when the type has it.
    Value WriteFields(const void* host, WriteContext& context) const;
    /// Reads the fields present in `map`; unknown fields are problems. Calls OnAfterDeserialize after.
    void ReadFields(void* host, const Value& map, ReadContext& context) const;

private:
    template <typename T> friend class TypeBuilder;
    friend class TypeRegistry;

    TypeInfo(std::string typeName, std::type_index typeId) : name(std::move(typeName)), id(typeId) {}

    std::string name;
    std::type_index id;
    const TypeInfo* base = nullptr;
    bool isObject = false;
    std::function<void*()> create;
    std::function<void(void*)> destroy;
    std::function<void*(void*)> toBase;
    std::function<SerializationCallbacks*(void*)> callbacks;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
};

/// All registered types and enums. Registration is explicit (RegisterEngineTypes and friends).
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index id);
    /// The registered type of an object's dynamic type, or null.
    static const TypeInfo* Of(const Object& object);

    template <typename T> static const TypeInfo* Get() { return Find(std::type_index(typeid(T))); }

    static std::vector<const TypeInfo*> All();

    struct EnumEntry {
        std::string name;
        std::int64_t value;
    };

    static void AddEnum(std::type_index id, std::string name, std::vector<EnumEntry> entries);
    static const std::vector<EnumEntry>* FindEnum(std::type_index id);
    static const std::string* EnumTypeName(std::type_index id);

    /// Forgets every type (tests).
    static void Clear();

    static TypeInfo& Add(std::string name, std::type_index id);
};

template <typename T> struct Codec;

namespace detail {
template <typename T> struct IsRef : std::false_type {};

template <typename T> struct IsRef<Ref<T>> : std::true_type {};

template <typename T> struct IsVector : std::false_type {};

template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T> struct IsUniquePtr : std::false_type {};

template <typename T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};

Value WriteEnum(std::type_index id, std::int64_t value);
bool ReadEnum(std::type_index id, const Value& value, std::int64_t& out, ReadContext& context);
Value WriteFloats(const float* values, int count);
bool ReadFloats(const Value& value, float* out, int count, ReadContext& context);
Value WritePolymorphic(std::type_index declared, const void* instance, const TypeInfo* actual,
                       WriteContext& context);
/// Creates the instance named by `value`'s "type" (which must derive from `declared`), reads its fields.
void* ReadPolymorphic(std::type_index declared, const Value& value, ReadContext& context,
                      const TypeInfo*& actual);
Value WriteRecord(std::type_index id, const void* record, WriteContext& context);
void ReadRecord(std::type_index id, void* record, const Value& value, ReadContext& context);
Object* ReadReference(const Value& value, ReadContext& context);
void ReportMissingBase(const char* baseName);
/// What a reference to `object` means where a `expected` is wanted (a prefab read as its template root,
/// its transform or one of its root's components), or null.
Object* AdaptReference(Object* object, std::type_index expected);
} // namespace detail

/// How a field of type T is stored. Registered records, enums, vectors, Ref<T> and unique_ptr of a
/// registered polymorphic base are handled generically; other types specialise Codec.
template <typename T> struct Codec {
    static Value Write(const T& value, WriteContext& context) {
        if constexpr (std::is_same_v<T, bool>) {
            (void)context;
            return Value(value);
        } else if constexpr (std::is_enum_v<T>) {
            (void)context;
            return detail::WriteEnum(std::type_index(typeid(T)), static_cast<std::int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            (void)context;
            return Value(static_cast<std::int64_t>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            (void)context;
            return Value(static_cast<double>(value));
        } else if constexpr (detail::IsRef<T>::value) {
            return context.WriteReference(ResolveObject(value.Id()));
        } else if constexpr (detail::IsVector<T>::value) {
            Value list = Value::MakeArray();
            for (const auto& element : value) {
                list.Append(Codec<typename T::value_type>::Write(element, context));
            }
            return list;
        } else if constexpr (detail::IsUniquePtr<T>::value) {
            using Pointee = typename T::element_type;
            if (!value) {
                return Value();
            }
            // Fields are read through the most-derived object (Object* for object types).
            const void* host = nullptr;
            if constexpr (std::is_base_of_v<Object, Pointee>) {
                host = static_cast<const Object*>(value.get());
            } else if constexpr (std::is_polymorphic_v<Pointee>) {
                host = dynamic_cast<const void*>(value.get());
            } else {
                host = value.get();
            }
            return detail::WritePolymorphic(std::type_index(typeid(Pointee)), host,
                                            TypeRegistry::Find(std::type_index(typeid(*value))), context);
        } else {
            return detail::WriteRecord(std::type_index(typeid(T)), &value, context);
        }
    }

    static void Read(T& out, const Value& value, ReadContext& context) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.IsBool() && !value.IsNumber()) {
                context.Fail("expected true or false");
                return;
            }
            out = value.IsBool() ? value.AsBool() : value.AsInt() != 0;
        } else if constexpr (std::is_enum_v<T>) {
            std::int64_t raw = 0;
            if (detail::ReadEnum(std::type_index(typeid(T)), value, raw, context)) {
                out = static_cast<T>(raw);
            }
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.IsNumber() ||
                (!value.IsInt() && value.AsNumber() != static_cast<double>(value.AsInt()))) {
                context.Fail("expected a whole number");
                return;
            }
            out = static_cast<T>(value.AsInt());
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.IsNumber()) {
                context.Fail("expected a number");
                return;
            }
            out = static_cast<T>(value.AsNumber());
        } else if constexpr (detail::IsRef<T>::value) {
            using Target = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
            Object* object = detail::ReadReference(value, context);
            if (object == nullptr) {
                out = nullptr;
                return;
            }
            auto* typed = dynamic_cast<Target*>(object);
            if (typed == nullptr) {
                typed =
                    dynamic_cast<Target*>(detail::AdaptReference(object, std::type_index(typeid(Target))));
            }
            if (typed == nullptr) {
                context.Fail("reference to an object of the wrong type");
                return;
            }
            out = typed;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!value.IsArray()) {
                context.Fail("expected a list");
                return;
            }
            out.clear();
            out.reserve(value.Size());
            int index = 0;
            for (const Value& element : value.AsArray()) {
                context.PushField("[" + std::to_string(index++) + "]");
                typename T::value_type item{};
                Codec<typename T::value_type>::Read(item, element, context);
                out.push_back(std::move(item));
                context.PopField();
            }
        } else if constexpr (detail::IsUniquePtr<T>::value) {
            using Pointee = typename T::element_type;
            if (value.IsNull()) {
                out.reset();
                return;
            }
            const TypeInfo* actual = nullptr;
            void* created = detail::ReadPolymorphic(std::type_index(typeid(Pointee)), value, context, actual);
            if (created != nullptr) {
                if constexpr (std::is_base_of_v<Object, Pointee>) {
                    out.reset(dynamic_cast<Pointee*>(static_cast<Object*>(created)));
                } else {
                    out.reset(static_cast<Pointee*>(created));
                }
            }
        } else {
            detail::ReadRecord(std::type_index(typeid(T)), &out, value, context);
        }
    }
};

template <> struct Codec<std::string> {
    static Value Write(const std::string& value, WriteContext&) { return Value(value); }

    static void Read(std::string& out, const Value& value, ReadContext& context) {
        if (!value.IsString()) {
            context.Fail("expected text");
            return;
        }
        out = value.AsString();
    }
};

template <> struct Codec<Vector2> {
    static Value Write(const Vector2& v, WriteContext&) { return detail::WriteFloats(&v.x, 2); }

    static void Read(Vector2& out, const Value& value, ReadContext& context) {
        detail::ReadFloats(value, &out.x, 2, context);
    }
};

template <> struct Codec<Vector3> {
    static Value Write(const Vector3& v, WriteContext&) { return detail::WriteFloats(&v.x, 3); }

    static void Read(Vector3& out, const Value& value, ReadContext& context) {
        detail::ReadFloats(value, &out.x, 3, context);
    }
};

template <> struct Codec<Vector4> {
    static Value Write(const Vector4& v, WriteContext&) { return detail::WriteFloats(&v.x, 4); }

    static void Read(Vector4& out, const Value& value, ReadContext& context) {
        detail::ReadFloats(value, &out.x, 4, context);
    }
};

/// Rotations are stored as Euler degrees [x, y, z] (z, then x, then y), or as [x, y, z, w].
template <> struct Codec<Quaternion> {
    static Value Write(const Quaternion& q, WriteContext& context);
    static void Read(Quaternion& out, const Value& value, ReadContext& context);
};

/// Colours are [r, g, b] or [r, g, b, a] in 0-1, or "#rrggbb" / "#rrggbbaa".
template <> struct Codec<Color> {
    static Value Write(const Color& c, WriteContext& context);
    static void Read(Color& out, const Value& value, ReadContext& context);
};

/// Registers type T: `TypeBuilder<FPCController>("FPCController").Base<ControllerBase>().Field(...)`.
template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(std::string name)
        : info(TypeRegistry::Add(std::move(name), std::type_index(typeid(T)))) {
        info.isObject = std::is_base_of_v<Object, T>;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (std::is_base_of_v<Object, T>) {
                info.create = [] {
                    return static_cast<void*>(static_cast<Object*>(new T()));
                };
            } else {
                info.create = [] {
                    return static_cast<void*>(new T());
                };
            }
        }
        info.destroy = [](void* instance) {
            delete Host(instance);
        };
        if constexpr (std::is_base_of_v<SerializationCallbacks, T>) {
            info.callbacks = [](void* host) {
                return static_cast<SerializationCallbacks*>(Host(host));
            };
        }
    }

    template <typename B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info.base = TypeRegistry::Get<B>();
        if (info.base == nullptr) {
            detail::ReportMissingBase(typeid(B).name());
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            info.toBase = [](void* host) {
                return host;
            };
        } else {
            info.toBase = [](void* host) {
                return static_cast<void*>(static_cast<B*>(Host(host)));
            };
        }
        return *this;
    }

    /// A stored field: `Field("walkSpeed", &FPCController::walkSpeed)`; aliases keep renamed fields readable.
    template <typename M, typename C>
    TypeBuilder& Field(std::string name, M C::*member, std::initializer_list<std::string> aliases = {}) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo field;
        field.name = std::move(name);
        field.aliases = aliases;
        field.write = [member](const void* host, WriteContext& context) {
            const C& object = *ConstHost(host);
            return Codec<M>::Write(object.*member, context);
        };
        field.read = [member](void* host, const Value& value, ReadContext& context) {
            C& object = *Host(host);
            Codec<M>::Read(object.*member, value, context);
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    /// A field reached through a getter and a setter.
    template <typename M>
    TypeBuilder& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
        FieldInfo field;
        field.name = std::move(name);
        field.write = [get](const void* host, WriteContext& context) {
            return Codec<M>::Write(get(*ConstHost(host)), context);
        };
        field.read = [set](void* host, const Value& value, ReadContext& context) {
            M item{};
            Codec<M>::Read(item, value, context);
            set(*Host(host), std::move(item));
        };
        info.fields.push_back(std::move(field));
        return *this;
    }

    /// A designer-bindable operation without argument.
    template <typename C> TypeBuilder& Operation(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        return AddOperation(std::move(name), ArgumentKind::None,
                            [method](Object& target, const Value&) { (AsT(target)->*method)(); });
    }

    /// A designer-bindable operation with one argument (bool, int, float, text, an object, or the
    /// event's own argument as a Value).
    template <typename C, typename A> TypeBuilder& Operation(std::string name, void (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, bool>) {
            return AddOperation(
                std::move(name), ArgumentKind::Bool,
                [method](Object& target, const Value& v) { (AsT(target)->*method)(v.AsBool()); });
        } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
            return AddOperation(std::move(name), ArgumentKind::Int, [method](Object& target, const Value& v) {
                (AsT(target)->*method)(static_cast<Arg>(v.AsInt()));
            });
        } else if constexpr (std::is_floating_point_v<Arg>) {
            return AddOperation(std::move(name), ArgumentKind::Float,
                                [method](Object& target, const Value& v) {
                                    (AsT(target)->*method)(static_cast<Arg>(v.AsNumber()));
                                });
        } else if constexpr (std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>) {
            return AddOperation(std::move(name), ArgumentKind::String,
                                [method](Object& target, const Value& v) {
                                    (AsT(target)->*method)(v.IsString() ? v.AsString() : std::string());
                                });
        } else if constexpr (std::is_same_v<Arg, Value>) {
            return AddOperation(std::move(name), ArgumentKind::Dynamic,
                                [method](Object& target, const Value& v) { (AsT(target)->*method)(v); });
        } else {
            static_assert(std::is_pointer_v<Arg>,
                          "operation arguments are bool, int, float, text, Value or T*");
            using Pointee = std::remove_pointer_t<Arg>;
            return AddOperation(
                std::move(name), ArgumentKind::Object, [method](Object& target, const Value& v) {
                    Object* object = v.IsReference() ? ResolveObject(v.AsReference()) : nullptr;
                    (AsT(target)->*method)(dynamic_cast<Pointee*>(object));
                });
        }
    }

private:
    static T* Host(void* host) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(static_cast<Object*>(host));
        } else {
            return static_cast<T*>(host);
        }
    }

    static const T* ConstHost(const void* host) { return Host(const_cast<void*>(host)); }

    static T* AsT(Object& target) { return static_cast<T*>(&target); }

    TypeBuilder& AddOperation(std::string name, ArgumentKind kind,
                              std::function<void(Object&, const Value&)> call) {
        info.operations.push_back(OperationInfo{std::move(name), kind, std::move(call)});
        return *this;
    }

    TypeInfo& info;
};

/// Registers the names of an enum's values: `EnumBuilder<FireMode>("FireMode").Value("Single",
/// FireMode::Single)`.
template <typename E> class EnumBuilder {
public:
    explicit EnumBuilder(std::string enumName) : name(std::move(enumName)) {}

    ~EnumBuilder() { TypeRegistry::AddEnum(std::type_index(typeid(E)), std::move(name), std::move(entries)); }

    EnumBuilder& Value(std::string valueName, E value) {
        entries.push_back({std::move(valueName), static_cast<std::int64_t>(value)});
        return *this;
    }

private:
    std::string name;
    std::vector<TypeRegistry::EnumEntry> entries;
};

} // namespace engine
