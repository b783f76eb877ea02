#pragma once
// The state graph of an Animator, as content gives it:
//   "controller": {"defaultState": "Idle",
//                  "states": [STATE, ...],
//                  "anyState": [TRANSITION, ...]}
// `defaultState` empty means the first state. `anyState` transitions are tried from every state before the
// current state's own; one that is not driven by a trigger never re-enters the state already playing.
//
// Reading it checks the graph as a whole and stops the load with the JSON pointer of the fault: a duplicate
// or empty state name, a transition, exit or default naming no state, a transition with neither trigger nor
// condition, a length that is not positive, a negative speed, an event time outside 0..1, an exit from a
// looping state.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/engine/Registry.h"

namespace anim {

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;

  // Index of the state called `name`, or -1.
  int IndexOf(std::string_view name) const;
  // Index of the default state, or -1 when there are no states.
  int DefaultIndex() const;
  // Throws engine::ContentError (through ctx) for the first fault; sorts every state's events by time.
  void Validate(const engine::ReadContext& ctx);

  static void Describe(engine::TypeBuilder<AnimatorController>& b) {
    b.Field("defaultState", &AnimatorController::defaultState)
        .Field("states", &AnimatorController::states)
        .Field("anyState", &AnimatorController::anyState);
  }
};

}  // namespace anim

namespace engine {
// Read as a described struct, then checked as a whole (see AnimatorController::Validate).
template <>
struct FieldTraits<anim::AnimatorController> {
  static constexpr ValueKind kKind = ValueKind::kStruct;
  static void Read(const Json& j, anim::AnimatorController& out, const ReadContext& ctx);
  static void Write(const anim::AnimatorController& v, Json& out) {
    WriteStruct(typeid(anim::AnimatorController), &v, out);
  }
  static Target Follow(anim::AnimatorController& v) {
    return Target{.data = &v, .dataType = FindType(typeid(anim::AnimatorController))};
  }
};
}  // namespace engine
