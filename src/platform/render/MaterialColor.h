#pragma once
// One named colour property of a Material ("_Color", "_TintColor").
#include <string>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace render {

struct MaterialColor {
  std::string name;
  math::Color value;

  static void Describe(engine::TypeBuilder<MaterialColor>& b) {
    b.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
  }
};

}  // namespace render
