/*
 * Simulates particles on the CPU: Emit appends new ones at the emitter's position, Step ages,
 * moves and removes them, and both use Refresh to derive colour and size from age. Step handles
 * live particles before it emits, so one born in a step is first aged in the next. Activation
 * reserves storage and joins the RenderModule's list; deactivation leaves the list and empties the
 * store.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace render {

LONGSHOT_REGISTER(ParticleEmitter);

namespace {

math::Color Blend(const math::Color& a, const math::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

int ParticleEmitter::Emit(int count) {
  return Emit(count, math::Color{});
}

int ParticleEmitter::Emit(int count, const math::Color& tint, float scale) {
  if (count <= 0 || !IsActiveAndEnabled()) return 0;
  // With a cap of 200 and 195 live, a request for 20 emits 5. Lowering maxParticles below the live
  // count gives no room, not a negative one.
  const int room = std::max(0, maxParticles - particleCount());
  const int n = std::min(count, room);
  if (n == 0) return 0;
  engine::Random& random = engine().Get<RenderModule>().random();
  const math::Vec3 origin = transform().position();
  const math::Quat rotation = transform().rotation();
  const float maxTilt = std::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad;
  for (int i = 0; i < n; ++i) {
    // Uniform over the spherical cap of the cone: cos(tilt) uniform in [cos(maxTilt), 1].
    const float cosTilt = random.Range(std::cos(maxTilt), 1.0f);
    // Rounding could make the difference slightly negative, and its root NaN; the inner clamp
    // prevents that.
    const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
    const float spin = random.Range(0.0f, 2.0f * 3.14159265f);
    const math::Vec3 local{sinTilt * std::cos(spin), sinTilt * std::sin(spin), cosTilt};
    // Drawn only when asked for, so an emitter without spread keeps the random sequence it always had.
    const float spread = std::clamp(speedSpread, 0.0f, 1.0f);
    const float speed = spread > 0 ? startSpeed * (1.0f - spread * random.Range(0.0f, 1.0f)) : startSpeed;
    Particle p;
    p.position = origin;
    p.scale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    p.velocity = rotation * local * (speed * p.scale);
    p.tint = tint;
    p.lifetime = std::max(lifetime, 0.0f);
    Refresh(p);
    particles_.push_back(p);
  }
  return n;
}

void ParticleEmitter::Clear() {
  particles_.clear();
  rateCarry_ = 0;
}

void ParticleEmitter::Refresh(Particle& p) const {
  // A zero lifetime counts as fully aged, which avoids dividing by zero. At age 0.5 of 2, t is
  // 0.25, so a size going from 0.1 to 0.5 is 0.2 before scale.
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  const math::Color c = Blend(startColor, endColor, t);
  p.color = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * p.tint.a};
  p.size = (startSize + (endSize - startSize) * t) * p.scale;
}

void ParticleEmitter::Step(float dt) {
  if (dt > 0) {
    const math::Vec3 fall{0, -kGravity * gravityModifier * dt, 0};
    for (std::size_t i = 0; i < particles_.size();) {
      Particle& p = particles_[i];
      p.age += dt;
      if (p.age >= p.lifetime) {
        // Order does not matter to drawing; swap-and-pop keeps removal O(1).
        p = particles_.back();
        particles_.pop_back();
        // The index stays put: this slot may now hold the former last particle, which still needs
        // its step.
        continue;
      }
      p.velocity += fall;
      p.position += p.velocity * dt;
      Refresh(p);
      ++i;
    }
  }
  if (isPlaying && emissionRate > 0 && dt > 0) {
    rateCarry_ += static_cast<double>(emissionRate) * dt;
    // The small allowance keeps a rate that divides the frame rate from losing a particle to rounding.
    const double whole = std::floor(rateCarry_ + 1e-6);
    // At rate 20 and dt 0.125 the carry is 2.5: 2 are emitted and 0.5 waits, so the next step
    // emits 3.
    rateCarry_ = std::max(0.0, rateCarry_ - whole);
    Emit(static_cast<int>(std::min(whole, 1e6)));
  }
}

void ParticleEmitter::OnActivate() {
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  engine().Get<RenderModule>().Add(*this);
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDeactivate() {
  engine().Get<RenderModule>().Remove(*this);
  Clear();
}

}  // namespace render
