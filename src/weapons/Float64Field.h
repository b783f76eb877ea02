#pragma once
// Content and scenarios read and write float64 fields (the weapon's audio-clock schedule) as JSON numbers.
// The engine's registry knows float32 only; this gives `double` fields the same number kind.
#include <string>

#include "platform/engine/Registry.h"

namespace engine {

template <>
struct FieldTraits<double> {
  static constexpr ValueKind kKind = ValueKind::kFloat;
  static void Read(const Json& j, double& out, const ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, got " + std::string(j.type_name()) + " " + j.dump());
    out = j.get<double>();
  }
  static Json Write(const double& v) { return v; }
};

}  // namespace engine
