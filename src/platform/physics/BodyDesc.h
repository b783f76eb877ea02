#pragma once
// What a body is made of when World::CreateBody() makes it.
#include "platform/math/Math.h"
#include "platform/physics/Motion.h"
#include "platform/physics/Shape.h"

#include <cstdint>

namespace physics {

struct BodyDesc {
  Shape shape{};
  math::Vec3 center{0, 0, 0};  // shape centre in the body frame (scaled with the body)
  math::Vec3 position{0, 0, 0};
  math::Quat rotation = math::Identity();
  // Per-axis scale of the body frame: boxes scale per axis, spheres by the largest axis, capsules their
  // height by |Y| and their radius by the larger of |X| and |Z|.
  math::Vec3 scale{1, 1, 1};
  int layer = 0;           // 0..31
  bool isTrigger = false;  // a trigger volume: reports enters, blocks nothing, pushes nothing
  bool enabled = true;     // a disabled body takes no part in contacts, casts, overlaps or triggers
  Motion motion = Motion::kStatic;
  float mass = 1;  // kg, used while the body is dynamic (must be > 0)
  bool useGravity = true;
  float drag = 0;                // linear velocity is scaled by 1 / (1 + drag × dt) every step
  float angularDrag = 0.05f;     // the same for angular velocity
  float maxAngularVelocity = 7;  // rad/s; the angular speed is clamped to it every step
  std::uint64_t userData = 0;    // the owner's value, handed back in hits and never read here
};

}  // namespace physics
