#include "platform/ui/ValueBinding.h"

#include <cmath>
#include <limits>

namespace ui {
namespace {

template <class V>
constexpr const char* kEventPasses = "";
template <>
constexpr const char* kEventPasses<bool> = "true or false";
template <>
constexpr const char* kEventPasses<float> = "a number";
template <>
constexpr const char* kEventPasses<std::string> = "a text";

// Whether an operation parameter of `kind` can take the event's value.
template <class V>
bool Takes(engine::ValueKind kind) {
  if constexpr (std::is_same_v<V, bool>) return kind == engine::ValueKind::kBool;
  if constexpr (std::is_same_v<V, float>)
    return kind == engine::ValueKind::kFloat || kind == engine::ValueKind::kInt;
  if constexpr (std::is_same_v<V, std::string>) return kind == engine::ValueKind::kText;
  return false;
}

// Half to even (the default rounding mode, which the program never changes), kept in the int range.
int RoundHalfEven(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
  if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

template <class V>
engine::Arg ToArg(const V& value, engine::ValueKind kind) {
  if constexpr (std::is_same_v<V, float>) {
    if (kind == engine::ValueKind::kInt) return engine::Arg(std::in_place_type<int>, RoundHalfEven(value));
  }
  return engine::Arg(std::in_place_type<V>, value);
}

}  // namespace

template <class V>
void ValueBinding<V>::Invoke(const V& value) const {
  // A bound operation may reassign this binding; re-read the list after every call.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& call = calls[i];
    engine::Component* target = call.bound.target.Get();
    const engine::Operation* op = call.bound.operation;
    if (!target || !op) continue;
    if (call.passesValue) {
      const engine::Arg arg = ToArg(value, op->params[0].kind);
      op->invoke(*target, std::span<const engine::Arg>(&arg, 1));
    } else {
      op->invoke(*target, call.bound.args);
    }
  }
}

template struct ValueBinding<bool>;
template struct ValueBinding<float>;
template struct ValueBinding<std::string>;

}  // namespace ui

namespace engine {

template <class V>
void FieldTraits<ui::ValueBinding<V>>::Read(const Json& j, ui::ValueBinding<V>& out, const ReadContext& ctx) {
  out.calls.clear();
  if (j.is_null()) return;
  if (!j.is_array())
    ctx.Fail("expected a list of calls [{\"target\": \"path#Type\", \"call\": \"Op\", \"args\": []}]");
  out.calls.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    ReadContext c = ctx.Child(i);
    if (!e.is_object() || !e.contains("target") || !e.contains("call") || !e["target"].is_string() ||
        !e["call"].is_string())
      c.Fail("a call needs \"target\" (\"path#Type\") and \"call\" (an operation name)");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "target" && it.key() != "call" && it.key() != "args")
        c.Child(it.key()).Fail("unknown key '" + it.key() + "' (a call has target, call, args)");
    Json args = e.value("args", Json::array());
    if (!args.is_array()) c.Child("args").Fail("expected an array of arguments");
    std::string target = e["target"].get<std::string>();
    std::string name = e["call"].get<std::string>();
    typename ui::ValueBinding<V>::Call* slot = &out.calls[i];
    slot->bound.targetPath = target;
    c.resolver.Defer([slot, target, name, args, c] {
      Component* comp = ResolveComponentPath(
          target, typeid(Component), [](Component*) { return true; }, "component", c.Child("target"));
      const TypeInfo* type = comp->Type();
      const Operation* op = type ? type->FindOperation(name) : nullptr;
      if (!op)
        c.Child("call").Fail("'" + target + "' has no operation '" + name +
                             "' (it has: " + (type ? type->OperationNames() : std::string("none")) + ")");
      const std::size_t params = op->params.size();
      slot->passesValue = args.empty() && params == 1;
      if (slot->passesValue && !ui::Takes<V>(op->params[0].kind))
        c.Child("call").Fail(name + " takes " + KindName(op->params[0].kind) + ", but this event passes " +
                             ui::kEventPasses<V> +
                             "; give the call its \"args\" or bind an operation taking " +
                             ui::kEventPasses<V>);
      if (!args.empty() && args.size() != params)
        c.Child("args").Fail(name + " takes " + std::to_string(params) + " argument(s), got " +
                             std::to_string(args.size()));
      if (args.empty() && params > 1)
        c.Child("args").Fail(name + " takes " + std::to_string(params) +
                             " arguments; give them in \"args\" (only one argument can come from the event)");
      slot->bound.target.Reset(comp);
      slot->bound.operation = op;
      slot->bound.args.clear();
      for (std::size_t a = 0; a < args.size(); ++a)
        slot->bound.args.push_back(ReadArg(args[a], op->params[a], c.Child("args").Child(a)));
    });
  }
}

template <class V>
Json FieldTraits<ui::ValueBinding<V>>::Write(const ui::ValueBinding<V>& v) {
  // The same JSON as an engine::EventBinding; a call that passes the event's value has no arguments.
  EventBinding plain;
  plain.calls.reserve(v.calls.size());
  for (const auto& call : v.calls)
    plain.calls.push_back(call.bound);
  return FieldTraits<EventBinding>::Write(plain);
}

template struct FieldTraits<ui::ValueBinding<bool>>;
template struct FieldTraits<ui::ValueBinding<float>>;
template struct FieldTraits<ui::ValueBinding<std::string>>;

}  // namespace engine
