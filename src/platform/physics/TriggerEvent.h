#pragma once
// A trigger volume and a body that began to overlap it (World::TriggerEnters).
#include "platform/physics/BodyId.h"

namespace physics {

// `trigger` is a trigger body. `other` is the body that entered it: a solid body or another trigger
// (when both are triggers the pair is reported once, `trigger` being the lower slot). The owner of each
// side is meant to hear of the other.
struct TriggerEvent {
  BodyId trigger{};
  BodyId other{};
};

}  // namespace physics
