/*
 * Checks a particle emitter's counts, motion and colours, both for direct Emit calls and for
 * emission by rate as the engine runs frames. MakeEmitter gives most tests a stopped emitter, so
 * that only their own Emit calls add particles. Frames are 1/60 s long, and expected counts and
 * ages follow from that.
 */
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/RenderModule.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class ParticleEmitterTest : public ::testing::Test {
 protected:
  // The lifetime of 100 s keeps particles from expiring while a test counts them; tests of ageing
  // set or use it on purpose.
  render::ParticleEmitter* MakeEmitter(bool play = false) {
    auto* o = eng.CreateObject("Smoke");
    auto* e = o->AddComponent<render::ParticleEmitter>();
    e->lifetime = 100;
    if (!play) e->Stop();  // it was activated (and started, playOnAwake) by AddComponent
    return e;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      eng.Frame(kDt);
  }
  engine::Engine eng;
};

TEST_F(ParticleEmitterTest, EmitAddsCountsUpToTheCap) {
  auto* e = MakeEmitter();
  e->maxParticles = 10;
  EXPECT_EQ(e->Emit(3), 3);
  EXPECT_EQ(e->particleCount(), 3);
  EXPECT_EQ(e->Emit(0), 0);
  EXPECT_EQ(e->Emit(-2), 0);
  // Three of the ten places are taken, so only 7 of the 20 fit, and the return value is the number
  // really added.
  EXPECT_EQ(e->Emit(20), 7) << "emission beyond the cap is dropped";
  EXPECT_EQ(e->particleCount(), 10);
  Run(5);
  EXPECT_EQ(e->particleCount(), 10) << "a stopped emitter emits nothing by itself";
}

TEST_F(ParticleEmitterTest, RateEmissionCarriesFractionsAcrossFrames) {
  struct Case {
    float rate;
    int frames;
    int expected;
  };
  // The expected count is rate * frames / 60 rounded down: 10 * 3 / 60 = 0.5 gives none, and six
  // frames give 1. At 10/s a frame adds only a sixth of a particle, so without carrying the rest
  // over nothing would ever appear.
  for (Case c : {Case{10, 60, 10}, Case{10, 3, 0}, Case{10, 6, 1}, Case{25, 120, 50}, Case{600, 1, 10}}) {
    // A new engine per case, so that no emitter or leftover fraction carries over.
    engine::Engine local;
    auto* e = local.CreateObject("Smoke")->AddComponent<render::ParticleEmitter>();
    e->lifetime = 100;
    e->maxParticles = 1000;
    e->emissionRate = c.rate;
    ASSERT_TRUE(e->isPlaying) << "playOnAwake starts it";
    for (int i = 0; i < c.frames; ++i)
      local.Frame(kDt);
    EXPECT_EQ(e->particleCount(), c.expected) << c.rate << "/s over " << c.frames << " frames";
  }
}

TEST_F(ParticleEmitterTest, StopEndsEmissionAndTimeScaleZeroFreezes) {
  auto* e = MakeEmitter(true);
  e->emissionRate = 60;
  Run(10);
  EXPECT_EQ(e->particleCount(), 10);
  eng.SetTimeScale(0);
  Run(10);
  EXPECT_EQ(e->particleCount(), 10);
  eng.SetTimeScale(1);
  e->Stop();
  Run(10);
  EXPECT_EQ(e->particleCount(), 10);
}

TEST_F(ParticleEmitterTest, ParticlesExpireAtTheirLifetimeAndFadeAndFall) {
  auto* e = MakeEmitter();
  e->lifetime = 0.5f;
  e->startSpeed = 0;
  e->gravityModifier = 1;
  e->startColor = {1, 1, 1, 1};
  e->endColor = {1, 1, 1, 0};
  e->transform().localPosition = {0, 10, 0};
  e->Emit(4);
  Run(15);  // 0.25 s
  ASSERT_EQ(e->particleCount(), 4);
  // This reference is used only before the next Run, since running frames may change the particle
  // storage.
  const render::Particle& p = e->particles()[0];
  // After 0.25 s of 0.5 s the particle is halfway from alpha 1 to 0.
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  EXPECT_LT(p.position.y, 10.0f);
  EXPECT_LT(p.velocity.y, 0.0f);
  Run(14);
  EXPECT_EQ(e->particleCount(), 4) << "29 frames is just short of 0.5 s";
  // The thirtieth frame reaches 30 / 60 = 0.5 s and removes the particles.
  Run(1);
  EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEmitterTest, DirectionsStayInsideTheConeAroundForward) {
  auto* e = MakeEmitter();
  e->coneAngle = 10;
  e->startSpeed = 2;
  e->transform().SetEulerAngles({0, 90, 0});  // forward becomes +X
  e->Emit(50);
  for (const auto& p : e->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    // The dot product of two unit vectors is the cosine of the angle between them, and a larger
    // cosine means a smaller angle, so staying within 10 degrees is a lower bound.
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), math::Vec3(1, 0, 0)),
              std::cos(10 * math::kDegToRad) - 1e-5f);
  }
}

// A spread burst sprays (speeds between (1 - spread) and 1 of the start speed, not one shell), and a tint
// given at emission stays with its particles as they age, beside untinted ones of the same emitter.
TEST_F(ParticleEmitterTest, SpreadVariesSpeedsAndTintStaysWithItsParticles) {
  auto* e = MakeEmitter();
  e->startSpeed = 4;
  e->speedSpread = 0.5f;
  e->startColor = {1, 1, 1, 1};
  e->endColor = {0.5f, 0.5f, 0.5f, 0};
  const math::Color brick{0.6f, 0.3f, 0.2f, 1};
  e->Emit(40, brick);
  e->Emit(1);
  float slowest = 4, fastest = 0;
  // Particles keep their order of emission, so 0 to 39 are the tinted burst and 40 is the plain
  // one.
  for (int i = 0; i < 40; ++i) {
    const float speed = glm::length(e->particles()[static_cast<std::size_t>(i)].velocity);
    slowest = std::min(slowest, speed);
    fastest = std::max(fastest, speed);
  }
  EXPECT_GE(slowest, 2.0f - 1e-4f);
  EXPECT_LE(fastest, 4.0f + 1e-4f);
  // Speeds may lie between 4 * (1 - 0.5) = 2 and 4, so the 40 particles must cover more than half
  // of that range.
  EXPECT_GT(fastest - slowest, 1.0f) << "a spray, not a shell";
  EXPECT_EQ(e->particles()[0].color, brick);
  EXPECT_EQ(e->particles()[40].color, e->startColor);
  Run(60 * 50);  // half its life (100 s)
  // Halfway from 1 to 0.5 the emitter's own colour is 0.75, and the tint multiplies it: 0.6 * 0.75
  // = 0.45.
  EXPECT_NEAR(e->particles()[0].color.r, 0.6f * 0.75f, 1e-3f);
  EXPECT_NEAR(e->particles()[0].color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleEmitterTest, InactiveEmitterEmitsNothingAndIsUnlisted) {
  auto* e = MakeEmitter();
  auto& module = eng.Get<render::RenderModule>();
  EXPECT_EQ(module.emitters().size(), 1u);
  e->Emit(5);
  e->gameObject().SetActive(false);
  EXPECT_EQ(e->particleCount(), 0) << "deactivation clears the particles";
  EXPECT_TRUE(module.emitters().empty());
  EXPECT_EQ(e->Emit(5), 0);
  e->gameObject().SetActive(true);
  // The object is active again, so now the component's own switch alone must stop emission and
  // take it off the list.
  e->SetEnabled(false);
  EXPECT_EQ(e->Emit(5), 0);
  EXPECT_TRUE(module.emitters().empty());
}

}  // namespace
