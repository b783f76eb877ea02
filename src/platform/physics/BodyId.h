#pragma once
// Handle of a body in a physics::World.
#include <cstdint>
#include <functional>

namespace physics {

// A body's handle: its slot and the generation the slot had when the body was made. Destroying a body
// bumps its slot's generation, so an old handle never reaches a body that later reuses the slot. Every
// World operation given a stale or null handle changes nothing and reports failure (false or nullopt).
struct BodyId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 only in the null handle; live bodies have generations from 1

  constexpr bool IsNull() const { return generation == 0; }
  friend constexpr bool operator==(const BodyId&, const BodyId&) = default;
};

}  // namespace physics

template <>
struct std::hash<physics::BodyId> {
  std::size_t operator()(const physics::BodyId& id) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.slot);
  }
};
