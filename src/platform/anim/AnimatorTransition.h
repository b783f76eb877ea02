#pragma once
// A way out of a state: {"trigger": "Fire", "to": "Fire", "conditions": [...]}. It is taken when its trigger
// (if it names one) is set and every condition holds; taking it consumes the trigger. A transition needs a
// trigger or at least one condition.
#include <string>
#include <vector>

#include "platform/anim/AnimatorCondition.h"
#include "platform/engine/Registry.h"

namespace anim {

struct AnimatorTransition {
  std::string trigger;
  std::string to;
  std::vector<AnimatorCondition> conditions;

  static void Describe(engine::TypeBuilder<AnimatorTransition>& b) {
    b.Field("trigger", &AnimatorTransition::trigger)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions);
  }
};

}  // namespace anim
