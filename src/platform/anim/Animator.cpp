/*
 * Runs a state machine of clips: AnimModule calls Update() once per frame, which advances the
 * time, fires the events passed and then looks for a transition. time_ counts passes of the clip,
 * so 2.5 in a looping state is halfway through the third. currentState and normalizedTime report
 * the position but are also read back as requests when something else has changed them. Event
 * receivers may play another state, disable the animator or destroy it, so generation_ and the
 * liveness checks decide whether an update may continue.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace anim {

LONGSHOT_REGISTER(Animator);

namespace {

// A pathological clip (tiny length, long frame) would otherwise loop many thousand times in one update;
// passes beyond this many are skipped, their events with them.
constexpr long long kMaxPassesPerUpdate = 64;

// The result points into the list and may dangle once the list grows, so callers use it at once.
template <class List>
auto FindIn(const List& list, std::string_view name) -> decltype(&list.front()) {
  for (const auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace

// --- parameters ---------------------------------------------------------------------------------------

void Animator::SetParameter(const std::string& name, float value) {
  for (auto& p : parameters_)
    if (p.name == name) {
      p.value = value;
      return;
    }
  parameters_.push_back({name, value});
}

float Animator::GetParameter(std::string_view name) const {
  const auto* p = FindIn(parameters_, name);
  // A parameter never set reads as 0, and conditions on it are tested against that.
  return p ? p->value : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
  for (auto& t : triggers_)
    if (t.name == name) {
      t.value = 1;
      return;
    }
  triggers_.push_back({name, 1});
}

void Animator::ResetTrigger(const std::string& name) {
  // The entry stays in the list at 0, so setting the trigger again adds nothing.
  for (auto& t : triggers_)
    if (t.name == name) t.value = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const auto* t = FindIn(triggers_, name);
  return t && t->value != 0;
}

// --- states -------------------------------------------------------------------------------------------

float Animator::CurrentClipLength() const {
  if (current_ < 0 || current_ >= static_cast<int>(controller.states.size())) return 0;
  return controller.states[static_cast<std::size_t>(current_)].length;
}

// Moves to a state, or to none when `state` is negative. The generation changes even when the same
// state is entered again. normalizedTime must be exactly the float form of time_, because Update()
// takes any difference for a write from outside.
void Animator::Enter(int state, double time) {
  current_ = state;
  time_ = time;
  ++generation_;
  if (state >= 0)
    currentState = controller.states[static_cast<std::size_t>(state)].name;
  else
    currentState.clear();
  normalizedTime = static_cast<float>(time);
}

bool Animator::Play(std::string_view state, float time) {
  const int index = controller.IndexOf(state);
  if (index < 0) {
    std::string names;
    for (const auto& s : controller.states)
      names += (names.empty() ? "" : ", ") + s.name;
    engine::Log::Warning("Animator on '" + gameObject().Path() + "': Play('" + std::string(state) +
                         "'): no such state (states: " + (names.empty() ? "none" : names) + ")");
    return false;
  }
  // Negative and non-finite times become 0. A looping state keeps 2.5 as given, while a
  // non-looping one is held to 1.
  double t = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
  if (!controller.states[static_cast<std::size_t>(index)].loop) t = std::min(t, 1.0);
  // Keeps the first Update() from replacing this state with the default one.
  initialised = true;
  Enter(index, t);
  return true;
}

// The trigger and all conditions must hold together; a transition with neither passes at every
// check.
bool Animator::Passes(const AnimatorTransition& t) const {
  if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
  for (const auto& c : t.conditions)
    if (!c.Holds(GetParameter(c.parameter))) return false;
  return true;
}

// Transitions from any state go before the current state's own, and within a list the first that
// passes wins. An any-state transition without a trigger is ignored while its target is current,
// since it would restart that state on every update; one with a trigger may restart it.
bool Animator::TryTransitions() {
  const AnimatorTransition* taken = nullptr;
  for (const auto& t : controller.anyState)
    if (Passes(t) && (!t.trigger.empty() || controller.IndexOf(t.to) != current_)) {
      taken = &t;
      break;
    }
  if (!taken && current_ >= 0)
    for (const auto& t : controller.states[static_cast<std::size_t>(current_)].transitions)
      if (Passes(t)) {
        taken = &t;
        break;
      }
  if (!taken) return false;
  const int target = controller.IndexOf(taken->to);
  if (target < 0) {
    // Only a controller built in code without the loader's checks can get here.
    WarnOnce("to:" + taken->to, "Animator on '" + gameObject().Path() + "': a transition leads to state '" +
                                    taken->to + "', which does not exist");
    return false;
  }
  // Only the trigger of the transition taken is used up; others stay set for later checks.
  if (!taken->trigger.empty()) ResetTrigger(taken->trigger);
  Enter(target, 0);
  return true;
}

// --- events -------------------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& text) {
  // The key's prefix keeps different faults about the same name apart. Reset() does not forget the
  // keys, so disabling and enabling again does not repeat a warning.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  engine::Log::Warning(text);
}

// Calls the operation named by the event on every component of this object that has it, passing
// the event's int, float or text according to the kind of the single parameter. A bool is taken
// from the int, so 2 gives true.
void Animator::Fire(const AnimatorEvent& event, const std::string& stateName) {
  engine::GameObject& object = gameObject();
  bool received = false;
  // Re-read the count each time: a receiver may add components.
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component* c = object.component(i);
    if (!c->Alive() || !c->Type()) continue;
    const engine::Operation* op = c->Type()->FindOperation(event.call);
    if (!op) continue;
    // Set before the parameters are checked, so an unsuitable operation is reported as such and
    // not as a missing receiver.
    received = true;
    std::array<engine::Arg, 1> arg{};
    std::size_t argCount = 0;
    if (op->params.size() == 1) {
      argCount = 1;
      switch (op->params[0].kind) {
        case engine::ValueKind::kInt:
          arg[0] = event.intArg;
          break;
        case engine::ValueKind::kFloat:
          arg[0] = event.floatArg;
          break;
        case engine::ValueKind::kBool:
          arg[0] = event.intArg != 0;
          break;
        case engine::ValueKind::kText:
          arg[0] = event.stringArg;
          break;
        default:
          argCount = 2;  // unsupported, reported below
      }
    }
    if (op->params.size() > 1 || argCount > 1) {
      WarnOnce("sig:" + event.call, "Animator on '" + object.Path() + "': event '" + event.call +
                                        "' of state '" + stateName + "': " + c->Type()->name + "." +
                                        event.call +
                                        " takes parameters an event cannot give (none or one int, float, "
                                        "bool or text)");
      continue;
    }
    op->invoke(*c, std::span<const engine::Arg>(arg.data(), argCount));
    // The receiver may have destroyed the animator or its object, and then no member may be
    // touched.
    if (!Alive() || !object.Alive()) return;
  }
  if (!received)
    WarnOnce("recv:" + event.call, "Animator on '" + object.Path() + "': event '" + event.call +
                                       "' of state '" + stateName +
                                       "' has no receiver (no component of this object has an "
                                       "operation '" +
                                       event.call + "')");
}

// Fires the events between `from` and `to`, leaving out `to` itself unless `includeEnd` is set.
// The next update starts at this `to`, so an event exactly on the border fires once. In a loop
// going from 0.9 to 1.2, an event at 0.1 is too early in pass 0 (0.1) and fires in pass 1 (1.1).
// Returns false when the caller must leave the state alone.
bool Animator::FireEvents(int state, double from, double to, bool includeEnd) {
  const auto index = static_cast<std::size_t>(state);
  if (controller.states[index].events.empty()) return true;
  const std::uint64_t generation = generation_;
  // An event at e of pass k sits at k + e; e = 1 of the pass before `from` can sit exactly at `from`.
  // A non-looping state has one pass.
  long long first = 0;
  long long last = 0;
  if (controller.states[index].loop) {
    first = std::max(0LL, static_cast<long long>(std::floor(from)) - 1);
    last = static_cast<long long>(std::floor(to));
    // The latest passes are the ones kept: with `last` at 1000 the walk starts no earlier than
    // 936.
    first = std::max(first, last - kMaxPassesPerUpdate);
  }
  for (long long pass = first; pass <= last; ++pass) {
    for (std::size_t i = 0; i < controller.states[index].events.size(); ++i) {
      const AnimatorEvent& e = controller.states[index].events[i];
      const double at = static_cast<double>(pass) + e.time;
      if (at < from || at > to || (at == to && !includeEnd)) continue;
      const std::string stateName = controller.states[index].name;
      Fire(e, stateName);
      // Comparing generations also notices a receiver that restarted the same state, which
      // comparing state indexes would miss.
      if (!Alive() || !IsActiveAndEnabled() || generation != generation_) return false;
    }
  }
  return true;
}

// --- update -------------------------------------------------------------------------------------------

void Animator::Update(float dt) {
  // The first update only enters the default state and tries its transitions; `dt` is not used, so
  // the clip starts at 0.
  if (!initialised) {
    initialised = true;
    Enter(controller.DefaultIndex(), 0);
    TryTransitions();
    return;
  }
  // Writes to the reports from outside (a scenario's "set") take effect here.
  if (current_ >= 0 && currentState != controller.states[static_cast<std::size_t>(current_)].name) {
    const std::string wanted = currentState;
    // An unknown name is put back to the real one, or the same mismatch would warn again on every
    // update.
    if (!Play(wanted)) currentState = controller.states[static_cast<std::size_t>(current_)].name;
    return;
  }
  // A changed time is a jump within the current state. `from` is read afterwards, so events jumped
  // over do not fire.
  if (current_ >= 0 && normalizedTime != static_cast<float>(time_)) Play(currentState, normalizedTime);
  // Without a current state, only the any-state transitions can lead somewhere.
  if (current_ < 0) {
    TryTransitions();
    return;
  }

  const auto index = static_cast<std::size_t>(current_);
  const AnimatorState& state = controller.states[index];
  // The lower limit avoids a division by zero. The rate is in passes per second: a clip of 0.5 s
  // at normal speed has rate 2, so a `dt` of 0.1 advances it by 0.2. Negative speeds count as 0,
  // so time never runs backwards.
  const double length = std::max(state.length, 1e-4f);
  const double rate = std::max(0.0f, speed) * std::max(0.0f, state.speed) / length;
  const double from = time_;
  double to = from + static_cast<double>(std::max(0.0f, dt)) * rate;
  bool includeEnd = false;
  if (!state.loop) {
    to = std::min(to, 1.0);
    // True only in the update that reaches the end, so an event at 1 fires once and not while the
    // clip rests there.
    includeEnd = to >= 1.0 && from < 1.0;
  }
  // Stored before the events fire, so that a receiver's Play() is not overwritten afterwards.
  time_ = to;
  normalizedTime = static_cast<float>(to);
  if (to > from && !FireEvents(current_, from, to, includeEnd)) return;
  if (TryTransitions()) return;
  const AnimatorState& now = controller.states[index];
  // Reached only when no transition was taken, so those go before exitTo. If exitTo names no
  // state, the animator rests at the end of the clip.
  if (!now.loop && time_ >= 1.0 && !now.exitTo.empty()) {
    const int exit = controller.IndexOf(now.exitTo);
    if (exit >= 0) Enter(exit, 0);
  }
}

// --- lifecycle ----------------------------------------------------------------------------------------

void Animator::Reset() {
  // Returns to the condition before the first update, so the next one enters the default state.
  // The new generation stops a FireEvents() walk in progress.
  initialised = false;
  current_ = -1;
  time_ = 0;
  currentState.clear();
  normalizedTime = 0;
  parameters_.clear();
  triggers_.clear();
  ++generation_;
}

void Animator::OnActivate() {
  engine().Get<AnimModule>().Add(*this);
  // Room for every trigger the transitions read, so that the first one set (an enemy's first shot, in the
  // middle of a fight) allocates nothing.
  if (triggers_.capacity() == 0) {
    // A trigger read by several transitions is counted each time, so the sum may be too high but
    // never too low.
    std::size_t read = 0;
    for (const AnimatorTransition& t : controller.anyState)
      read += !t.trigger.empty();
    for (const AnimatorState& state : controller.states)
      for (const AnimatorTransition& t : state.transitions)
        read += !t.trigger.empty();
    triggers_.reserve(read);
  }
}

void Animator::OnDeactivate() {
  engine().Get<AnimModule>().Remove(*this);
  // Without keepStateOnDisable, parameters and triggers are lost too and must be set again.
  if (!keepStateOnDisable) Reset();
}

}  // namespace anim
