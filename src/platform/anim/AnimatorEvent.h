#pragma once
// An animation event: at normalized time `time` (0..1) of its state's pass, the operation `call` of the
// components on the Animator's own object is run. An operation without parameters gets none; one with a
// single int, float, text or bool parameter gets `intArg`, `floatArg`, `stringArg` or `intArg != 0`.
//   {"time": 0.4, "call": "EjectShell"}   {"time": 1, "call": "SetAmmo", "intArg": 5}
#include <string>

#include "platform/engine/Registry.h"

namespace anim {

struct AnimatorEvent {
  float time = 0;
  std::string call;
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;

  static void Describe(engine::TypeBuilder<AnimatorEvent>& b) {
    b.Field("time", &AnimatorEvent::time)
        .Field("call", &AnimatorEvent::call)
        .Field("intArg", &AnimatorEvent::intArg)
        .Field("floatArg", &AnimatorEvent::floatArg)
        .Field("stringArg", &AnimatorEvent::stringArg);
  }
};

}  // namespace anim
