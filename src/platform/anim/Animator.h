#pragma once
// An animation controller: a small state machine over clips (states), driven by triggers and parameters,
// that keeps the layer-0 state and its normalized time and calls animation events. It poses nothing; game
// code and the front end read its state.
//
// Timing contract (the game reads these after its own Tick):
// - Animators update once per frame in the AnimModule's OnLateFrame, after every LateTick, with the
//   frame's scaled delta (unscaled with `useUnscaledTime`). A trigger set during Tick or LateTick of frame N
//   is seen by the update of frame N.
// - The first update after activation enters the default state at normalized time 0 (`initialised` turns
//   true) and then tries transitions, without advancing.
// - Every later update first advances the current state: normalized time grows by
//   delta x `speed` x state speed / clip length; looping states keep counting (1.25 is the second pass,
//   a quarter through), non-looping ones clamp at 1. Events crossed by the advance fire (below). Then the
//   transitions are tried: `anyState` ones first, then the current state's, the first that holds is taken
//   (at most one per update). Otherwise a non-looping state at 1 with `exitTo` moves there.
// - A state entered by a transition or an exit reads normalized time 0 after that update and advances from
//   the next one. Play() switches at once; the next update advances it.
// - Triggers stay set until a transition consumes them or ResetTrigger clears them (a trigger no transition
//   of the current state uses waits for one that does).
// - Events: an event at time e fires once per pass, in the update whose advance moves normalized time from
//   `from` to `to` with from <= pass + e < to (for a non-looping state reaching its end, e = 1 is included),
//   so a long frame fires every crossing, in order, and re-entering a state fires its events again. Each
//   event calls its operation on every component of this object whose registered type has it; if the call
//   changes the state (Play, a trigger taken elsewhere), deactivates or destroys the object, the rest of
//   the update is dropped. An event with no receiver logs once.
// - Deactivating or disabling the animator resets it (state, time, parameters and triggers; `initialised`
//   false) unless `keepStateOnDisable`.
//
// Content: {"type": "Animator", "speed": 1, "controller": CONTROLLER}  (see AnimatorController.h)
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Registry.h"

namespace anim {

class AnimModule;

class Animator : public engine::Component {
 public:
  AnimatorController controller;
  float speed = 1;  // negative values hold the animation
  bool useUnscaledTime = false;
  bool keepStateOnDisable = false;

  // Reports, written by the animator. A scenario or tool may write `currentState` (or `normalizedTime`)
  // of an initialised animator: the next update first plays that state from 0 (or moves to that time).
  bool initialised = false;
  std::string currentState;
  float normalizedTime = 0;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(const std::string& name, bool value) { SetParameter(name, value ? 1.0f : 0.0f); }
  bool GetBool(std::string_view name) const { return GetParameter(name) != 0; }
  void SetFloat(const std::string& name, float value) { SetParameter(name, value); }
  float GetFloat(std::string_view name) const { return GetParameter(name); }
  void SetInteger(const std::string& name, int value) { SetParameter(name, static_cast<float>(value)); }
  int GetInteger(std::string_view name) const { return static_cast<int>(GetParameter(name)); }

  // Switches to `state` at `normalizedTime` now (clamped to 0..1 for a non-looping state) and counts as
  // initialised. Unknown names are logged and change nothing (returns false).
  bool Play(std::string_view state, float time = 0);
  // The layer-0 state's name (empty before the first update or without states).
  const std::string& CurrentState() const { return currentState; }
  bool IsInState(std::string_view state) const { return initialised && currentState == state; }
  // Layer 0 is the only layer; any other reads 0.
  float NormalizedTime(int layer = 0) const { return layer == 0 ? static_cast<float>(time_) : 0.0f; }
  // Seconds of the current state's clip at speed 1 (0 without a state).
  float CurrentClipLength() const;

  // One update of `dt` seconds (the AnimModule calls it; tests may too).
  void Update(float dt);

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Field("initialised", &Animator::initialised)
        .Field("currentState", &Animator::currentState)
        .Field("normalizedTime", &Animator::normalizedTime);
    b.Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("Play", &Animator::PlayState)
        .Op("SetBool", &Animator::SetBool)
        .Op("SetFloat", &Animator::SetFloat)
        .Op("SetInteger", &Animator::SetInteger);
  }

 private:
  friend class AnimModule;
  struct Parameter {
    std::string name;
    float value = 0;
  };

  void PlayState(const std::string& state) { Play(state); }
  void SetParameter(const std::string& name, float value);
  float GetParameter(std::string_view name) const;
  void Enter(int state, double time);
  bool Passes(const AnimatorTransition& t) const;
  bool TryTransitions();
  // Fires the events of `state` crossed between `from` and `to`; false when the update must end.
  bool FireEvents(int state, double from, double to, bool includeEnd);
  void Fire(const AnimatorEvent& event, const std::string& stateName);
  void WarnOnce(const std::string& key, const std::string& text);
  void Reset();

  int current_ = -1;
  double time_ = 0;  // unbounded for looping states (whole part = completed passes)
  std::uint64_t generation_ = 0;
  std::vector<Parameter> parameters_;
  std::vector<Parameter> triggers_;
  std::vector<std::string> warned_;
  int slot_ = -1;  // index in the AnimModule's list while active
};

}  // namespace anim
