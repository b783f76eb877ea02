#pragma once
// Which sides of a character's capsule touched something during its last move (CharacterController::Move).
namespace physics {

enum class CollisionFlags : unsigned {
  kNone = 0,
  kSides = 1,  // something beside the capsule's cylinder
  kAbove = 2,  // an upward move was stopped from above
  kBelow = 4,  // standing on walkable ground
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
// Whether every flag of `wanted` is set in `flags`.
constexpr bool Has(CollisionFlags flags, CollisionFlags wanted) {
  return (flags & wanted) == wanted && wanted != CollisionFlags::kNone;
}

}  // namespace physics
