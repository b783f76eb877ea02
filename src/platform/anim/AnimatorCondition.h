#pragma once
// One test a transition needs: {"parameter": "Speed", "mode": "Greater", "threshold": 0.1}
#include <string>

#include "platform/anim/ConditionMode.h"
#include "platform/engine/Registry.h"

namespace anim {

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;

  bool Holds(float value) const;

  static void Describe(engine::TypeBuilder<AnimatorCondition>& b) {
    b.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

}  // namespace anim
