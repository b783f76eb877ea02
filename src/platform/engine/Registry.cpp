/*
 * Converts between JSON and the registered fields of components and data, driven by type
 * descriptions found by name or by C++ type. Plain values, data names and template names are read
 * at once, while object references, component references and bound calls are queued on the
 * resolver and looked up later, when their targets can exist. A context with the resolver and a
 * JSON pointer goes down with the readers, one step longer per level, so a failure can name its
 * place. The readers rely on Fail not returning: the code after it uses the value without another
 * test.
 */
#include "platform/engine/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

// --- contexts and kinds
// ---------------------------------------------------------------------------------------

namespace {
// Escapes a key for use in a JSON Pointer, where '/' separates steps and '~' starts an escape:
// "a/b~c" becomes "a~1b~0c". Working in one pass over the source keeps the '~' of a fresh "~1"
// from being escaped again.
std::string EscapePointer(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

// Returns a new context and leaves the parent as it was, so siblings can be derived from the same
// one. Key "a/b" below "/x" gives "/x/a~1b".
ReadContext ReadContext::Child(std::string_view key) const {
  return ReadContext{resolver, pointer + "/" + EscapePointer(key)};
}
ReadContext ReadContext::Child(std::size_t index) const {
  return ReadContext{resolver, pointer + "/" + std::to_string(index)};
}

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::kInt:
      return "a whole number";
    case ValueKind::kFloat:
      return "a number";
    case ValueKind::kBool:
      return "true or false";
    case ValueKind::kText:
      return "text";
    case ValueKind::kEnum:
      return "an enumeration member";
    case ValueKind::kVec2:
      return "[x, y]";
    case ValueKind::kVec3:
      return "[x, y, z]";
    case ValueKind::kQuat:
      return "Euler degrees [x, y, z]";
    case ValueKind::kColor:
      return "a colour [r, g, b, a]";
    case ValueKind::kObjectRef:
      return "an object path";
    case ValueKind::kComponentRef:
      return "a component reference \"path#Type\"";
    case ValueKind::kTemplateRef:
      return "a template name";
    case ValueKind::kDataRef:
      return "a data asset name";
    case ValueKind::kList:
      return "an array";
    case ValueKind::kStruct:
      return "an object";
    case ValueKind::kBinding:
      return "a list of calls";
  }
  return "?";
}

// --- scalar traits
// ------------------------------------------------------------------------------------------------

void FieldTraits<int>::Read(const Json& j, int& out, const ReadContext& ctx) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      ctx.Fail("whole number " + j.dump() + " is outside the 32-bit range");
    out = static_cast<int>(v);
    return;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A number written with a fraction or exponent is accepted when its value is whole: 3.0 and
    // 1e3 pass, 2.5 does not. The bound is strict because 2^31 itself does not fit in an int, and
    // casting it would be undefined.
    if (std::floor(d) == d && std::abs(d) < 2147483648.0) {
      out = static_cast<int>(d);
      return;
    }
    ctx.Fail("expected a whole number, got " + j.dump() + " (this field holds integers)");
  }
  ctx.Fail("expected a whole number, got " + std::string(j.type_name()) + " " + j.dump());
}

namespace {
// A JSON number as a float field's value; one beyond float range would turn into infinity (and from there
// into NaN positions in physics), so it is refused.
float FloatOf(const Json& j, const ReadContext& ctx) {
  const double d = j.get<double>();
  // The comparison is negated so that a NaN, for which every comparison is false, is refused along
  // with numbers such as 1e39.
  if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
    ctx.Fail("number " + j.dump() + " is outside the range of a float field (at most 3.4e38 either way)");
  return static_cast<float>(d);
}
}  // namespace

void FieldTraits<float>::Read(const Json& j, float& out, const ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()) + " " + j.dump());
  out = FloatOf(j, ctx);
}

void FieldTraits<double>::Read(const Json& j, double& out, const ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()) + " " + j.dump());
  out = j.get<double>();
}

void FieldTraits<bool>::Read(const Json& j, bool& out, const ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail("expected true or false, got " + std::string(j.type_name()) + " " + j.dump());
  out = j.get<bool>();
}

void FieldTraits<std::string>::Read(const Json& j, std::string& out, const ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail("expected text, got " + std::string(j.type_name()) + " " + j.dump());
  out = j.get<std::string>();
}

namespace {
// Checks the length before the first write, so `out` needs room for `max` floats and no more.
// Slots beyond the array's length keep what the caller put there, which is how the colour reader
// supplies a default alpha. A bad element is reported through its own child context, not the whole
// array's.
void ReadFloats(const Json& j, float* out, std::size_t min, std::size_t max, const ReadContext& ctx,
                const char* what) {
  if (!j.is_array() || j.size() < min || j.size() > max)
    ctx.Fail(std::string("expected ") + what + ", got " + j.dump());
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number())
      ctx.Child(i).Fail(std::string("expected a number in ") + what + ", got " + j[i].dump());
    out[i] = FloatOf(j[i], ctx.Child(i));
  }
}
}  // namespace

void FieldTraits<math::Vec2>::Read(const Json& j, math::Vec2& out, const ReadContext& ctx) {
  float v[2] = {0, 0};
  ReadFloats(j, v, 2, 2, ctx, "[x, y]");
  out = {v[0], v[1]};
}

void FieldTraits<math::Vec3>::Read(const Json& j, math::Vec3& out, const ReadContext& ctx) {
  float v[3] = {0, 0, 0};
  ReadFloats(j, v, 3, 3, ctx, "[x, y, z]");
  out = {v[0], v[1], v[2]};
}

void FieldTraits<math::Quat>::Read(const Json& j, math::Quat& out, const ReadContext& ctx) {
  float v[3] = {0, 0, 0};
  ReadFloats(j, v, 3, 3, ctx, "Euler degrees [x, y, z]");
  out = math::Euler(v[0], v[1], v[2]);
}

// Different angles can describe the same rotation (0 and 360 degrees, for one), so a value that
// was read and written back need not show the numbers the file had.
void FieldTraits<math::Quat>::Write(const math::Quat& v, Json& out) {
  math::Vec3 e = math::ToEuler(v);
  out = Json::array({e.x, e.y, e.z});
}

void FieldTraits<int>::Write(const int& v, Json& out) {
  out = v;
}
// The library stores floating-point numbers as double, so the float's exact value is what gets
// written: 0.1f appears as 0.10000000149011612.
void FieldTraits<float>::Write(const float& v, Json& out) {
  out = v;
}
void FieldTraits<double>::Write(const double& v, Json& out) {
  out = v;
}
void FieldTraits<bool>::Write(const bool& v, Json& out) {
  out = v;
}
void FieldTraits<std::string>::Write(const std::string& v, Json& out) {
  out = v;
}
void FieldTraits<math::Vec2>::Write(const math::Vec2& v, Json& out) {
  out = Json::array({v.x, v.y});
}
void FieldTraits<math::Vec3>::Write(const math::Vec3& v, Json& out) {
  out = Json::array({v.x, v.y, v.z});
}
void FieldTraits<math::Color>::Write(const math::Color& v, Json& out) {
  out = Json::array({v.r, v.g, v.b, v.a});
}

void FieldTraits<math::Color>::Read(const Json& j, math::Color& out, const ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Length and digits are checked before any conversion, so std::stoi below cannot meet text it
    // would throw on. "#ff8000" gives 1, 128 / 255 = 0.502, 0 and, with no fourth pair, alpha 1.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](std::size_t at) {
        return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
      };
      out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return;
    }
    ctx.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " + j.dump());
  }
  // Alpha starts at 1, so an array of three numbers gives an opaque colour.
  float v[4] = {1, 1, 1, 1};
  ReadFloats(j, v, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a] (0..1)");
  out = {v[0], v[1], v[2], v[3]};
}

// --- enums
// ----------------------------------------------------------------------------------------------------------

std::map<std::type_index, EnumInfo>& EnumTable() {
  // A function-local static exists from its first use on, so the table can be filled during static
  // initialisation whatever order the source files are initialised in.
  static std::map<std::type_index, EnumInfo> table;
  return table;
}

// If several members share the value, the first one listed gives the name. A value without a
// member, or an enum without an entry, comes out as its decimal digits.
std::string EnumName(std::type_index type, int value) {
  auto it = EnumTable().find(type);
  if (it != EnumTable().end())
    for (auto& [name, v] : it->second.members)
      if (v == value) return name;
  return std::to_string(value);
}

void WriteEnumValue(std::type_index type, int value, Json& out) {
  out = EnumName(type, value);
}

int ReadEnumValue(const Json& j, std::type_index type, const ReadContext& ctx) {
  auto it = EnumTable().find(type);
  std::string names;
  if (it != EnumTable().end())
    for (auto& [name, v] : it->second.members)
      names += (names.empty() ? "" : ", ") + name;
  // A number is taken as it stands, without comparing it with the member list, which also lets an
  // enum without an entry be read.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_string() && it != EnumTable().end()) {
    for (auto& [name, v] : it->second.members)
      if (name == j.get<std::string>()) return v;
  }
  ctx.Fail("expected one of " + (names.empty() ? std::string("the enumeration's numbers") : names) +
           ", got " + j.dump());
}

// --- references
// -----------------------------------------------------------------------------------------------------

std::string PathOf(const GameObject* object) {
  return object ? object->Path() : std::string();
}

// Produces the same "path#Type" form that ResolveComponentPath takes apart, so a written reference
// can be read again. Null gives an empty string; callers that need a JSON null test the pointer
// themselves.
std::string PathOf(const Component* component) {
  if (!component) return {};
  const TypeInfo* t = component->Type();
  return component->gameObject().Path() + "#" + (t ? t->name : std::string("?"));
}

std::string RegisteredName(std::type_index type) {
  const TypeInfo* t = Registry::Global().Find(type);
  return t ? t->name : std::string(type.name());
}

const TypeInfo* FindType(std::type_index type) {
  return Registry::Global().Find(type);
}

// Does not return null: a failed lookup ends in Fail, with the resolver's hint appended to the
// message. Callers use the result unchecked.
GameObject* ResolveObjectPath(const std::string& path, const ReadContext& ctx) {
  std::string hint;
  GameObject* o = ctx.resolver.FindObject(path, &hint);
  if (!o) ctx.Fail("no object at path '" + path + "'" + hint);
  return o;
}

namespace {
std::string ComponentNames(const GameObject& o) {
  std::string names;
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    const Component* c = o.component(i);
    // A destroyed component can stay in the object's list until it is freed; naming it here would
    // offer the reader something that cannot be referenced.
    if (!c->Alive()) continue;
    names += (names.empty() ? "" : ", ") + (c->Type() ? c->Type()->name : std::string("?"));
  }
  return names.empty() ? std::string("none") : names;
}
}  // namespace

Component* ResolveComponentPath(const std::string& text, std::type_index type,
                                const std::function<bool(Component*)>& isType, const std::string& typeName,
                                const ReadContext& ctx) {
  // Three forms are understood. "Door#Lock" takes the component registered as Lock on the object
  // Door, "Door" alone takes that object's first live component that `isType` accepts, and "#Lock"
  // asks the resolver for the first Lock in the scene. Without a '#', find gives npos and the
  // whole text becomes the path.
  auto hash = text.find('#');
  std::string path = text.substr(0, hash);
  std::string wanted = hash == std::string::npos ? std::string() : text.substr(hash + 1);
  (void)type;
  if (path.empty()) {
    if (wanted.empty()) ctx.Fail("empty component reference (write \"path#Type\")");
    Component* c = ctx.resolver.FindFirstOfType(wanted);
    if (!c) ctx.Fail("no active component " + wanted + " in the scene");
    if (!isType(c)) ctx.Fail("'" + text + "' is a " + wanted + ", which is not a " + typeName);
    return c;
  }
  GameObject* o = ResolveObjectPath(path, ctx);
  for (std::size_t i = 0; i < o->componentCount(); ++i) {
    Component* c = o->component(i);
    if (!c->Alive()) continue;
    // The registered name must match exactly, so naming a base class does not find a component of
    // a derived type.
    if (!wanted.empty() && (!c->Type() || c->Type()->name != wanted)) continue;
    if (isType(c)) return c;
    // The name matched but the kind did not. Another component with this name would have the same
    // type, so searching on could not help.
    if (!wanted.empty()) ctx.Fail("'" + text + "' is a " + wanted + ", which is not a " + typeName);
  }
  ctx.Fail("object '" + path + "' has no component " + (wanted.empty() ? typeName : wanted) +
           " (it has: " + ComponentNames(*o) + ")");
}

void FieldTraits<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& out, const ReadContext& ctx) {
  if (j.is_null()) {
    out.Reset();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected an object path or null, got " + std::string(j.type_name()));
  std::string path = j.get<std::string>();
  ReadContext c = ctx;
  // The object may come later in the same load, so the lookup is deferred. `out` is captured by
  // reference: the field must stay at its address until the deferred step has run, and holds its
  // old value until then. The path and the context are copied because they are locals here.
  ctx.resolver.Defer([&out, path, c] { out.Reset(ResolveObjectPath(path, c)); });
}

void WritePath(const GameObject* object, Json& out) {
  out = object ? Json(PathOf(object)) : Json(nullptr);
}
void WritePath(const Component* component, Json& out) {
  out = component ? Json(PathOf(component)) : Json(nullptr);
}

void ReadComponentRef(const Json& j, const ReadContext& ctx, std::type_index type, bool (*isType)(Component*),
                      std::function<void(Component*)> assign) {
  if (j.is_null()) {
    assign(nullptr);
    return;
  }
  if (!j.is_string())
    ctx.Fail("expected a component reference \"path#Type\" or null, got " + std::string(j.type_name()));
  std::string text = j.get<std::string>();
  ReadContext c = ctx;
  // Null is assigned at once, a path only when the deferred step runs. The closure owns `assign`,
  // so whatever that function refers to must still exist by then.
  ctx.resolver.Defer([assign = std::move(assign), text, c, type, isType] {
    assign(ResolveComponentPath(text, type, isType, RegisteredName(type), c));
  });
}

// Looks the asset up immediately instead of deferring it. `name` is written only after the asset
// was found; for a JSON null the result is nullptr and `name` keeps its old content, so the caller
// has to go by the returned pointer.
void* ReadDataRef(const Json& j, const ReadContext& ctx, std::type_index type, std::string& name) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ctx.Fail("expected the name of a data asset (assets/data/NAME.json) or null");
  const TypeInfo* info = FindType(type);
  if (!info) ctx.Fail("data type is not registered");
  std::string hint;
  void* found = ctx.resolver.FindData(j.get<std::string>(), *info, &hint);
  if (!found) ctx.Fail("no data asset '" + j.get<std::string>() + "'" + hint);
  name = j.get<std::string>();
  return found;
}

void WriteName(bool present, const std::string& name, Json& out) {
  out = present ? Json(name) : Json(nullptr);
}

void ReadList(const Json& j, const ReadContext& ctx, const std::function<void(std::size_t)>& resize,
              const std::function<void(std::size_t, const Json&, const ReadContext&)>& element) {
  if (j.is_null()) {
    resize(0);
    return;
  }
  if (!j.is_array()) ctx.Fail("expected an array, got " + std::string(j.type_name()));
  // The list gets its full size before any element is read. Element readers may defer work that
  // holds a reference to their slot, and growing the list afterwards would move the slots away
  // from under it.
  resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    element(i, j[i], ctx.Child(i));
}

void WriteList(std::size_t n, const std::function<void(std::size_t, Json&)>& element, Json& out) {
  out = Json::array();
  for (std::size_t i = 0; i < n; ++i) {
    Json e;
    element(i, e);
    out.push_back(std::move(e));
  }
}

void ReadStruct(const Json& j, const ReadContext& ctx, std::type_index type, void* self) {
  const TypeInfo* info = FindType(type);
  if (!j.is_object())
    ctx.Fail("expected an object of " + info->name + "'s fields (" + info->FieldNames() + ")");
  info->ReadFields(self, j, ctx, {});
}

void WriteStruct(std::type_index type, const void* self, Json& out) {
  out = FindType(type)->WriteFields(self);
}

// The target decides, not the name: a reference that has a name but no target is written as null.
void FieldTraits<TemplateRef>::Write(const TemplateRef& v, Json& out) {
  out = v.target ? Json(v.name) : Json(nullptr);
}

void FieldTraits<TemplateRef>::Read(const Json& j, TemplateRef& out, const ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a template name (assets/templates/NAME.json) or null");
  std::string hint;
  const Template* t = ctx.resolver.FindTemplate(j.get<std::string>(), &hint);
  if (!t) ctx.Fail("no template '" + j.get<std::string>() + "'" + hint);
  // Name and target are set together and only after the lookup succeeded, so the two cannot
  // disagree.
  out.name = j.get<std::string>();
  out.target = t;
}

// --- arguments and bindings
// --------------------------------------------------------------------------------------------

Arg ReadArg(const Json& j, const ParamInfo& param, const ReadContext& ctx) {
  // Object and component arguments are resolved here at once, without Defer, because
  // ReadBoundCalls calls this from a step that is already deferred. The kind of the parameter, not
  // the shape of the JSON, chooses the reader: a 2 for a float parameter becomes a float argument.
  switch (param.kind) {
    case ValueKind::kInt: {
      int v = 0;
      FieldTraits<int>::Read(j, v, ctx);
      return v;
    }
    case ValueKind::kFloat: {
      float v = 0;
      FieldTraits<float>::Read(j, v, ctx);
      return v;
    }
    case ValueKind::kBool: {
      bool v = false;
      FieldTraits<bool>::Read(j, v, ctx);
      return v;
    }
    case ValueKind::kText: {
      std::string v;
      FieldTraits<std::string>::Read(j, v, ctx);
      return v;
    }
    case ValueKind::kObjectRef: {
      if (j.is_null()) return Ref<GameObject>();
      if (!j.is_string()) ctx.Fail("expected an object path, got " + j.dump());
      return Ref<GameObject>(ResolveObjectPath(j.get<std::string>(), ctx));
    }
    case ValueKind::kComponentRef: {
      if (j.is_null()) return Ref<Component>();
      if (!j.is_string()) ctx.Fail("expected a component reference \"path#Type\", got " + j.dump());
      std::type_index t = param.type;
      const TypeInfo* info = Registry::Global().Find(t);
      std::string typeName = info ? info->name : std::string("component");
      auto accepts = param.accepts;
      // A parameter without an `accepts` test takes a component of any type.
      Component* c = ResolveComponentPath(
          j.get<std::string>(), t, [accepts](Component* comp) { return !accepts || accepts(comp); }, typeName,
          ctx);
      return Ref<Component>(c);
    }
    default:
      ctx.Fail(std::string("arguments of kind ") + KindName(param.kind) + " are not supported");
  }
}

// Calls run in list order. One whose target has been destroyed, or whose deferred lookup has not
// run yet, is skipped and the rest still run. An operation must not add or remove entries of
// `calls` while this loop walks it.
void EventBinding::Invoke() const {
  for (auto& call : calls) {
    Component* c = call.target.Get();
    if (!c || !call.operation) continue;
    call.operation->invoke(*c, call.args);
  }
}

void ReadBoundCalls(const Json& j, const ReadContext& ctx, const std::function<void(std::size_t)>& resize,
                    std::function<BoundCall*(std::size_t)> slot, BindingCheck check) {
  resize(0);
  if (j.is_null()) return;
  if (!j.is_array())
    ctx.Fail("expected a list of calls [{\"target\": \"path#Type\", \"call\": \"Op\", \"args\": []}]");
  // All slots are made before the first Defer, because each closure keeps a pointer to its slot.
  // The list must not be resized again until those closures have run.
  resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    ReadContext c = ctx.Child(i);
    // The presence tests must come first: on a const Json, operator[] with a missing key is
    // undefined behaviour, not a null.
    if (!e.is_object() || !e.contains("target") || !e.contains("call") || !e["target"].is_string() ||
        !e["call"].is_string())
      c.Fail("a call needs \"target\" (\"path#Type\") and \"call\" (an operation name)");
    // Other keys are refused so that a misspelling such as "arg" is reported instead of the call
    // silently running without arguments.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "call" && it.key() != "args")
        c.Child(it.key()).Fail("unknown key '" + it.key() + "' (a call has target, call, args)");
    Json args = e.value("args", Json::array());
    if (!args.is_array()) c.Child("args").Fail("expected an array of arguments");
    std::string target = e["target"].get<std::string>();
    std::string op = e["call"].get<std::string>();
    BoundCall* bound = slot(i);
    // Stored right away, so the binding can be written out with its path even while the target is
    // unresolved.
    bound->targetPath = target;
    c.resolver.Defer([bound, i, target, op, args, c, check] {
      // Any component type will do here, since the operation name decides whether the target fits.
      // A target without "#Type" means the object's first live component, and the operation has to
      // belong to that one.
      Component* comp = ResolveComponentPath(
          target, typeid(Component), [](Component*) { return true; }, "component", c.Child("target"));
      const TypeInfo* type = comp->Type();
      const Operation* operation = type ? type->FindOperation(op) : nullptr;
      if (!operation)
        c.Child("call").Fail("'" + target + "' has no operation '" + op +
                             "' (it has: " + (type ? type->OperationNames() : std::string("none")) + ")");
      // Must run before the arguments are read: the loop below indexes `params` by argument
      // number, and `check` is what refuses a call with, say, three arguments for two parameters.
      // Every caller's check has to ensure this.
      check(i, *operation, args, c);
      bound->target.Reset(comp);
      bound->operation = operation;
      bound->args.clear();
      for (std::size_t a = 0; a < args.size(); ++a)
        bound->args.push_back(ReadArg(args[a], operation->params[a], c.Child("args").Child(a)));
    });
  }
}

// Supplies the storage and the count check for ReadBoundCalls. The first two lambdas are used only
// during this call, while the check is copied into the deferred steps and therefore captures
// nothing. `out` has to stay in place until those steps have run.
void FieldTraits<EventBinding>::Read(const Json& j, EventBinding& out, const ReadContext& ctx) {
  ReadBoundCalls(
      j, ctx, [&out](std::size_t n) { out.calls.resize(n); }, [&out](std::size_t i) { return &out.calls[i]; },
      [](std::size_t, const Operation& operation, const Json& args, const ReadContext& c) {
        if (args.size() != operation.params.size())
          c.Child("args").Fail(operation.name + " takes " + std::to_string(operation.params.size()) +
                               " argument(s), got " + std::to_string(args.size()));
      });
}

namespace {
// References are turned back into path text, and one whose object is gone becomes null, as does an
// empty argument. Other alternatives are stored directly, so a new type in the variant needs a
// branch here unless the JSON library can convert it.
Json ArgToJson(const Arg& a) {
  return std::visit(
      [](auto&& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
          return v ? Json(PathOf(v.Get())) : Json(nullptr);
        } else if constexpr (std::is_same_v<V, Ref<Component>>) {
          return v ? Json(PathOf(v.Get())) : Json(nullptr);
        } else {
          return v;
        }
      },
      a);
}
}  // namespace

void FieldTraits<EventBinding>::Write(const EventBinding& v, Json& out) {
  Json& a = out;
  a = Json::array();
  for (auto& c : v.calls) {
    Json args = Json::array();
    for (auto& arg : c.args)
      args.push_back(ArgToJson(arg));
    // A live target is written with its current path. Otherwise the text that was read is used, so
    // a binding whose target was destroyed or never resolved keeps its reference.
    a.push_back({{"target", c.target ? PathOf(c.target.Get()) : c.targetPath},
                 {"call", c.operation ? c.operation->name : std::string()},
                 {"args", args}});
  }
}

// --- type info
// ----------------------------------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The result points into `fields`, so it is valid only as long as that list is unchanged.
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view op) const {
  for (auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string s;
  for (auto& f : fields)
    s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? std::string("none") : s;
}

std::string TypeInfo::OperationNames() const {
  std::string s;
  for (auto& o : operations)
    s += (s.empty() ? "" : ", ") + o.name;
  return s.empty() ? std::string("none") : s;
}

// Builds a throwaway instance and writes out its fields, so the defaults are whatever construction
// leaves in them and need no separate table. A type with neither factory gives an empty object.
Json TypeInfo::Defaults() const {
  if (createComponent) {
    auto c = createComponent();
    // The field accessors work on an untyped address, and self() supplies it from the Component
    // pointer. Data objects are created untyped and need no such step.
    return WriteFields(self(c.get()));
  }
  if (createData) {
    auto d = createData();
    return WriteFields(d.get());
  }
  return Json::object();
}

void TypeInfo::ReadFields(void* target, const Json& j, const ReadContext& ctx,
                          std::initializer_list<std::string_view> skip) const {
  // Goes by the keys that are present, so fields the JSON leaves out keep their values and the
  // JSON acts as an overlay. The library keeps object keys sorted, so fields are read in
  // alphabetical order, not in file order; no reader may depend on an earlier one.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // "comment" is accepted in every object as a note, so a field with that name could not be
    // read. `skip` holds keys the caller handles itself.
    if (key == "comment" || std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
    const FieldInfo* f = FindField(key);
    if (!f) ctx.Child(key).Fail(name + " has no field '" + key + "' (fields: " + FieldNames() + ")");
    f->read(target, it.value(), ctx.Child(key));
  }
}

Json TypeInfo::WriteFields(const void* target) const {
  Json out = Json::object();
  for (auto& f : fields)
    f.writeTo(target, out[f.name]);
  return out;
}

Json FieldInfo::Write(const void* self) const {
  Json out;
  writeTo(self, out);
  return out;
}

// Makes a field of an inner object usable from the outer one: `at` maps the outer address to the
// inner, and each accessor applies it before calling the original. A member added to FieldInfo
// must be carried over here as well, or lifted fields lose it.
FieldInfo LiftField(FieldInfo f, std::function<void*(void*)> at) {
  FieldInfo lifted;
  lifted.name = std::move(f.name);
  lifted.kind = f.kind;
  lifted.read = [at, read = std::move(f.read)](void* self, const Json& j, const ReadContext& ctx) {
    read(at(self), j, ctx);
  };
  lifted.writeTo = [at, writeTo = std::move(f.writeTo)](const void* self, Json& out) {
    // `at` takes only a mutable pointer, hence the cast; writeTo receives the result as const
    // again.
    writeTo(at(const_cast<void*>(self)), out);
  };
  // Wrapped only when set. A lambda around an empty function would itself count as set, so a test
  // for the accessor would pass and the call would then throw.
  if (f.follow)
    lifted.follow = [at, follow = std::move(f.follow)](void* self, int index) {
      return follow(at(self), index);
    };
  if (f.size)
    lifted.size = [at, size = std::move(f.size)](const void* self) {
      return size(at(const_cast<void*>(self)));
    };
  return lifted;
}

// Ends the process, because lookup by name stops at the first match and the second field could
// never be reached.
void DuplicateField(const std::string& type, const std::string& field) {
  std::fprintf(stderr,
               "component registry: %s registers the field '%s' twice; give one of them another name\n",
               type.c_str(), field.c_str());
  std::abort();
}

// --- registry
// ----------------------------------------------------------------------------------------------------------

Registry& Registry::Global() {
  static Registry registry;
  return registry;
}

void Registry::Add(std::unique_ptr<TypeInfo> info) {
  // `types_` owns the descriptions and both maps hold plain pointers to them. A repeated name is
  // therefore moved into the existing object, so pointers given out by Find stay valid, though
  // pointers to its fields or operations do not.
  auto existing = byName_.find(info->name);
  if (existing != byName_.end()) {
    // A test may re-register a type; the newest description wins.
    *existing->second = std::move(*info);
    // The new description may belong to a different C++ type, which needs its own key. An old key
    // stays and leads to the same description.
    byType_[existing->second->type] = existing->second;
    return;
  }
  // The pointers are taken before `info` is moved from. Moving the unique_ptr does not move the
  // object, so they hold even when `types_` grows.
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

namespace {
// Levenshtein distance, ignoring case, with two rows in place of a full table. `prev` holds the
// distances from the first i - 1 characters of `a` to each prefix of `b`. "helth" against "Health"
// gives 1, for one inserted letter.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    prev[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t sub = prev[j - 1] + (std::tolower(a[i - 1]) == std::tolower(b[j - 1]) ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    std::swap(prev, cur);
  }
  // The last swap put the finished row in `prev`. With an empty `a` the loop never ran, and the
  // starting row gives the length of `b`.
  return prev[b.size()];
}
}  // namespace

std::string Registry::Suggest(std::string_view name) const {
  // The distance costs name length times type name length for each registered type, so very long
  // input gets no suggestion.
  if (name.size() > kMaxNameLength) return {};
  std::string best;
  // Starting at 4 with a strict comparison means only names at most 3 edits away are offered. On a
  // tie the type registered first wins, and with no match the result is empty.
  std::size_t bestDistance = 4;
  for (auto& t : types_) {
    std::size_t d = EditDistance(name, t->name);
    if (d < bestDistance) {
      bestDistance = d;
      best = t->name;
    }
  }
  return best;
}

}  // namespace engine
