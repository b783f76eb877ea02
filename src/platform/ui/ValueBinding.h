#pragma once
// The event binding of a widget whose event carries a value: a toggle's new state (bool), a slider's
// value (float), an input field's text (std::string).
//
// Content writes it like every binding, [{"target": "path#Type", "call": "Op", "args": [...]}]:
// - a call with arguments calls the operation with those fixed arguments, as engine::EventBinding does
//   (a quality toggle calling SetQualityLevel with [3]);
// - a call without arguments ("args" left out or []) to an operation taking one argument passes the
//   event's value: a bool to a bool parameter, a number to a float parameter (or, rounded half to even,
//   to an int parameter), a text to a text parameter;
// - a call without arguments to an operation taking none simply calls it (Set_AmbientSound reads the
//   toggle itself).
// Anything else is a content error at load time naming the operation and what the event passes.
//
// Invoke() runs the calls in order; a call whose target was destroyed is skipped. Widgets invoke their
// bindings only for the player's input and the scenario's steps, never when code sets their value.
#include "platform/engine/Registry.h"

#include <string>
#include <vector>

namespace ui {

template <class V>
struct ValueBinding {
  struct Call {
    engine::BoundCall bound;
    bool passesValue = false;  // the event's value is the operation's only argument
  };
  std::vector<Call> calls;

  void Invoke(const V& value) const;
  bool empty() const { return calls.empty(); }
};

extern template struct ValueBinding<bool>;
extern template struct ValueBinding<float>;
extern template struct ValueBinding<std::string>;

}  // namespace ui

namespace engine {

template <class V>
struct FieldTraits<ui::ValueBinding<V>> {
  static constexpr ValueKind kKind = ValueKind::kBinding;
  static void Read(const Json& j, ui::ValueBinding<V>& out, const ReadContext& ctx);
  static void Write(const ui::ValueBinding<V>& v, Json& out);
};

extern template struct FieldTraits<ui::ValueBinding<bool>>;
extern template struct FieldTraits<ui::ValueBinding<float>>;
extern template struct FieldTraits<ui::ValueBinding<std::string>>;

}  // namespace engine
