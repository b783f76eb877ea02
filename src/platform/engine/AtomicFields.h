#pragma once
// Registry field kinds for values that another thread writes (the ad SDK's callbacks raise the rewarded-
// video service's flags from the SDK's own thread): content, scenarios and reports read and write them
// like plain bools and ints, each access one atomic load or store.
#include <atomic>

#include "platform/engine/Registry.h"

namespace engine {

template <>
struct FieldTraits<std::atomic<bool>> {
  static constexpr ValueKind kKind = ValueKind::kBool;
  static void Read(const Json& j, std::atomic<bool>& out, const ReadContext& ctx) {
    bool v = false;
    FieldTraits<bool>::Read(j, v, ctx);
    out.store(v);
  }
  static void Write(const std::atomic<bool>& v, Json& out) { FieldTraits<bool>::Write(v.load(), out); }
};

template <>
struct FieldTraits<std::atomic<int>> {
  static constexpr ValueKind kKind = ValueKind::kInt;
  static void Read(const Json& j, std::atomic<int>& out, const ReadContext& ctx) {
    int v = 0;
    FieldTraits<int>::Read(j, v, ctx);
    out.store(v);
  }
  static void Write(const std::atomic<int>& v, Json& out) { FieldTraits<int>::Write(v.load(), out); }
};

}  // namespace engine
