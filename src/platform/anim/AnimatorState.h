#pragma once
// One state of an Animator: a clip of `length` seconds played at `speed`, looping or not.
//   {"name": "Reload", "length": 1.2, "loop": false, "exitTo": "Idle",
//    "events": [{"time": 0.8, "call": "InsertRound"}], "transitions": [{"trigger": "Fire", "to": "Fire"}]}
// A non-looping state holds at normalized time 1 when it ends and then, if `exitTo` names a state, moves
// there.
#include <string>
#include <vector>

#include "platform/anim/AnimatorEvent.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/engine/Registry.h"

namespace anim {

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1; must be > 0
  bool loop = true;
  float speed = 1;  // multiplier of this state's playback; must be >= 0
  std::string exitTo;
  std::vector<AnimatorEvent> events;  // kept sorted by time (the loader sorts them)
  std::vector<AnimatorTransition> transitions;

  static void Describe(engine::TypeBuilder<AnimatorState>& b) {
    b.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("exitTo", &AnimatorState::exitTo)
        .Field("events", &AnimatorState::events)
        .Field("transitions", &AnimatorState::transitions);
  }
};

}  // namespace anim
