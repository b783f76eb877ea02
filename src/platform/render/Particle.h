#pragma once
// One live particle of a ParticleEmitter, in world space.
#include "platform/math/Math.h"

namespace render {

struct Particle {
  math::Vec3 position{0, 0, 0};
  math::Vec3 velocity{0, 0, 0};
  math::Color color;  // the emitter's start colour blended toward its end colour by age / lifetime, × tint
  math::Color tint;   // given at emission (white: the emitter's own colours)
  float size = 0;     // likewise between start and end size (world units across), × scale
  float scale = 1;    // given at emission
  float age = 0;      // seconds of scaled time since emission
  float lifetime = 0;
};

}  // namespace render
