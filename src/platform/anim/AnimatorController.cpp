/*
 * Registers the controller's types, evaluates transition conditions, looks states up by name and
 * turns controller JSON into a checked graph. Reading resets the target, fills its described
 * fields and then runs Validate. Each fault is reported through a ReadContext narrowed to the
 * offending element, so it points at the exact place in the content. References between states are
 * checked only once the whole graph has been read, so a state may name one listed after it.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace anim {

// Nothing reads this constant; it exists so that its initialiser registers the spellings content
// uses for "mode" during static initialisation.
[[maybe_unused]] static const bool kConditionModeNames =
    engine::RegisterEnum<ConditionMode>({{"If", ConditionMode::If},
                                         {"IfNot", ConditionMode::IfNot},
                                         {"Greater", ConditionMode::Greater},
                                         {"Less", ConditionMode::Less},
                                         {"Equals", ConditionMode::Equals},
                                         {"NotEqual", ConditionMode::NotEqual}});
LONGSHOT_REGISTER(AnimatorCondition);
LONGSHOT_REGISTER(AnimatorTransition);
LONGSHOT_REGISTER(AnimatorEvent);
LONGSHOT_REGISTER(AnimatorState);
LONGSHOT_REGISTER(AnimatorController);

// If and IfNot ignore `threshold`. Equals and NotEqual compare floats exactly, which suits bools
// and small integers; a computed fraction can miss by a rounding step.
bool AnimatorCondition::Holds(float value) const {
  switch (mode) {
    case ConditionMode::If:
      return value != 0;
    case ConditionMode::IfNot:
      return value == 0;
    case ConditionMode::Greater:
      return value > threshold;
    case ConditionMode::Less:
      return value < threshold;
    case ConditionMode::Equals:
      return value == threshold;
    case ConditionMode::NotEqual:
      return value != threshold;
  }
  // Reached only when `mode` holds a value outside the enumerators, and the condition then fails.
  return false;
}

// Returns the first match; Validate rejects duplicate names, so in a loaded controller it is the
// only one.
int AnimatorController::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// A non-empty default that names no state also gives -1 rather than falling back to the first
// state; Validate rejects such content.
int AnimatorController::DefaultIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  return IndexOf(defaultState);
}

namespace {

std::string StateNames(const AnimatorController& c) {
  std::string out;
  for (const auto& s : c.states)
    out += (out.empty() ? "" : ", ") + s.name;
  return out.empty() ? "none" : out;
}

// An empty name fails here too, because Validate has refused empty state names before it checks
// references.
void CheckStateName(const AnimatorController& c, const std::string& name, const engine::ReadContext& ctx) {
  if (c.IndexOf(name) < 0) ctx.Fail("no state '" + name + "' (states: " + StateNames(c) + ")");
}

void CheckTransition(const AnimatorController& c, const AnimatorTransition& t,
                     const engine::ReadContext& ctx) {
  CheckStateName(c, t.to, ctx.Child("to"));
  if (t.trigger.empty() && t.conditions.empty())
    ctx.Fail("a transition needs a \"trigger\" or at least one condition (it would be taken every frame)");
  for (std::size_t k = 0; k < t.conditions.size(); ++k)
    if (t.conditions[k].parameter.empty())
      ctx.Child("conditions").Child(k).Child("parameter").Fail("a condition names the parameter it tests");
}

}  // namespace

void AnimatorController::Validate(const engine::ReadContext& ctx) {
  const engine::ReadContext sc = ctx.Child("states");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const engine::ReadContext c = sc.Child(i);
    if (s.name.empty()) c.Child("name").Fail("a state needs a name");
    // Comparing with earlier states only puts the fault on the later one: for names A, B, A it is
    // reported at index 2 and mentions /states/0.
    for (std::size_t k = 0; k < i; ++k)
      if (states[k].name == s.name)
        c.Child("name").Fail("state '" + s.name + "' is defined twice (also /states/" + std::to_string(k) +
                             ")");
    // Written as a negated comparison so that NaN is refused as well; `length <= 0` would let it
    // through.
    if (!(s.length > 0)) c.Child("length").Fail("a clip length is a positive number of seconds");
    if (!(s.speed >= 0)) c.Child("speed").Fail("a state's speed is 0 or more");
  }
  for (std::size_t i = 0; i < states.size(); ++i) {
    AnimatorState& s = states[i];
    const engine::ReadContext c = sc.Child(i);
    if (!s.exitTo.empty()) {
      if (s.loop)
        c.Child("exitTo").Fail("a looping state never ends; set \"loop\": false to leave it for '" +
                               s.exitTo + "'");
      CheckStateName(*this, s.exitTo, c.Child("exitTo"));
    }
    for (std::size_t k = 0; k < s.events.size(); ++k) {
      const AnimatorEvent& e = s.events[k];
      if (!(e.time >= 0 && e.time <= 1))
        c.Child("events").Child(k).Child("time").Fail("an event's time is a normalized time in 0..1");
      if (e.call.empty())
        c.Child("events").Child(k).Child("call").Fail("an event names the operation it calls");
    }
    for (std::size_t k = 0; k < s.transitions.size(); ++k)
      CheckTransition(*this, s.transitions[k], c.Child("transitions").Child(k));
    // Sorted after the checks, so the index in an event's fault is its position in the content,
    // and no NaN time reaches the comparison. The stable sort keeps events with equal times in
    // their listed order.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
  }
  for (std::size_t k = 0; k < anyState.size(); ++k)
    CheckTransition(*this, anyState[k], ctx.Child("anyState").Child(k));
  if (!defaultState.empty()) CheckStateName(*this, defaultState, ctx.Child("defaultState"));
}

}  // namespace anim

namespace engine {

void FieldTraits<anim::AnimatorController>::Read(const Json& j, anim::AnimatorController& out,
                                                 const ReadContext& ctx) {
  const TypeInfo* type = FindType(typeid(anim::AnimatorController));
  if (!j.is_object())
    ctx.Fail("expected an object {\"defaultState\": ..., \"states\": [...], \"anyState\": [...]}");
  // Starting from defaults means a field absent from the JSON cannot keep a value from an earlier
  // read.
  out = anim::AnimatorController{};
  type->ReadFields(&out, j, ctx, {});
  out.Validate(ctx);
}

}  // namespace engine
