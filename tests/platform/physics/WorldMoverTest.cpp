#include "platform/physics/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace physics {
namespace {

using math::Vec3;

constexpr float kDt = 1.0f / 50;
constexpr float kRadius = 0.4f;
const MoveParams kParams{.stepOffset = 0.3f, .slopeLimitDeg = 45, .skinWidth = 0.02f};

// Flat ground with its top at y = 0 and a character whose origin is at its feet.
class WorldMoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ground = world.CreateBody({.shape = Shape::Box({50, 0.5f, 50}), .position = {0, -0.5f, 0}});
    character = world.CreateBody({.shape = Shape::Capsule(kRadius, 1.8f),
                                  .center = {0, 0.9f, 0},
                                  .position = {0, 0.05f, 0},
                                  .layer = 11,
                                  .motion = Motion::kKinematic});
  }
  BodyId Box(Vec3 center, Vec3 halfExtents, math::Quat rotation = math::Identity()) {
    return world.CreateBody({.shape = Shape::Box(halfExtents), .position = center, .rotation = rotation});
  }
  // Walks with `velocity` across and gravity down for `frames` frames, stepping the world each frame.
  MoveResult Walk(Vec3 velocity, int frames) {
    MoveResult last;
    for (int i = 0; i < frames; ++i) {
      fall = last.grounded ? -1.0f : fall - 9.81f * kDt;
      std::optional<MoveResult> r =
          world.MoveCharacter(character, (velocity + Vec3(0, fall, 0)) * kDt, kParams);
      EXPECT_TRUE(r);
      if (!r) break;
      last = *r;
      world.Step(kDt);
      enters += static_cast<int>(world.TriggerEnters().size());
    }
    return last;
  }
  Vec3 Position() { return *world.GetPosition(character); }

  World world;
  BodyId ground, character;
  float fall = 0;
  int enters = 0;
};

TEST_F(WorldMoverTest, LandsAndStaysOnTheGround) {
  world.SetPose(character, {0, 2, 0}, math::Identity());
  MoveResult r = Walk({0, 0, 0}, 50);
  EXPECT_TRUE(r.grounded);
  EXPECT_NEAR(r.position.y, 0.02f, 0.015f);  // the skin width above the ground
  for (int i = 0; i < 100; ++i) {
    r = Walk({3, 0, 1}, 1);
    ASSERT_TRUE(r.grounded) << "frame " << i;
    ASSERT_NEAR(r.position.y, 0.02f, 0.015f) << "frame " << i;
  }
  EXPECT_NEAR(r.position.x, 6, 0.1f);
  EXPECT_FALSE(r.collidedSides);
}

TEST_F(WorldMoverTest, SlidesAlongAWallWithoutEnteringIt) {
  Box({2.5f, 1, 0}, {0.5f, 1, 20});  // wall face at x = 2
  bool touched = false;
  for (int i = 0; i < 100; ++i) {
    MoveResult r = Walk({3, 0, 3}, 1);
    touched |= r.collidedSides;
    ASSERT_LE(r.position.x, 2 - kRadius + 1e-3f) << "frame " << i;
  }
  EXPECT_TRUE(touched);
  EXPECT_GT(Position().x, 2 - kRadius - 0.05f);  // pressed against the wall
  EXPECT_NEAR(Position().z, 6, 0.3f);            // and kept going along it
}

TEST_F(WorldMoverTest, LongMovesStopAtTheFirstSolid) {
  Box({5.025f, 1, 0}, {0.025f, 1, 5});  // a 5 cm wall
  world.CreateBody(
      {.shape = Shape::Capsule(0.4f, 1.8f), .position = {0, 0.95f, 5}, .motion = Motion::kKinematic});
  std::optional<MoveResult> r = world.MoveCharacter(character, {100, 0, 0}, kParams);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->collidedSides);
  EXPECT_NEAR(r->position.x, 5 - kRadius - kParams.skinWidth, 0.01f);
  world.MoveCharacter(character, {-r->position.x, 0, 0}, kParams);
  r = world.MoveCharacter(character, {0, 0, 100}, kParams);  // into another character
  ASSERT_TRUE(r);
  EXPECT_LT(r->position.z, 5 - 2 * kRadius);
}

TEST_F(WorldMoverTest, ClimbsLowLedgesAndFollowsThemDown) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {1.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("ledge " + std::to_string(c.height));
    world.SetPose(character, {0, 0.05f, 0}, math::Identity());
    Walk({0, 0, 0}, 5);
    BodyId ledge = Box({3, c.height / 2, 0}, {1, c.height / 2, 2});  // from x = 2 to x = 4
    MoveResult r = Walk({2, 0, 0}, 60);  // to x = 2.4 at most when blocked at the ledge's face
    if (c.climbs) {
      EXPECT_TRUE(r.grounded);
      EXPECT_NEAR(r.position.y, c.height + 0.02f, 0.02f);
      EXPECT_GT(r.position.x, 2.2f);
      r = Walk({2, 0, 0}, 60);  // off the far side, down the ledge, still on the ground
      EXPECT_TRUE(r.grounded);
      EXPECT_NEAR(r.position.y, 0.02f, 0.02f);
      EXPECT_GT(r.position.x, 4.2f);
    } else {
      EXPECT_LT(r.position.x, 2 - kRadius + 1e-3f);
      EXPECT_NEAR(r.position.y, 0.02f, 0.02f);
    }
    world.DestroyBody(ledge);
  }
}

TEST_F(WorldMoverTest, WalksUpGentleSlopesButNotSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  } cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("slope " + std::to_string(c.degrees));
    world.SetPose(character, {0, 0.05f, 0}, math::Identity());
    Walk({0, 0, 0}, 5);
    // A ramp rising toward +X whose foot is at x = 2.
    float a = c.degrees * math::kDegToRad;
    Vec3 center =
        Vec3(2, 0, 0) + Vec3(std::cos(a), std::sin(a), 0) * 5.0f + Vec3(std::sin(a), -std::cos(a), 0) * 0.5f;
    BodyId ramp = Box(center, {5, 0.5f, 3}, math::Euler(0, 0, c.degrees));
    MoveResult r = Walk({2, 0, 0}, 100);
    if (c.climbs) {
      EXPECT_TRUE(r.grounded);
      EXPECT_GT(r.position.y, 0.5f);
    } else {
      EXPECT_LT(r.position.y, 0.35f);
      EXPECT_LT(r.position.x, 2.2f);
    }
    world.DestroyBody(ramp);
  }
}

TEST_F(WorldMoverTest, RaisesTriggerEntersItWalksInto) {
  world.CreateBody({.shape = Shape::Box({0.3f, 0.5f, 0.3f}), .position = {3, 0.5f, 0}, .isTrigger = true});
  // The capsule overlaps the key while its axis is between x = 2.3 and 3.7.
  Walk({2, 0, 0}, 75);  // into the key, to x = 3
  EXPECT_EQ(enters, 1);
  Walk({0, 0, 0}, 10);  // staying
  EXPECT_EQ(enters, 1);
  Walk({2, 0, 0}, 25);  // through it and out, to x = 4: a trigger does not stop the walk
  EXPECT_EQ(enters, 1);
  EXPECT_GT(Position().x, 3.9f);
  Walk({-2, 0, 0}, 25);  // back in
  EXPECT_EQ(enters, 2);
  world.Step(kDt);
  ASSERT_EQ(world.TriggerEnters().size(), 0u);
}

TEST_F(WorldMoverTest, CeilingsStopJumpsAndOverlapsArePushedOut) {
  Box({0, 3, 0}, {2, 0.5f, 2});  // ceiling underside at y = 2.5
  std::optional<MoveResult> r = world.MoveCharacter(character, {0, 2, 0}, kParams);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->collidedAbove);
  EXPECT_NEAR(r->position.y, 2.5f - 1.8f - kParams.skinWidth, 0.01f);
  EXPECT_FALSE(r->grounded);

  // Placed half inside a crate, the character is pushed out before it moves.
  BodyId crate = Box({0.5f, 0.5f, 5}, {0.5f, 0.5f, 0.5f});
  world.SetPose(character, {0, 0.05f, 5}, math::Identity());
  r = world.MoveCharacter(character, {0, 0, 0}, kParams);
  ASSERT_TRUE(r);
  Vec3 axis = r->position + Vec3(0, 0.9f, 0);
  Vec3 nearest = *world.ClosestPoint(crate, axis);
  EXPECT_GE(glm::length(nearest - axis), kRadius - 0.01f);
}

// Walking, turning and jumping at random through clutter, the capsule never ends up inside a solid.
// (Bullet rounds box edges by its 4 cm margin, so the capsule may come up to 3 cm into a sharp corner.)
// Tilted clutter takes the mover's general sweep; clutter turned about Y alone (and upright capsules)
// its exact one. Neither may let the capsule into a solid.
TEST_F(WorldMoverTest, RandomWalkThroughClutterNeverEntersSolids) {
  for (float tilt : {40.0f, 0.0f}) {
    SCOPED_TRACE("tilt " + std::to_string(tilt));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<BodyId> solids{ground};
    for (int i = 0; i < 40; ++i) {
      Vec3 p{u(rng) * 8, std::abs(u(rng)) * 1.5f, u(rng) * 8};
      if (glm::length(Vec3(p.x, 0, p.z)) < 1.5f) continue;  // leave the start clear
      Shape shape =
          i % 3 == 0
              ? Shape::Box({0.2f + std::abs(u(rng)), 0.1f + std::abs(u(rng)) * 0.6f, 0.2f + std::abs(u(rng))})
          : i % 3 == 1 ? Shape::Sphere(0.2f + std::abs(u(rng)) * 0.8f)
                       : Shape::Capsule(0.3f, 1.5f);
      solids.push_back(
          world.CreateBody({.shape = shape,
                            .position = p,
                            .rotation = math::Euler(u(rng) * tilt, u(rng) * 180, u(rng) * tilt)}));
    }
    world.SetPose(character, {0, 0.05f, 0}, math::Identity());
    fall = 0;
    Vec3 velocity{0, 0, 0};
    for (int frame = 0; frame < 600; ++frame) {
      if (frame % 40 == 0) velocity = Vec3(u(rng), 0, u(rng)) * 6.0f;
      if (frame % 97 == 0) fall = 5;  // a jump (or a push upward while in the air)
      MoveResult r = Walk(velocity, 1);
      for (BodyId s : solids) {
        for (int k = 0; k <= 10; ++k) {
          Vec3 onAxis = r.position + Vec3(0, kRadius + 1.0f * k / 10, 0);
          float gap = glm::length(*world.ClosestPoint(s, onAxis) - onAxis) - kRadius;
          ASSERT_GT(gap, -0.03f) << "frame " << frame << " body " << s.slot;
        }
      }
    }
    for (std::size_t i = 1; i < solids.size(); ++i)
      world.DestroyBody(solids[i]);
  }
}

// A character that stands still on a platform is not moved again while nothing near it changes; each
// change a stand must still notice is noticed at the next stand. A kinematic door stands just clear of
// the capsule throughout.
TEST_F(WorldMoverTest, AStandingCharacterNoticesWhatChangesAroundIt) {
  struct Case {
    const char* name;
    std::function<void(World&, BodyId platform, BodyId door)> change;
    bool grounded;
    float minY, maxY;     // where the character's origin ends up
    float maxX = 0.001f;  // pushed out toward -X by what came in from +X
  } cases[] = {
      {"nothing changes", [](World&, BodyId, BodyId) {}, true, 1.0f, 1.04f},
      {"the platform sinks",
       [](World& w, BodyId p, BodyId) {
         w.SetPose(p, {0, 0.4f, 0}, math::Identity());
       },
       true, 0.9f, 0.94f},
      {"the platform rises into it",
       [](World& w, BodyId p, BodyId) {
         w.SetPose(p, {0, 0.55f, 0}, math::Identity());
       },
       true, 1.05f, 1.2f},
      {"the platform goes", [](World& w, BodyId p, BodyId) { w.SetEnabled(p, false); }, false, -1, 0.99f},
      {"the platform is destroyed", [](World& w, BodyId p, BodyId) { w.DestroyBody(p); }, false, -1, 0.99f},
      {"a crate appears in it",
       [](World& w, BodyId, BodyId) {
         w.CreateBody({.shape = Shape::Box({0.3f, 0.3f, 0.3f}), .position = {0.55f, 1.5f, 0}});
       },
       true, 1.0f, 1.04f, -0.14f},
      {"the door swings into it",
       [](World& w, BodyId, BodyId door) {
         w.MoveKinematic(door, {0.3f, 2, 0}, math::Identity());
       },
       true, 1.0f, 1.04f, -0.14f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    BodyId platform = w.CreateBody({.shape = Shape::Box({2, 0.5f, 2}), .position = {0, 0.5f, 0}});
    BodyId door = w.CreateBody(
        {.shape = Shape::Box({0.05f, 1, 1}), .position = {0.46f, 2, 0}, .motion = Motion::kKinematic});
    BodyId ch = w.CreateBody({.shape = Shape::Capsule(kRadius, 1.8f),
                              .center = {0, 0.9f, 0},
                              .position = {0, 1.05f, 0},
                              .motion = Motion::kKinematic});
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(w.MoveCharacter(ch, {0, -kDt, 0}, kParams));
      w.Step(kDt);
    }
    c.change(w, platform, door);
    w.Step(kDt);
    std::optional<MoveResult> r;
    float speed = -1;
    for (int i = 0; i < 3; ++i) {
      r = w.MoveCharacter(ch, Vec3(0, speed * kDt, 0), kParams);
      ASSERT_TRUE(r);
      speed = r->grounded ? -1 : speed - 9.81f * kDt;
      w.Step(kDt);
    }
    EXPECT_EQ(r->grounded, c.grounded);
    EXPECT_GE(r->position.y, c.minY);
    EXPECT_LE(r->position.y, c.maxY);
    EXPECT_LE(r->position.x, c.maxX);
  }
}

// A move gathers what may block it from a box no wider than the move itself; a fall onto a slope too
// steep to stand on turns into a slide that carries the capsule sideways past that box, and the wall
// beyond must still stop it.
TEST_F(WorldMoverTest, ASlideOffASteepSlopeStopsAtTheWallBeside) {
  world.SetEnabled(ground, false);
  // Its top faces up and toward +X at 60 degrees, through (0.433, 0.25, 0); downhill is +X.
  const BodyId slope = Box({0, 0, 0}, {4, 0.5f, 2}, math::Euler(0, 0, -60));
  const BodyId wall = Box({0.85f, 2.5f, 0}, {0.25f, 5, 2});
  world.SetPose(character, {0, 3.4f, 0}, math::Identity());  // 1 m of air between the capsule and the slope
  std::optional<MoveResult> r = world.MoveCharacter(character, {0, -3, 0}, kParams);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->grounded);
  EXPECT_GT(r->position.x, 0.1f);  // it did slide toward the wall
  for (BodyId solid : {slope, wall}) {
    for (int k = 0; k <= 10; ++k) {
      const Vec3 onAxis = r->position + Vec3(0, kRadius + 1.0f * k / 10, 0);
      EXPECT_GT(glm::length(*world.ClosestPoint(solid, onAxis) - onAxis) - kRadius, -0.03f)
          << "body " << solid.slot << " at height " << k;
    }
  }
}

TEST_F(WorldMoverTest, OnlyEnabledCapsulesMove) {
  EXPECT_FALSE(world.MoveCharacter(ground, {1, 0, 0}));
  world.SetEnabled(character, false);
  EXPECT_FALSE(world.MoveCharacter(character, {1, 0, 0}));
}

}  // namespace
}  // namespace physics
