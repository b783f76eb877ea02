#pragma once
// A particle system with a small CPU simulation; the front end draws `particles()` as camera-facing quads.
//
// Contract:
// - Particles are emitted at the object's world position at the moment of emission, moving at `startSpeed`
//   in a random direction within `coneAngle` degrees (half angle) of the object's forward, and then live in
//   world space: moving the emitter later does not move them.
// - Each particle's speed is startSpeed × (1 − speedSpread × u), u uniform in [0, 1], so a burst can
//   spray instead of moving as one shell.
// - Emit(count) adds `count` particles at once, whether or not the emitter is playing; Emit(count, tint)
//   multiplies their colours by `tint` for their whole lives (one emitter shows debris of many colours)
//   and their sizes and speeds by `scale` (a burst made to read from far away).
//   While playing, the emitter also emits `emissionRate` particles per second of scaled time, carrying
//   fractions between frames (10 per second over 60 frames of 1/60 s is exactly 10).
// - The RenderModule steps every emitter that is enabled on an active object once per frame, after LateTick,
//   with the frame's scaled delta: particles age, fall by `gravityModifier` times 9.81 m/s^2, and die when
//   their age reaches their lifetime. Time scale 0 freezes them.
// - At most `maxParticles` live at once; emission beyond that is dropped (never an allocation: the store
//   is reserved to the cap when the emitter is activated).
// - An emitter that is not enabled on an active object emits nothing; deactivating it clears its particles.
// - `playOnAwake` starts it playing on every activation. Stop() ends emission only; live particles finish
//   their lives. Clear() removes them at once.
// - Random directions come from the RenderModule's own source, so effects never shift the game's random
//   sequence.
//
// Content: {"type": "ParticleEmitter", "emissionRate": 20, "lifetime": 1.5, "startSpeed": 0.5, ...}
#include <span>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Particle.h"

namespace render {

class ParticleEmitter : public engine::Component {
 public:
  static constexpr float kGravity = 9.81f;

  bool playOnAwake = true;
  bool isPlaying = false;
  float emissionRate = 10;  // particles per second while playing
  int maxParticles = 200;
  float lifetime = 1;
  float startSpeed = 1;
  float speedSpread = 0;  // 0 … 1
  float coneAngle = 25;
  float startSize = 0.1f;
  float endSize = 0.1f;
  math::Color startColor;
  math::Color endColor{1, 1, 1, 0};
  float gravityModifier = 0;
  // How the front end draws the particles ("_TintColor" multiplies every particle's colour when present).
  Material material{.name = "Particles",
                    .blend = BlendMode::Transparent,
                    .colors = {{"_TintColor", math::Color{}}},
                    .texture = {}};

  // Emits `count` particles now (up to the cap); returns how many were emitted.
  int Emit(int count);
  int Emit(int count, const math::Color& tint, float scale = 1);
  void Play() { isPlaying = true; }
  void Stop() { isPlaying = false; }
  void Clear();

  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }

  // One simulation step of `dt` scaled seconds (the RenderModule calls it; tests may too).
  void Step(float dt);

  void OnActivate() override;
  void OnDeactivate() override;

  static void Describe(engine::TypeBuilder<ParticleEmitter>& b) {
    b.Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("isPlaying", &ParticleEmitter::isPlaying)
        .Field("emissionRate", &ParticleEmitter::emissionRate)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("startSpeed", &ParticleEmitter::startSpeed)
        .Field("speedSpread", &ParticleEmitter::speedSpread)
        .Field("coneAngle", &ParticleEmitter::coneAngle)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("gravityModifier", &ParticleEmitter::gravityModifier)
        .Field("material", &ParticleEmitter::material);
    b.Op("Play", &ParticleEmitter::Play)
        .Op("Stop", &ParticleEmitter::Stop)
        .Op("Clear", &ParticleEmitter::Clear);
    b.Op("Emit", static_cast<int (ParticleEmitter::*)(int)>(&ParticleEmitter::Emit));
  }

 private:
  void Refresh(Particle& p) const;

  std::vector<Particle> particles_;
  double rateCarry_ = 0;
};

}  // namespace render
