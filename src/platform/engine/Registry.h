#pragma once
// The component registry: each component, struct and data-asset type declares once its fields (with their
// defaults, taken from a default-constructed instance) and its bindable operations. The same table serves
// the content loader, UI event bindings, animation events, the scenario player and reports.
//
//   class LevelSelect : public engine::Component {
//    public:
//     int level = 1;
//     engine::Ref<ui::Toggle> HardToggle;
//     void LoadLevel(int number);
//     static void Describe(engine::TypeBuilder<LevelSelect>& b) {
//       b.Field("level", &LevelSelect::level).Field("HardToggle", &LevelSelect::HardToggle);
//       b.Op("LoadLevel", &LevelSelect::LoadLevel);
//       b.ExecutionOrder(-10);
//     }
//   };
//   LONGSHOT_REGISTER(LevelSelect);   // in LevelSelect.cpp
//
// A base class that contributes fields writes `template <class T> static void Describe(TypeBuilder<T>&)`
// and derived Describe functions call it first.
//
// Fields kept in structs nested in the type are still listed flat, under their own names: `Flatten(&T::part)`
// lists a described struct's fields at that place, and `Nested(&T::a, &T::b).Field("x", &A::x)...` lists
// fields of several parts in one order of its own (a type's authored values and its run state can sit apart
// and keep the one field order content knows). A name given twice, by the type or by any of its parts,
// stops the program at start-up.
//
// Field kinds (FieldTraits) and their JSON: int (whole numbers only), float, bool, std::string, enums
// (registered with RegisterEnum; member name or number), math::Vec2/Vec3 ([x, y(, z)]), math::Quat (Euler
// degrees [x, y, z]), math::Color ([r, g, b(, a)] or "#rrggbb(aa)"), Ref<GameObject> ("path"), Ref<T> for a
// component type ("path#Type" or "path" for the first T on that object), TemplateRef ("Name" of
// assets/templates/Name.json), DataRef<T> ("Name" of assets/data/Name.json), std::vector of any of these,
// described structs (JSON objects), EventBinding (a list of {"target", "call", "args"}). null is accepted for
// every reference.
//
// Only nlohmann's forward declarations are included here: JSON is read and written inside Registry.cpp (the
// templates below hand it values through non-template helpers), so a component's .cpp does not compile the
// JSON library. A .cpp that works with Json values itself includes <nlohmann/json.hpp>.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonText.h"
#include "platform/math/Math.h"

namespace engine {

using Json = nlohmann::json;

class TypeInfo;
class Registry;
struct Template;

// A fault in content: `pointer` is the JSON pointer of the offending value, `what()` names the fix. Both
// are kept printable: a key or value quoted from a file may hold a NUL, a line break or a stray byte.
class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& pointer, const std::string& message)
      : std::runtime_error(Printable(message)), pointer_(Printable(pointer)) {}
  const std::string& pointer() const { return pointer_; }

 private:
  std::string pointer_;
};

// Where references in content are resolved. The loader resolves within the file being loaded, after every
// object of it exists (Defer); the scenario player resolves against the live scene at once.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // The object at `path`, or nullptr. `hint` receives a short description of what is there instead.
  virtual GameObject* FindObject(std::string_view path, std::string* hint) = 0;
  virtual const Template* FindTemplate(std::string_view name, std::string* hint) = 0;
  // The data asset `name` (loading it on first use); throws ContentError for a broken file.
  virtual void* FindData(std::string_view name, const TypeInfo& type, std::string* hint) = 0;
  virtual void Defer(std::function<void()> work) = 0;
  // "#Type" with no path: the first active component of that registered type (live scenes only).
  virtual Component* FindFirstOfType(std::string_view /*typeName*/) { return nullptr; }
};

// Passed down while reading a value: the resolver and the JSON pointer of the value.
struct ReadContext {
  Resolver& resolver;
  std::string pointer;

  ReadContext Child(std::string_view key) const;
  ReadContext Child(std::size_t index) const;
  [[noreturn]] void Fail(const std::string& message) const { throw ContentError(pointer, message); }
};

enum class ValueKind {
  kInt,
  kFloat,
  kBool,
  kText,
  kEnum,
  kVec2,
  kVec3,
  kQuat,
  kColor,
  kObjectRef,
  kComponentRef,
  kTemplateRef,
  kDataRef,
  kList,
  kStruct,
  kBinding,
};
const char* KindName(ValueKind kind);

// What a reference field or an argument points at.
struct Target {
  GameObject* object = nullptr;
  Component* component = nullptr;
  // A struct or data asset reached through a field (with its type), for chains like levels.3.numberOfEnemies.
  void* data = nullptr;
  const TypeInfo* dataType = nullptr;
  explicit operator bool() const { return object || component || data; }
};

// Arguments of bound operations.
using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>, Ref<Component>>;

struct ParamInfo {
  ValueKind kind;
  std::type_index type = typeid(void);    // the component type for kComponentRef
  bool (*accepts)(Component*) = nullptr;  // kComponentRef: is it of that type (or derived)?
};

struct Operation {
  std::string name;
  std::vector<ParamInfo> params;
  std::function<void(Component&, std::span<const Arg>)> invoke;
};

struct FieldInfo {
  std::string name;
  ValueKind kind;
  // `self` is the address of the described object (the T*, not a Component* of a derived layout).
  std::function<void(void* self, const Json&, const ReadContext&)> read;
  std::function<void(const void* self, Json& out)> writeTo;
  // The field's value as JSON (writeTo into a fresh value).
  Json Write(const void* self) const;
  // For reference, struct and list fields: what it points at (list fields: element `index`).
  std::function<Target(void* self, int index)> follow;
  // Number of elements of a list field.
  std::function<int(const void* self)> size;
};

class TypeInfo {
 public:
  enum class Category { kComponent, kStruct, kData };

  std::string name;
  std::type_index type = typeid(void);
  Category category = Category::kComponent;
  int executionOrder = 0;
  std::vector<FieldInfo> fields;
  std::vector<Operation> operations;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::shared_ptr<void>()> createData;
  // Component* -> address of the described type inside it.
  std::function<void*(Component*)> self;

  const FieldInfo* FindField(std::string_view field) const;
  const Operation* FindOperation(std::string_view op) const;
  std::string FieldNames() const;
  std::string OperationNames() const;
  // Every field of a default-constructed instance as JSON.
  Json Defaults() const;
  // Reads the fields of `j` (an object) into `self`; keys in `skip` belong to the caller. Unknown keys fail.
  void ReadFields(void* self, const Json& j, const ReadContext& ctx,
                  std::initializer_list<std::string_view> skip) const;
  Json WriteFields(const void* self) const;
};

// --- value traits ------------------------------------------------------------------------------------------

template <class T, class Enable = void>
struct FieldTraits;  // undefined for unsupported types: a compile error names the field type

template <class T>
class TypeBuilder;

struct EnumInfo {
  std::vector<std::pair<std::string, int>> members;
};
std::map<std::type_index, EnumInfo>& EnumTable();
template <class E>
bool RegisterEnum(std::vector<std::pair<std::string, E>> members) {
  EnumInfo info;
  for (auto& [n, v] : members)
    info.members.emplace_back(n, static_cast<int>(v));
  EnumTable()[typeid(E)] = std::move(info);
  return true;
}
std::string EnumName(std::type_index type, int value);

template <>
struct FieldTraits<int> {
  static constexpr ValueKind kKind = ValueKind::kInt;
  static void Read(const Json& j, int& out, const ReadContext& ctx);
  static void Write(const int& v, Json& out);
};
template <>
struct FieldTraits<float> {
  static constexpr ValueKind kKind = ValueKind::kFloat;
  static void Read(const Json& j, float& out, const ReadContext& ctx);
  static void Write(const float& v, Json& out);
};
// Seconds on the audio clock and other values that need float64 precision; the same JSON number kind.
template <>
struct FieldTraits<double> {
  static constexpr ValueKind kKind = ValueKind::kFloat;
  static void Read(const Json& j, double& out, const ReadContext& ctx);
  static void Write(const double& v, Json& out);
};
template <>
struct FieldTraits<bool> {
  static constexpr ValueKind kKind = ValueKind::kBool;
  static void Read(const Json& j, bool& out, const ReadContext& ctx);
  static void Write(const bool& v, Json& out);
};
template <>
struct FieldTraits<std::string> {
  static constexpr ValueKind kKind = ValueKind::kText;
  static void Read(const Json& j, std::string& out, const ReadContext& ctx);
  static void Write(const std::string& v, Json& out);
};
template <>
struct FieldTraits<math::Vec2> {
  static constexpr ValueKind kKind = ValueKind::kVec2;
  static void Read(const Json& j, math::Vec2& out, const ReadContext& ctx);
  static void Write(const math::Vec2& v, Json& out);
};
template <>
struct FieldTraits<math::Vec3> {
  static constexpr ValueKind kKind = ValueKind::kVec3;
  static void Read(const Json& j, math::Vec3& out, const ReadContext& ctx);
  static void Write(const math::Vec3& v, Json& out);
};
template <>
struct FieldTraits<math::Quat> {
  static constexpr ValueKind kKind = ValueKind::kQuat;
  static void Read(const Json& j, math::Quat& out, const ReadContext& ctx);
  static void Write(const math::Quat& v, Json& out);
};
template <>
struct FieldTraits<math::Color> {
  static constexpr ValueKind kKind = ValueKind::kColor;
  static void Read(const Json& j, math::Color& out, const ReadContext& ctx);
  static void Write(const math::Color& v, Json& out);
};

int ReadEnumValue(const Json& j, std::type_index type, const ReadContext& ctx);
void WriteEnumValue(std::type_index type, int value, Json& out);
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr ValueKind kKind = ValueKind::kEnum;
  static void Read(const Json& j, E& out, const ReadContext& ctx);
  static void Write(const E& v, Json& out) { WriteEnumValue(typeid(E), static_cast<int>(v), out); }
};
template <class E>
void FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>::Read(const Json& j, E& out,
                                                               const ReadContext& ctx) {
  out = static_cast<E>(ReadEnumValue(j, typeid(E), ctx));
}

// Reference resolution helpers (deferred through the resolver).
GameObject* ResolveObjectPath(const std::string& path, const ReadContext& ctx);
Component* ResolveComponentPath(const std::string& text, std::type_index type,
                                const std::function<bool(Component*)>& isType, const std::string& typeName,
                                const ReadContext& ctx);
std::string PathOf(const GameObject* object);
std::string PathOf(const Component* component);
std::string RegisteredName(std::type_index type);
// A reference as JSON: the object's or component's path, or null.
void WritePath(const GameObject* object, Json& out);
void WritePath(const Component* component, Json& out);
// Reads "path#Type", "path" or null; `assign` receives the resolved component (nullptr for null) once the
// resolver resolves it. `isType` tells whether a component is of the wanted type.
void ReadComponentRef(const Json& j, const ReadContext& ctx, std::type_index type, bool (*isType)(Component*),
                      std::function<void(Component*)> assign);

template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr ValueKind kKind = ValueKind::kObjectRef;
  static void Read(const Json& j, Ref<GameObject>& out, const ReadContext& ctx);
  static void Write(const Ref<GameObject>& v, Json& out) { WritePath(v.Get(), out); }
  static Target Follow(const Ref<GameObject>& v) { return Target{.object = v.Get()}; }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr ValueKind kKind = ValueKind::kComponentRef;
  static void Read(const Json& j, Ref<T>& out, const ReadContext& ctx) {
    ReadComponentRef(
        j, ctx, typeid(T), [](Component* comp) { return dynamic_cast<T*>(comp) != nullptr; },
        [&out](Component* found) { out.Reset(dynamic_cast<T*>(found)); });
  }
  static void Write(const Ref<T>& v, Json& out) { WritePath(static_cast<const Component*>(v.Get()), out); }
  static Target Follow(const Ref<T>& v) {
    T* t = v.Get();
    return Target{.object = t ? &t->gameObject() : nullptr, .component = t};
  }
};

// A reference to a template file (assets/templates/Name.json).
struct TemplateRef {
  std::string name;
  const Template* target = nullptr;
  explicit operator bool() const { return target != nullptr; }
};
template <>
struct FieldTraits<TemplateRef> {
  static constexpr ValueKind kKind = ValueKind::kTemplateRef;
  static void Read(const Json& j, TemplateRef& out, const ReadContext& ctx);
  static void Write(const TemplateRef& v, Json& out);
};

// A reference to a shared data asset (assets/data/Name.json), loaded once and shared by every user.
// The asset is owned by the engine's content cache, which outlives every scene that refers to it.
template <class T>
struct DataRef {
  std::string name;
  T* asset = nullptr;
  T* operator->() const { return asset; }
  T& operator*() const { return *asset; }
  T* get() const { return asset; }
  explicit operator bool() const { return asset != nullptr; }
};
const TypeInfo* FindType(std::type_index type);
// Reads a data asset's name or null: the asset (nullptr for null), its name into `name`.
void* ReadDataRef(const Json& j, const ReadContext& ctx, std::type_index type, std::string& name);
// A name, or null when `present` is false.
void WriteName(bool present, const std::string& name, Json& out);
template <class T>
struct FieldTraits<DataRef<T>> {
  static constexpr ValueKind kKind = ValueKind::kDataRef;
  static void Read(const Json& j, DataRef<T>& out, const ReadContext& ctx) {
    out = {};
    out.asset = static_cast<T*>(ReadDataRef(j, ctx, typeid(T), out.name));
  }
  static void Write(const DataRef<T>& v, Json& out) { WriteName(static_cast<bool>(v), v.name, out); }
  static Target Follow(const DataRef<T>& v) {
    return Target{.data = v.get(), .dataType = FindType(typeid(T))};
  }
};

// A UI or animation event binding: operations of components called with fixed arguments.
struct BoundCall {
  Ref<Component> target;
  std::string targetPath;
  const Operation* operation = nullptr;
  std::vector<Arg> args;
};
struct EventBinding {
  std::vector<BoundCall> calls;
  // Calls every bound operation whose target still exists, in order.
  void Invoke() const;
  bool empty() const { return calls.empty(); }
};
template <>
struct FieldTraits<EventBinding> {
  static constexpr ValueKind kKind = ValueKind::kBinding;
  static void Read(const Json& j, EventBinding& out, const ReadContext& ctx);
  static void Write(const EventBinding& v, Json& out);
};

// Converts JSON to an argument of `param`'s kind; references through the resolver at once.
Arg ReadArg(const Json& j, const ParamInfo& param, const ReadContext& ctx);

// Reads a list of calls [{"target": "path#Type", "call": "Op", "args": [...]}], the JSON of every kind of
// binding. `resize(n)` makes room for n calls (their places must stay put until the file is built) and
// `slot(i)` is the BoundCall that entry i fills once its target resolves. Before the arguments are read,
// `check(i, operation, args, ctx)` vets the operation against them and fails through `ctx` (the entry's
// context) when they do not fit.
using BindingCheck =
    std::function<void(std::size_t i, const Operation& operation, const Json& args, const ReadContext& ctx)>;
void ReadBoundCalls(const Json& j, const ReadContext& ctx, const std::function<void(std::size_t)>& resize,
                    std::function<BoundCall*(std::size_t)> slot, BindingCheck check);

// Reads an array (null reads as empty): `resize(n)` makes room, then `element(i, value, ctx)` reads each.
void ReadList(const Json& j, const ReadContext& ctx, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const Json&, const ReadContext&)>& element);
// Writes an array of `n` elements, `element(i, out)` writing each.
void WriteList(std::size_t n, const std::function<void(std::size_t, Json&)>& element, Json& out);

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr ValueKind kKind = ValueKind::kList;
  static void Read(const Json& j, std::vector<T>& out, const ReadContext& ctx) {
    ReadList(
        j, ctx,
        [&out](std::size_t n) {
          out.clear();
          out.resize(n);
        },
        [&out](std::size_t i, const Json& e, const ReadContext& c) { FieldTraits<T>::Read(e, out[i], c); });
  }
  static void Write(const std::vector<T>& v, Json& out) {
    WriteList(
        v.size(), [&v](std::size_t i, Json& e) { FieldTraits<T>::Write(v[i], e); }, out);
  }
};

// A described struct read from, and written as, a JSON object of its fields.
void ReadStruct(const Json& j, const ReadContext& ctx, std::type_index type, void* self);
void WriteStruct(std::type_index type, const void* self, Json& out);

// Described structs as JSON objects.
template <class T>
    struct FieldTraits < T,
    std::enable_if_t < std::is_class_v<T> && !std::is_base_of_v<Component, T> &&
        requires(TypeBuilder<T> & b) {
  T::Describe(b);
} >> {
  static constexpr ValueKind kKind = ValueKind::kStruct;
  static void Read(const Json& j, T& out, const ReadContext& ctx) {
    ReadStruct(j, ctx, typeid(T), &out);
  }
  static void Write(const T& v, Json& out) {
    WriteStruct(typeid(T), &v, out);
  }
  static Target Follow(T & v) {
    return Target{.data = &v, .dataType = FindType(typeid(T))};
  }
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct Followable : std::false_type {};
template <class T>
requires requires(T& v) {
  FieldTraits<T>::Follow(v);
}
struct Followable<T> : std::true_type {};

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static ParamInfo Info() { return {ValueKind::kInt}; }
  static int Get(const Arg& a) { return std::holds_alternative<int>(a) ? std::get<int>(a) : 0; }
};
template <>
struct ArgTraits<float> {
  static ParamInfo Info() { return {ValueKind::kFloat}; }
  static float Get(const Arg& a) {
    if (std::holds_alternative<float>(a)) return std::get<float>(a);
    if (std::holds_alternative<int>(a)) return static_cast<float>(std::get<int>(a));
    return 0;
  }
};
template <>
struct ArgTraits<bool> {
  static ParamInfo Info() { return {ValueKind::kBool}; }
  static bool Get(const Arg& a) { return std::holds_alternative<bool>(a) && std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
  static ParamInfo Info() { return {ValueKind::kText}; }
  static std::string Get(const Arg& a) {
    return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
  }
};
template <>
struct ArgTraits<GameObject*> {
  static ParamInfo Info() { return {ValueKind::kObjectRef}; }
  static GameObject* Get(const Arg& a) {
    return std::holds_alternative<Ref<GameObject>>(a) ? std::get<Ref<GameObject>>(a).Get() : nullptr;
  }
};
template <class C>
requires std::is_base_of_v<Component, C>
struct ArgTraits<C*> {
  static ParamInfo Info() {
    return {ValueKind::kComponentRef, typeid(C), [](Component* c) { return dynamic_cast<C*>(c) != nullptr; }};
  }
  static C* Get(const Arg& a) {
    return std::holds_alternative<Ref<Component>>(a) ? dynamic_cast<C*>(std::get<Ref<Component>>(a).Get())
                                                     : nullptr;
  }
};
template <class A>
using ArgOf = ArgTraits<std::remove_cvref_t<A>>;
}  // namespace detail

[[noreturn]] void DuplicateField(const std::string& type, const std::string& field);

// `f`, a field of a struct nested in the owner, as a field of the owner: `at(owner)` is the struct's address.
FieldInfo LiftField(FieldInfo f, std::function<void*(void*)> at);

template <class T, class... G>
class NestedBuilder;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, M C::*member) {
    Replace(MakeField(name, member));
    return *this;
  }

  // A field of the struct `group` nested in T, listed flat under `name` among T's own fields.
  template <class G, class GC, class M>
  requires std::is_base_of_v<GC, T> TypeBuilder& Field(const char* name, G GC::*group, M G::*member) {
    Replace(LiftField(TypeBuilder<G>::MakeField(name, member), Reach(group)));
    return *this;
  }

  // Every field of the described struct `group` (its own Describe), listed flat at this place under the
  // names it gives them: content, scenarios and reports see T's fields only, never the grouping. A name
  // that T or another group already has stops the program at start-up, as a field registered twice does.
  template <class G, class GC>
  requires std::is_base_of_v<GC, T> TypeBuilder& Flatten(G GC::*group) {
    TypeInfo nested;
    nested.name = info_.name;
    TypeBuilder<G> b(nested);
    G::Describe(b);
    for (FieldInfo& f : nested.fields)
      Replace(LiftField(std::move(f), Reach(group)));
    return *this;
  }

  // Fields that live in the structs `groups` nested in T, listed flat in the order they are named, whichever
  // group holds each; so a concern's authored values and its run state can sit apart and still keep the
  // one field order content knows:
  //   b.Nested(&W::reloadConfig, &W::reloadState)
  //       .Field("bulletsNeeded", &ReloadState::bulletsNeeded)
  //       .Field("reloadTime", &ReloadConfig::reloadTime);
  template <class... G, class... GC>
  requires(std::is_base_of_v<GC, T>&&...) NestedBuilder<T, G...> Nested(G GC::*... groups) {
    return NestedBuilder<T, G...>(*this, static_cast<G T::*>(groups)...);
  }

  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<Component, T> TypeBuilder& Op(const char* name,
                                                                                      R (C::*fn)(A...)) {
    Operation op;
    op.name = name;
    (op.params.push_back(detail::ArgOf<A>::Info()), ...);
    op.invoke = [fn](Component& c, std::span<const Arg> args) {
      T& self = *static_cast<T*>(&c);
      CallWith(self, fn, args, std::index_sequence_for<A...>{});
    };
    std::erase_if(info_.operations, [&](auto& o) { return o.name == op.name; });
    info_.operations.push_back(std::move(op));
    return *this;
  }

  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  // The field `member` of T (or of a base of T), named `name`.
  template <class M, class C>
  requires std::is_base_of_v<C, T>
  static FieldInfo MakeField(const char* name, M C::*member) {
    M T::*m = member;
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kKind;
    f.read = [m](void* self, const Json& j, const ReadContext& ctx) {
      FieldTraits<M>::Read(j, static_cast<T*>(self)->*m, ctx);
    };
    f.writeTo = [m](const void* self, Json& out) {
      FieldTraits<M>::Write(static_cast<const T*>(self)->*m, out);
    };
    if constexpr (detail::Followable<M>::value) {
      f.follow = [m](void* self, int) { return FieldTraits<M>::Follow(static_cast<T*>(self)->*m); };
    } else if constexpr (detail::IsVector<M>::value) {
      using E = typename M::value_type;
      if constexpr (detail::Followable<E>::value) {
        f.follow = [m](void* self, int index) {
          auto& list = static_cast<T*>(self)->*m;
          if (index < 0 || index >= static_cast<int>(list.size())) return Target{};
          return FieldTraits<E>::Follow(list[static_cast<std::size_t>(index)]);
        };
      }
      f.size = [m](const void* self) { return static_cast<int>((static_cast<const T*>(self)->*m).size()); };
    }
    return f;
  }

 private:
  template <class G, class GC>
  static std::function<void*(void*)> Reach(G GC::*group) {
    G T::*g = group;
    return [g](void* self) -> void* { return &(static_cast<T*>(self)->*g); };
  }
  template <class R, class C, class... A, std::size_t... I>
  static void CallWith(T& self, R (C::*fn)(A...), std::span<const Arg> args, std::index_sequence<I...>) {
    static const Arg kNone;
    (self.*fn)(detail::ArgOf<A>::Get(I < args.size() ? args[I] : kNone)...);
  }
  // A name registered twice would leave content and scenarios reaching only one of two members: it stops
  // the program at start-up, naming both.
  void Replace(FieldInfo f) {
    for (auto& existing : info_.fields)
      if (existing.name == f.name) DuplicateField(info_.name, f.name);
    info_.fields.push_back(std::move(f));
  }
  TypeInfo& info_;
};

// What TypeBuilder::Nested returns: Field(name, &Group::member) lists a member of whichever of the groups
// is of type Group.
template <class T, class... G>
class NestedBuilder {
 public:
  NestedBuilder(TypeBuilder<T>& owner, G T::*... groups) : owner_(owner), groups_(groups...) {}

  template <class M, class C>
  NestedBuilder& Field(const char* name, M C::*member) {
    static_assert((std::is_same_v<C, G> + ...) == 1,
                  "the member belongs to none, or to more than one, of the groups");
    owner_.Field(name, std::get<C T::*>(groups_), member);
    return *this;
  }

 private:
  TypeBuilder<T>& owner_;
  std::tuple<G T::*...> groups_;
};

class Registry {
 public:
  static Registry& Global();

  template <class T>
  bool Register(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
      info->category = TypeInfo::Category::kComponent;
      info->createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    } else {
      info->category = TypeInfo::Category::kStruct;
      info->createData = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    TypeBuilder<T> b(*info);
    if constexpr (requires { T::Describe(b); }) T::Describe(b);
    Add(std::move(info));
    return true;
  }
  // A struct that may also stand alone as a data asset file.
  template <class T>
  bool RegisterData(const char* name) {
    Register<T>(name);
    types_.back()->category = TypeInfo::Category::kData;
    return true;
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // Names close to `name` for error messages ("did you mean ...").
  std::string Suggest(std::string_view name) const;
  // Longer names are refused before any "did you mean" search, whose cost grows with the name.
  static constexpr std::size_t kMaxNameLength = 256;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

#define LONGSHOT_REGISTER_CAT2(a, b) a##b
#define LONGSHOT_REGISTER_CAT(a, b) LONGSHOT_REGISTER_CAT2(a, b)
// Registers a component or struct type under its own name (put it in the type's .cpp).
#define LONGSHOT_REGISTER(Type)                                                      \
  [[maybe_unused]] static const bool LONGSHOT_REGISTER_CAT(kRegistered_, __LINE__) = \
      ::engine::Registry::Global().Register<Type>(#Type)
// Registers a data-asset type (a file of its own under assets/data/).
#define LONGSHOT_REGISTER_DATA(Type)                                                 \
  [[maybe_unused]] static const bool LONGSHOT_REGISTER_CAT(kRegistered_, __LINE__) = \
      ::engine::Registry::Global().RegisterData<Type>(#Type)

}  // namespace engine
