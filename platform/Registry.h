// The registry of component kinds: their names, the fields scene files may set
// and the methods scene files may bind to controls and animation events.
//
// A component declares its table in its .cpp file:
//
//   GARDEN_REGISTER(TrashDrag) {
//       kind.Field("trashType", &TrashDrag::trashType);
//   }
//
// Field types understood: int, float, bool, std::string, enumerations with
// EnumNames, Vec2, Vec3, Color, pictures (const Sprite*), sounds
// (const AudioClip*), Ref<GameObject>, Ref<SomeComponent>, templates
// (const ObjectTemplate*), animator controllers, Binding, std::vector of any of
// these, and records with RecordFields. Bindable methods take no argument or one
// bool, int, enumeration, float, text or object reference.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace garden {

class GameObject;
class Sprite;
class AudioClip;
class ObjectTemplate;
class AnimatorController;
class FieldReader;
class ComponentKindBase;

// ---------------------------------------------------------------- enumerations

// Specialise with `static constexpr std::array names{...}` listing the value
// names in order of value, starting at 0.
template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E> std::string_view EnumName(E value) {
    const auto& names = EnumNames<E>::names;
    const auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::string_view("?");
}

// ---------------------------------------------------------------- methods

enum class ArgType { None, Bool, Int, Float, Text, Object };
std::string_view ArgTypeName(ArgType t);

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

struct MethodInfo {
    std::string name;
    ArgType arg = ArgType::None;
    std::function<void(Component&, const MethodArg&)> invoke;
};

// A call stored in scene data: a method of a component kind on a target object,
// with its argument. Used for control bindings (Button.onClick) and animation events.
struct Binding {
    Ref<GameObject> target;
    const ComponentKindBase* kind = nullptr;
    const MethodInfo* method = nullptr;
    MethodArg arg;
    // Calls the method on the target's first component of the kind; does nothing
    // when the target is gone or has no such component.
    void Invoke() const;
};

// ---------------------------------------------------------------- fields

struct FieldInfo {
    std::string name;
    std::string typeName;  // for load messages: "integer", "list of picture", ...
    // `owner` is the table's own type: a Component* for component fields, the
    // record itself for record fields.
    std::function<void(void* owner, FieldReader&)> read;
};

class FieldTableBase {
public:
    virtual ~FieldTableBase() = default;
    const std::string& name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* FindField(std::string_view n) const;

protected:
    std::string name_;
    std::vector<FieldInfo> fields_;
};

// Reads one field value from scene data. Implemented by the scene loader; every
// Read* fails the load (with the file, object path and field) on a wrong value.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual int ReadInt() = 0;
    virtual float ReadFloat() = 0;
    virtual bool ReadBool() = 0;
    virtual std::string ReadString() = 0;
    virtual int ReadEnum(std::span<const std::string_view> names, std::string_view enumName) = 0;
    virtual size_t ArraySize() = 0;
    virtual void ReadElement(size_t index, const std::function<void(FieldReader&)>& read) = 0;
    virtual void ReadRecord(void* record, const FieldTableBase& table) = 0;
    virtual GameObject* ReadObject() = 0;  // nullptr for null
    virtual Component* ReadComponent(const ComponentKindBase& kind) = 0;  // nullptr for null
    virtual const Sprite* ReadSprite() = 0;      // nullptr for null
    virtual const AudioClip* ReadAudioClip() = 0;  // nullptr for null
    virtual const ObjectTemplate* ReadTemplate() = 0;
    virtual const AnimatorController* ReadController() = 0;
    virtual Binding ReadBinding() = 0;
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

template <class T> struct FieldCodec;  // Read(FieldReader&, T&) and TypeName()

template <class R> struct RecordFields;  // static void Describe(RecordTable<R>&)

template <class R>
concept Record = requires { &RecordFields<R>::Describe; };

template <class Owner, class Self> class FieldTableBuilder {
public:
    template <class M> Self& Field(std::string name, M Owner::*member) {
        auto& table = static_cast<Self&>(*this);
        table.AddField({std::move(name), FieldCodec<M>::TypeName(),
                        [member](void* owner, FieldReader& r) {
                            FieldCodec<M>::Read(r, Self::Cast(owner)->*member);
                        }});
        return table;
    }
};

template <class R>
class RecordTable : public FieldTableBase, public FieldTableBuilder<R, RecordTable<R>> {
public:
    explicit RecordTable(std::string n) { name_ = std::move(n); }
    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    static R* Cast(void* p) { return static_cast<R*>(p); }
};

// Declares a record's name and fields; `Describe` lists them.
template <Record R> const RecordTable<R>& RecordTableOf(std::string_view name) {
    static const RecordTable<R> table = [&] {
        RecordTable<R> t{std::string(name)};
        RecordFields<R>::Describe(t);
        return t;
    }();
    return table;
}

// ---------------------------------------------------------------- component kinds

class ComponentKindBase : public FieldTableBase {
public:
    // Which per-frame hooks the kind overrides: the engine lists only those
    // components for each pass, so an empty hook costs nothing.
    struct FrameHooks {
        bool update = true, lateUpdate = true, fixedUpdate = true;
    };
    const FrameHooks& frameHooks() const { return frameHooks_; }
    // Runs one per-frame hook (0 Update, 1 LateUpdate, 2 FixedUpdate) over a
    // dense run of components of exactly this kind, the kind's own hook called
    // directly (inlined) rather than through the virtual table. It stops after
    // the call that sets `left` (a component left the lists meanwhile) and
    // returns how many it ran, so the caller walks the rest with care.
    using HookRunner = size_t (*)(Component* const* items, size_t count, const bool& left);
    HookRunner hookRunner(int hook) const { return hookRunners_[hook]; }

    virtual std::unique_ptr<Component> Create() const = 0;
    virtual bool IsKindOf(const Component& c) const = 0;
    const std::vector<MethodInfo>& methods() const { return methods_; }
    // The method with that name; with `arg`, the overload taking that argument.
    const MethodInfo* FindMethod(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name, ArgType arg) const;

protected:
    std::vector<MethodInfo> methods_;
    FrameHooks frameHooks_;
    HookRunner hookRunners_[3] = {nullptr, nullptr, nullptr};
};

template <class A> constexpr ArgType ArgTypeOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgType::Bool;
    else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) return ArgType::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgType::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgType::Text;
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgType::Object;
    else static_assert(sizeof(D) == 0, "bindable methods take bool, int, enum, float, std::string or GameObject*");
}

template <class A> A ArgValue(const MethodArg& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return std::get<bool>(arg);
    else if constexpr (std::is_same_v<D, int>) return std::get<int>(arg);
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(std::get<int>(arg));
    else if constexpr (std::is_same_v<D, float>) return std::get<float>(arg);
    else if constexpr (std::is_same_v<D, std::string>) return std::get<std::string>(arg);
    else return std::get<Ref<GameObject>>(arg).get();
}

template <class T>
class ComponentKind : public ComponentKindBase, public FieldTableBuilder<T, ComponentKind<T>> {
public:
    explicit ComponentKind(std::string n) {
        name_ = std::move(n);
        // A hook the class (or a base between it and Component) declares has that class's member type.
        using Hook = void (Component::*)();
        frameHooks_.update = !std::is_same_v<decltype(&T::Update), Hook>;
        frameHooks_.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Hook>;
        frameHooks_.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Hook>;
        hookRunners_[0] = &RunHooks<0>;
        hookRunners_[1] = &RunHooks<1>;
        hookRunners_[2] = &RunHooks<2>;
    }
    // Every component of this kind is a T itself (Create makes them), so the
    // qualified call is the one its virtual table would make.
    template <int H> static size_t RunHooks(Component* const* items, size_t count, const bool& left) {
        for (size_t i = 0; i < count; ++i) {
            T* c = static_cast<T*>(items[i]);
            if constexpr (H == 0) c->T::Update();
            else if constexpr (H == 1) c->T::LateUpdate();
            else c->T::FixedUpdate();
            if (left) [[unlikely]] return i + 1;
        }
        return count;
    }
    // Made in the kind's own pool, beside the others of its kind.
    std::unique_ptr<Component> Create() const override { return std::unique_ptr<Component>(new (Pool()) T()); }
    bool IsKindOf(const Component& c) const override { return dynamic_cast<const T*>(&c) != nullptr; }
    void AddField(FieldInfo f) { fields_.push_back(std::move(f)); }
    static T* Cast(void* p) { return static_cast<T*>(static_cast<Component*>(p)); }

    static ChunkPool& Pool() {
        static ChunkPool* pool = new ChunkPool(sizeof(T), alignof(T));  // never freed: components may outlive the registry
        return *pool;
    }

    ComponentKind& Method(std::string name, void (T::*fn)()) {
        methods_.push_back({std::move(name), ArgType::None,
                            [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class A> ComponentKind& Method(std::string name, void (T::*fn)(A)) {
        methods_.push_back({std::move(name), ArgTypeOf<A>(), [fn](Component& c, const MethodArg& a) {
                                (static_cast<T&>(c).*fn)(ArgValue<A>(a));
                            }});
        return *this;
    }
    // For class-wide operations and anything that is not a plain member function.
    ComponentKind& Method(std::string name, std::function<void(T&)> fn) {
        methods_.push_back({std::move(name), ArgType::None,
                            [fn = std::move(fn)](Component& c, const MethodArg&) { fn(static_cast<T&>(c)); }});
        return *this;
    }
};

class Registry {
public:
    static Registry& Global();
    const ComponentKindBase* Find(std::string_view name) const;
    std::vector<const ComponentKindBase*> All() const;

    template <class T>
    const ComponentKindBase& Register(std::string name, void (*describe)(ComponentKind<T>&)) {
        auto kind = std::make_unique<ComponentKind<T>>(name);
        describe(*kind);
        auto& ref = *kind;
        Add(std::move(kind));
        return ref;
    }

private:
    void Add(std::unique_ptr<ComponentKindBase> kind);
    std::map<std::string, std::unique_ptr<ComponentKindBase>, std::less<>> kinds_;
};

// Defines Class::Kind() and registers the kind at start-up; the braces that
// follow fill the table through the parameter `kind`.
#define GARDEN_REGISTER(Class)                                                             \
    static void garden_describe_##Class(::garden::ComponentKind<Class>& kind);             \
    const ::garden::ComponentKindBase& Class::Kind() {                                     \
        static const ::garden::ComponentKindBase& k =                                      \
            ::garden::Registry::Global().Register<Class>(#Class, &garden_describe_##Class); \
        return k;                                                                          \
    }                                                                                      \
    [[maybe_unused]] static const bool garden_registered_##Class = (Class::Kind(), true);  \
    static void garden_describe_##Class([[maybe_unused]] ::garden::ComponentKind<Class>& kind)

// ---------------------------------------------------------------- codecs

template <> struct FieldCodec<int> {
    static void Read(FieldReader& r, int& v) { v = r.ReadInt(); }
    static std::string TypeName() { return "integer"; }
};
template <> struct FieldCodec<float> {
    static void Read(FieldReader& r, float& v) { v = r.ReadFloat(); }
    static std::string TypeName() { return "number"; }
};
template <> struct FieldCodec<bool> {
    static void Read(FieldReader& r, bool& v) { v = r.ReadBool(); }
    static std::string TypeName() { return "bool"; }
};
template <> struct FieldCodec<std::string> {
    static void Read(FieldReader& r, std::string& v) { v = r.ReadString(); }
    static std::string TypeName() { return "text"; }
};
template <NamedEnum E> struct FieldCodec<E> {
    static void Read(FieldReader& r, E& v) {
        const auto& names = EnumNames<E>::names;
        v = static_cast<E>(r.ReadEnum(std::span<const std::string_view>(names.data(), names.size()), TypeName()));
    }
    static std::string TypeName() { return "enumeration"; }
};
template <> struct FieldCodec<Vec2> {
    static void Read(FieldReader& r, Vec2& v);
    static std::string TypeName() { return "[x, y]"; }
};
template <> struct FieldCodec<Vec3> {
    static void Read(FieldReader& r, Vec3& v);
    static std::string TypeName() { return "[x, y, z]"; }
};
template <> struct FieldCodec<Color> {
    static void Read(FieldReader& r, Color& v);
    static std::string TypeName() { return "[r, g, b, a]"; }
};
template <> struct FieldCodec<const Sprite*> {
    static void Read(FieldReader& r, const Sprite*& v) { v = r.ReadSprite(); }
    static std::string TypeName() { return "picture"; }
};
template <> struct FieldCodec<const AudioClip*> {
    static void Read(FieldReader& r, const AudioClip*& v) { v = r.ReadAudioClip(); }
    static std::string TypeName() { return "sound"; }
};
template <> struct FieldCodec<const ObjectTemplate*> {
    static void Read(FieldReader& r, const ObjectTemplate*& v) { v = r.ReadTemplate(); }
    static std::string TypeName() { return "template"; }
};
template <> struct FieldCodec<const AnimatorController*> {
    static void Read(FieldReader& r, const AnimatorController*& v) { v = r.ReadController(); }
    static std::string TypeName() { return "animator controller"; }
};
template <> struct FieldCodec<Binding> {
    static void Read(FieldReader& r, Binding& v) { v = r.ReadBinding(); }
    static std::string TypeName() { return "binding"; }
};
template <> struct FieldCodec<Ref<GameObject>> {
    static void Read(FieldReader& r, Ref<GameObject>& v);
    static std::string TypeName() { return "object reference"; }
};
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    static void Read(FieldReader& r, Ref<T>& v) {
        Component* c = r.ReadComponent(T::Kind());
        v = c ? c->template ref<T>() : Ref<T>();
    }
    static std::string TypeName() { return "component reference"; }
};
template <class M> struct FieldCodec<std::vector<M>> {
    static void Read(FieldReader& r, std::vector<M>& v) {
        const size_t n = r.ArraySize();
        v.assign(n, M{});
        for (size_t i = 0; i < n; ++i) r.ReadElement(i, [&](FieldReader& e) { FieldCodec<M>::Read(e, v[i]); });
    }
    static std::string TypeName() { return "list of " + FieldCodec<M>::TypeName(); }
};
// A value shared between copies of a record: read into a new shared object.
template <class M> struct FieldCodec<std::shared_ptr<M>> {
    using Value = std::remove_const_t<M>;
    static void Read(FieldReader& r, std::shared_ptr<M>& v) {
        auto made = std::make_shared<Value>();
        FieldCodec<Value>::Read(r, *made);
        v = std::move(made);
    }
    static std::string TypeName() { return FieldCodec<Value>::TypeName(); }
};
template <Record R> struct FieldCodec<R> {
    static void Read(FieldReader& r, R& v) { r.ReadRecord(&v, RecordTableOf<R>(RecordFields<R>::name)); }
    static std::string TypeName() { return std::string(RecordFields<R>::name); }
};

}  // namespace garden
