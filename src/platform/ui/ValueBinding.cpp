/*
 * Runs the calls bound to a widget event that carries a value, and converts them from and to JSON.
 * Read settles for each call whether the event's value is its argument and reports operations that
 * cannot take it; Invoke relies on that and does not check again. ToArg turns the value into the
 * argument, rounding where a float event meets an int parameter.
 */
#include "platform/ui/ValueBinding.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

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
  // Only the branch for V does any work; a float event also accepts an int parameter because ToArg
  // rounds for it.
  if constexpr (std::is_same_v<V, bool>) return kind == engine::ValueKind::kBool;
  if constexpr (std::is_same_v<V, float>)
    return kind == engine::ValueKind::kFloat || kind == engine::ValueKind::kInt;
  if constexpr (std::is_same_v<V, std::string>) return kind == engine::ValueKind::kText;
  return false;
}

// Half to even (the default rounding mode, which the program never changes), kept in the int range.
int RoundHalfEven(float v) {
  // Done in double, since the largest int has no exact float. Casting an out-of-range value would
  // be undefined, hence the limits: 3e9 gives 2147483647. The negated tests also catch NaN, which
  // ends up as the smallest int. In range, 2.5 gives 2 and 3.5 gives 4.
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
      // params[0] exists because Read sets passesValue only for operations with exactly one
      // parameter; code that fills `calls` itself must keep to that.
      const engine::Arg arg = ToArg(value, op->params[0].kind);
      op->invoke(*target, std::span<const engine::Arg>(&arg, 1));
    } else {
      op->invoke(*target, call.bound.args);
    }
  }
}

// The template bodies are in this file, so only these value types link. Another type needs its
// instantiations here and in the header, a branch in Takes and a kEventPasses text.
template struct ValueBinding<bool>;
template struct ValueBinding<float>;
template struct ValueBinding<std::string>;

}  // namespace ui

namespace engine {

template <class V>
void FieldTraits<ui::ValueBinding<V>>::Read(const Json& j, ui::ValueBinding<V>& out, const ReadContext& ctx) {
  ReadBoundCalls(
      j, ctx, [&out](std::size_t n) { out.calls.resize(n); },
      [&out](std::size_t i) { return &out.calls[i].bound; },
      [&out](std::size_t i, const Operation& op, const Json& args, const ReadContext& c) {
        const std::size_t params = op.params.size();
        const std::string& name = op.name;
        // For a one-parameter operation, [] passes the event's value and [3] passes 3. With no
        // parameters, [] is a plain call; with two, it is reported below.
        const bool passesValue = args.empty() && params == 1;
        out.calls[i].passesValue = passesValue;
        if (passesValue && !ui::Takes<V>(op.params[0].kind))
          c.Child("call").Fail(name + " takes " + KindName(op.params[0].kind) + ", but this event passes " +
                               ui::kEventPasses<V> +
                               "; give the call its \"args\" or bind an operation taking " +
                               ui::kEventPasses<V>);
        // Also catches arguments given to an operation that takes none.
        if (!args.empty() && args.size() != params)
          c.Child("args").Fail(name + " takes " + std::to_string(params) + " argument(s), got " +
                               std::to_string(args.size()));
        if (args.empty() && params > 1)
          c.Child("args").Fail(
              name + " takes " + std::to_string(params) +
              " arguments; give them in \"args\" (only one argument can come from the event)");
      });
}

template <class V>
void FieldTraits<ui::ValueBinding<V>>::Write(const ui::ValueBinding<V>& v, Json& out) {
  // The same JSON as an engine::EventBinding; a call that passes the event's value has no arguments.
  EventBinding plain;
  plain.calls.reserve(v.calls.size());
  for (const auto& call : v.calls)
    plain.calls.push_back(call.bound);
  // Dropping passesValue loses nothing: Read derives it again from the empty arguments and the
  // parameter count.
  FieldTraits<EventBinding>::Write(plain, out);
}

template struct FieldTraits<ui::ValueBinding<bool>>;
template struct FieldTraits<ui::ValueBinding<float>>;
template struct FieldTraits<ui::ValueBinding<std::string>>;

}  // namespace engine
