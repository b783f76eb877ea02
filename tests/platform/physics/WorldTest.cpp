/*
 * Drives physics::World through its public calls: bodies are created, forces or moves applied, the
 * world is advanced with Step, and poses, velocities, trigger enters and ray hits are read back.
 * Most tests share the fixture's world, while table-driven ones that need isolated cases build a
 * World per case. Trigger enters describe the latest step only, so they are read before the next
 * one. Expected values are worked out from the step length, masses and shape sizes, so changing a
 * helper or a constant shifts the numbers in the tests that use it.
 */
#include "platform/physics/World.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics {
namespace {

using math::Vec3;

// Tests count time in steps of this length: 50 steps are one second, and a speed of 5 m/s is 0.1 m
// per step. Changing it alters how far bodies get in the fixed step counts below.
constexpr float kDt = 1.0f / 50;

// gtest builds a new fixture object for each test, so the world starts empty and slots or body
// counts never carry over from another test.
class WorldTest : public ::testing::Test {
 protected:
  // Box takes half extents, so this slab is 1 m thick and its centre at y = -0.5 puts the top at
  // exactly y = 0. A body with a half height of 0.5 therefore rests at y = 0.5.
  BodyId Ground() {
    return world.CreateBody({.shape = Shape::Box({50, 0.5f, 50}), .position = {0, -0.5f, 0}});
  }
  // The radius of 0.5 is built into expected values in several tests, such as resting heights,
  // explosion distances and overlap ranges.
  BodyId Ball(Vec3 at, Motion motion = Motion::kDynamic, float mass = 1) {
    return world.CreateBody({.shape = Shape::Sphere(0.5f), .position = at, .motion = motion, .mass = mass});
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(kDt);
  }
  // Copies the enters of the latest step into plain pairs, trigger first, so that a whole step can
  // be compared with an expected list and an extra event fails as surely as a lost one.
  std::vector<std::pair<BodyId, BodyId>> Enters() const {
    std::vector<std::pair<BodyId, BodyId>> out;
    for (const TriggerEvent& e : world.TriggerEnters())
      out.emplace_back(e.trigger, e.other);
    return out;
  }

  World world;
};

TEST_F(WorldTest, StaleAndNullHandlesAreIgnored) {
  BodyId a = Ball({0, 5, 0});
  ASSERT_TRUE(world.IsValid(a));
  ASSERT_TRUE(world.DestroyBody(a));
  BodyId b = Ball({3, 5, 0});  // reuses a's slot
  // With the slot reused, the generation is what tells the two handles apart; without this check
  // the loop below might not cover an old handle whose slot is live again.
  EXPECT_EQ(b.slot, a.slot);
  EXPECT_NE(b, a);
  // Three ways for a handle to be bad: its body was destroyed and the slot taken over, it was
  // never assigned, or its slot was never handed out.
  for (BodyId stale : {a, BodyId{}, BodyId{.slot = 999, .generation = 1}}) {
    EXPECT_FALSE(world.IsValid(stale));
    EXPECT_FALSE(world.DestroyBody(stale));
    EXPECT_FALSE(world.SetPose(stale, {1, 1, 1}, math::Identity()));
    EXPECT_FALSE(world.SetEnabled(stale, false));
    EXPECT_FALSE(world.SetLayer(stale, 3));
    EXPECT_FALSE(world.AddForce(stale, {0, 100, 0}, ForceMode::kImpulse));
    // One bad handle is enough to refuse a pair, even though b is valid.
    EXPECT_FALSE(world.IgnoreCollision(stale, b));
    EXPECT_FALSE(world.GetPosition(stale));
    EXPECT_FALSE(world.GetVelocity(stale));
    EXPECT_FALSE(world.MoveCharacter(stale, {1, 0, 0}));
    EXPECT_FALSE(world.ClosestPoint(stale, {0, 0, 0}));
  }
  // b was reached by none of those calls.
  EXPECT_EQ(*world.GetPosition(b), Vec3(3, 5, 0));
  // No step has run, so gravity has not acted on b and exact comparison is right.
  EXPECT_EQ(*world.GetVelocity(b), Vec3(0));
  EXPECT_TRUE(world.IsEnabled(b));
  EXPECT_EQ(world.BodyCount(), 1u);
}

// Creation does not fail on bad values: the body is made with layer 0 in place of 40 and mass 1 in
// place of 0, and each replacement leaves a log line. SetLayer differs, as it refuses the value
// and reports false.
TEST_F(WorldTest, BadDescriptionsAreLoggedAndReplaced) {
  // Marks the log before the first bad call, so that the search below sees only lines written from
  // here on.
  std::uint64_t mark = engine::Log::Mark();
  BodyId id =
      world.CreateBody({.shape = Shape::Sphere(-1), .layer = 40, .motion = Motion::kDynamic, .mass = 0});
  ASSERT_TRUE(world.IsValid(id));
  EXPECT_EQ(world.GetLayer(id), 0);
  EXPECT_EQ(world.GetMass(id), 1.0f);
  EXPECT_FALSE(world.SetLayer(id, 32));
  std::string log;
  for (const std::string& line : engine::Log::LinesSince(mark))
    log += line + "\n";
  EXPECT_NE(log.find("layer 40 is out of range; layers are 0 to 31"), std::string::npos) << log;
  EXPECT_NE(log.find("radius"), std::string::npos) << log;
  EXPECT_NE(log.find("mass"), std::string::npos) << log;
  EXPECT_NE(log.find("layer 32"), std::string::npos) << log;
}

TEST_F(WorldTest, GravityMovesOnlyDynamicBodiesThatUseIt) {
  BodyId falling = Ball({0, 10, 0});
  BodyId floating = Ball({5, 10, 0});
  world.SetUseGravity(floating, false);
  BodyId kinematic = Ball({10, 10, 0}, Motion::kKinematic);
  BodyId fixed = Ball({15, 10, 0}, Motion::kStatic);
  Steps(50);
  // Free fall for 1 s: 4.9 m (the integrator lands within a few centimetres of it).
  EXPECT_NEAR(world.GetPosition(falling)->y, 10 - 4.905f, 0.15f);
  EXPECT_NEAR(world.GetVelocity(falling)->y, -9.81f, 0.05f);
  for (BodyId still : {floating, kinematic, fixed})
    EXPECT_FLOAT_EQ(world.GetPosition(still)->y, 10);
  // A static body given a rigid body falls from then on.
  world.SetMotion(fixed, Motion::kDynamic);
  // Half a second of free fall is about 1.2 m, which takes the body from 10 to roughly 8.8. Had it
  // kept the speed of a longer fall it would be lower still, so only the upper bound is checked.
  Steps(25);
  EXPECT_LT(world.GetPosition(fixed)->y, 9);
}

TEST_F(WorldTest, DynamicBodyComesToRestOnGroundAndSleeps) {
  Ground();
  BodyId box = world.CreateBody(
      {.shape = Shape::Box({0.5f, 0.5f, 0.5f}), .position = {0, 3, 0}, .motion = Motion::kDynamic});
  // The 2.5 m drop takes about 0.7 s; the rest of the 5 s is there for the box to settle and fall
  // asleep.
  Steps(250);
  EXPECT_NEAR(world.GetPosition(box)->y, 0.5f, 0.05f);
  EXPECT_TRUE(world.IsSleeping(box));
  EXPECT_TRUE(world.WakeUp(box));
  EXPECT_FALSE(world.IsSleeping(box));
  // At 5 m/s the box rises about 0.5 m in 0.1 s, less some 0.05 m for gravity, so it gets from 0.5
  // to about 0.95, just above the bound.
  world.AddForce(box, {0, 5, 0}, ForceMode::kVelocityChange);
  Steps(5);
  EXPECT_GT(world.GetPosition(box)->y, 0.9f);
  // Sleep can be forced on a body in mid air that has never been stepped, and the description may
  // leave out the shape.
  EXPECT_TRUE(world.Sleep(world.CreateBody({.position = {9, 9, 9}, .motion = Motion::kDynamic})));
}

TEST_F(WorldTest, ForceModes) {
  // Without gravity the speed after a step comes from the applied force alone.
  world.SetGravity({0, 0, 0});
  // Force is divided by mass and scaled by the step (10 / 2 * 0.02 = 0.1 m/s), acceleration skips
  // the mass (0.2), impulse skips the time (5), and velocity change skips both (10).
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one step, for 10 units on a 2 kg body
  } cases[] = {
      {ForceMode::kForce, 10.0f / 2 * kDt},
      {ForceMode::kAcceleration, 10.0f * kDt},
      {ForceMode::kImpulse, 10.0f / 2},
      {ForceMode::kVelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    BodyId b = Ball({0, 0, 0}, Motion::kDynamic, 2);
    world.SetAngularDrag(b, 0);
    ASSERT_TRUE(world.AddForce(b, {10, 0, 0}, c.mode));
    world.Step(kDt);
    EXPECT_NEAR(world.GetVelocity(b)->x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    // The same in the body's own axes: turned a quarter about Y, its +X is world -Z.
    BodyId turned = world.CreateBody({.shape = Shape::Sphere(0.5f),
                                      .position = {0, 10, 0},
                                      .rotation = math::Euler(0, 90, 0),
                                      .motion = Motion::kDynamic,
                                      .mass = 2});
    world.AddRelativeForce(turned, {10, 0, 0}, c.mode);
    world.Step(kDt);
    EXPECT_NEAR(world.GetVelocity(turned)->z, -c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
    // Both bodies go before the next case, which places new ones at the same points; leftovers
    // would overlap them and disturb the measured speed.
    world.DestroyBody(b);
    world.DestroyBody(turned);
  }
  BodyId fixed = Ball({0, 0, 0}, Motion::kKinematic);
  // A kinematic body refuses forces with false, and the step after it must leave the body exactly
  // where it was.
  EXPECT_FALSE(world.AddForce(fixed, {10, 0, 0}, ForceMode::kImpulse));
  world.Step(kDt);
  EXPECT_EQ(*world.GetPosition(fixed), Vec3(0));
}

TEST_F(WorldTest, ForceAtPositionTurnsTheBodyUpToItsAngularLimit) {
  world.SetGravity({0, 0, 0});
  BodyId box =
      world.CreateBody({.shape = Shape::Box({1, 1, 1}), .motion = Motion::kDynamic, .angularDrag = 0});
  // A push along +Z on the +X side turns the box about -Y.
  world.AddForceAtPosition(box, {0, 0, 1}, {1, 0, 0}, ForceMode::kImpulse);
  world.Step(kDt);
  EXPECT_NEAR(world.GetVelocity(box)->z, 1, 1e-4f);
  Vec3 w = *world.GetAngularVelocity(box);
  // The torque is (1, 0, 0) x (0, 0, 1) = (0, -1, 0), so only y may turn. The bound checks the
  // sign and a clear spin without relying on the exact inertia.
  EXPECT_LT(w.y, -0.1f);
  EXPECT_NEAR(w.x, 0, 1e-4f);
  // A thousand times the first impulse would spin the box far past the limit, so the resulting
  // speed is the limit itself.
  world.AddForceAtPosition(box, {0, 0, 1000}, {1, 0, 0}, ForceMode::kImpulse);
  world.Step(kDt);
  EXPECT_NEAR(glm::length(*world.GetAngularVelocity(box)), 7, 1e-3f);  // the default limit
  world.SetMaxAngularVelocity(box, 2);
  // Lowering the limit cuts the current spin at once; no step runs between the call and this
  // check.
  EXPECT_NEAR(glm::length(*world.GetAngularVelocity(box)), 2, 1e-3f);
  // This adds spin about another axis, showing that the limit holds for the length of the whole
  // vector and not for each component.
  world.AddTorque(box, {0, 0, 3}, ForceMode::kVelocityChange);
  world.Step(kDt);
  EXPECT_NEAR(glm::length(*world.GetAngularVelocity(box)), 2, 1e-3f);
}

TEST_F(WorldTest, ExplosionPushesAwayFallsOffAndLifts) {
  world.SetGravity({0, 0, 0});
  const Vec3 blast{0, 0, 0};
  // Distance is measured to the sphere's surface: a centre at x = 3 is 2.5 away, so the factor is
  // 1 - 2.5 / 5 = 0.5 and the speed 5. At x = 6 the surface is 5.5 away, outside the radius.
  // Lifting by 3 acts as if the blast sat 3 lower, giving the direction (3, 3, 0), while the
  // strength still follows the real distance.
  struct Case {
    const char* name;
    Vec3 at;  // sphere of radius 0.5
    float upwards;
    float expectedSpeed;  // impulse 10 on 1 kg, radius 5, falloff over the distance to the surface
    Vec3 direction;
  } cases[] = {
      {"touching", {0.5f, 0, 0}, 0, 10, {1, 0, 0}},
      {"halfway", {3, 0, 0}, 0, 10 * (1 - 2.5f / 5), {1, 0, 0}},
      {"beyond the radius", {6, 0, 0}, 0, 0, {}},
      {"lifted", {3, 0, 0}, 3, 10 * (1 - 2.5f / 5), glm::normalize(Vec3(3, 3, 0))},
  };
  for (const Case& c : cases) {
    BodyId b = Ball(c.at);
    bool pushed = world.AddExplosionForce(b, 10, blast, 5, c.upwards, ForceMode::kImpulse);
    // The return value tells whether the body was pushed, so it is false out of range.
    EXPECT_EQ(pushed, c.expectedSpeed > 0) << c.name;
    // Read without a step, since an impulse changes the velocity immediately.
    Vec3 v = *world.GetVelocity(b);
    EXPECT_NEAR(glm::length(v), c.expectedSpeed, 1e-3f) << c.name;
    // A zero velocity has no direction, and normalizing it would divide by zero.
    if (c.expectedSpeed > 0) {
      EXPECT_GT(glm::dot(glm::normalize(v), c.direction), 0.9999f) << c.name;
    }
    world.DestroyBody(b);
  }
  BodyId far = Ball({100, 0, 0});
  EXPECT_TRUE(world.AddExplosionForce(far, 10, blast, 0, 0, ForceMode::kImpulse));  // radius 0: full force
  EXPECT_NEAR(world.GetVelocity(far)->x, 10, 1e-3f);
}

TEST_F(WorldTest, TriggerEnterOncePerOverlapStart) {
  BodyId trigger = world.CreateBody({.shape = Shape::Sphere(1), .position = {0, 0, 0}, .isTrigger = true});
  BodyId visitor = Ball({5, 0, 0}, Motion::kKinematic);
  // The stages run in order on one visitor, each starting from where the last ended, so they
  // cannot be reordered. The radii add up to 1.5: at 1.2 the spheres overlap, at 3 they are apart.
  struct Stage {
    const char* name;
    Vec3 visitorAt;
    bool enter;
  } stages[] = {
      {"outside", {5, 0, 0}, false},  {"moves in", {1.2f, 0, 0}, true},
      {"stays", {0.5f, 0, 0}, false}, {"still inside", {0, 0, 0}, false},
      {"leaves", {3, 0, 0}, false},   {"comes back", {0, 0.5f, 0}, true},
  };
  for (const Stage& s : stages) {
    world.MoveKinematic(visitor, s.visitorAt, math::Identity());
    world.Step(kDt);
    // Stays empty for stages without an enter, so a repeated event while the visitor stays inside
    // fails the comparison.
    std::vector<std::pair<BodyId, BodyId>> expected;
    if (s.enter) expected.emplace_back(trigger, visitor);
    EXPECT_EQ(Enters(), expected) << s.name;
  }
  // Disabled, the visitor is no longer inside; enabled again, it enters again.
  world.SetEnabled(visitor, false);
  world.Step(kDt);
  EXPECT_TRUE(Enters().empty());
  world.SetEnabled(visitor, true);
  world.Step(kDt);
  EXPECT_EQ(Enters().size(), 1u);
}

TEST_F(WorldTest, WhichPairsRaiseTriggerEnters) {
  // Neither this nor the descriptions below give a position, so both bodies sit at the origin and
  // overlap from the first step.
  const BodyDesc staticTrigger{.shape = Shape::Box({1, 1, 1}), .isTrigger = true};
  // An enter needs a trigger and an enabled partner, with at least one of the two not static.
  // Static pairs stay silent, so level geometry standing in a trigger volume raises nothing.
  struct Case {
    const char* name;
    BodyDesc other;  // placed overlapping the static trigger volume
    bool enter;
  } cases[] = {
      {"kinematic solid", {.shape = Shape::Sphere(0.5f), .motion = Motion::kKinematic}, true},
      {"dynamic solid", {.shape = Shape::Sphere(0.5f), .motion = Motion::kDynamic}, true},
      {"moving trigger",
       {.shape = Shape::Sphere(0.5f), .isTrigger = true, .motion = Motion::kKinematic},
       true},
      {"static solid (level geometry)", {.shape = Shape::Box({3, 0.2f, 3})}, false},
      {"static trigger", {.shape = Shape::Sphere(0.5f), .isTrigger = true}, false},
      {"disabled", {.shape = Shape::Sphere(0.5f), .enabled = false, .motion = Motion::kKinematic}, false},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps bodies of earlier cases from adding enters of their own.
    World w;
    BodyId trigger = w.CreateBody(staticTrigger);
    BodyId other = w.CreateBody(c.other);
    w.Step(kDt);
    ASSERT_EQ(w.TriggerEnters().size(), c.enter ? 1u : 0u) << c.name;
    if (c.enter) {
      // When both bodies are triggers there is still a single event, and here it names the static
      // one, created first, as the trigger.
      EXPECT_EQ(w.TriggerEnters()[0].trigger, trigger) << c.name;
      EXPECT_EQ(w.TriggerEnters()[0].other, other) << c.name;
    }
  }
  // Two solids never raise enters, however they touch.
  World w;
  w.CreateBody({.shape = Shape::Box({5, 0.5f, 5})});
  // The sphere's lowest point is at 0.3 and the box's top at 0.5, so the two are in contact from
  // the start.
  w.CreateBody({.shape = Shape::Sphere(0.5f), .position = {0, 0.8f, 0}, .motion = Motion::kDynamic});
  for (int i = 0; i < 20; ++i) {
    w.Step(kDt);
    EXPECT_TRUE(w.TriggerEnters().empty());
  }
}

TEST_F(WorldTest, IgnoredPairsNeitherCollideNorRaiseEnters) {
  BodyId ground = Ground();
  BodyId ball = Ball({0, 2, 0});
  BodyId trigger =
      world.CreateBody({.shape = Shape::Box({1, 1, 1}), .position = {0, 0.5f, 0}, .isTrigger = true});
  ASSERT_TRUE(world.IgnoreCollision(ball, ground));
  ASSERT_TRUE(world.IgnoreCollision(ball, trigger));
  // Asked in the opposite order to the call that set it: the pair has no direction.
  EXPECT_TRUE(world.IsIgnoringCollision(ground, ball));
  // In one second the ball falls about 4.9 m from y = 2, through the trigger volume and the slab,
  // so both ignored pairs are put to the test.
  for (int i = 0; i < 50; ++i) {
    world.Step(kDt);
    EXPECT_TRUE(world.TriggerEnters().empty());
  }
  EXPECT_LT(world.GetPosition(ball)->y, -1);  // fell through the ground
  // Restored, the same pair collides again.
  world.IgnoreCollision(ball, ground, false);
  // The first ball is already below the slab and cannot land on it, so a second one, ignored and
  // restored before any step, shows that contact is back.
  BodyId second = Ball({3, 2, 0});
  world.IgnoreCollision(second, ground);
  world.IgnoreCollision(second, ground, false);
  Steps(100);
  EXPECT_NEAR(world.GetPosition(second)->y, 0.5f, 0.05f);
}

TEST_F(WorldTest, FallingBodyEntersStaticTriggerAndDestroyedBodiesLeaveNoTrace) {
  Ground();
  BodyId zone =
      world.CreateBody({.shape = Shape::Box({2, 0.5f, 2}), .position = {0, 1, 0}, .isTrigger = true});
  BodyId ball = Ball({0, 4, 0});
  // The zone spans y = 0.5 to 1.5 and the resting ball 0 to 1, so the ball never leaves the zone
  // again and the total over two seconds must be one.
  int enters = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(kDt);
    for (const TriggerEvent& e : world.TriggerEnters()) {
      EXPECT_EQ(e.trigger, zone);
      EXPECT_EQ(e.other, ball);
      ++enters;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_NEAR(world.GetPosition(ball)->y, 0.5f, 0.05f);  // a trigger holds nothing up
  // A new body in the destroyed ball's slot, inside the zone: a new overlap, so a new enter.
  world.DestroyBody(ball);
  BodyId next = Ball({0, 1, 0}, Motion::kKinematic);
  // The check below means something only if the slot is reused: an overlap remembered by slot
  // alone would take the new body for the old one and raise no enter.
  ASSERT_EQ(next.slot, ball.slot);
  world.Step(kDt);
  ASSERT_EQ(world.TriggerEnters().size(), 1u);
  EXPECT_EQ(world.TriggerEnters()[0].other, next);
}

TEST_F(WorldTest, MovedStaticFloorWakesWhatSleptOnIt) {
  BodyId floor = world.CreateBody({.shape = Shape::Box({5, 0.5f, 5}), .position = {0, -0.5f, 0}});
  BodyId box = world.CreateBody(
      {.shape = Shape::Box({0.5f, 0.5f, 0.5f}), .position = {0, 0.5f, 0}, .motion = Motion::kDynamic});
  Steps(200);
  ASSERT_TRUE(world.IsSleeping(box));
  // A sleeping body is not moved by gravity, so the box would hang in the air unless losing its
  // floor wakes it. Half a second of falling is about 1.2 m, well below y = 0 from its start at
  // 0.5.
  world.SetEnabled(floor, false);
  Steps(25);
  EXPECT_LT(world.GetPosition(box)->y, 0);
}

// A step refreshes the broadphase bounds only of what it moves itself; a body moved any other way, after
// it has stood still long enough to settle in the broadphase, must be found at its new place by casts
// and by what falls on it, and no longer at the old one.
TEST_F(WorldTest, ABodyMovedByCodeIsFoundWhereItWentByCastsAndContacts) {
  struct Case {
    const char* name;
    Motion motion;
    bool sleeping;  // a dynamic body put to sleep before it is moved
    bool moveKinematic;
  } cases[] = {
      {"static, by pose", Motion::kStatic, false, false},
      {"kinematic, by pose", Motion::kKinematic, false, false},
      {"kinematic, as motion", Motion::kKinematic, false, true},
      {"sleeping dynamic, by pose", Motion::kDynamic, true, false},
  };
  // The places are 10 m apart and the slab reaches 1 m from its centre, so a ray at one cannot hit
  // it at the other.
  const Vec3 from(0, 0, 0), to(10, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Keeps the dynamic slab in place while it settles; gravity returns only for the ball.
    w.SetGravity({0, 0, 0});
    const BodyId slab =
        w.CreateBody({.shape = Shape::Box({1, 0.25f, 1}), .position = from, .motion = c.motion});
    for (int i = 0; i < 5; ++i)
      w.Step(kDt);
    if (c.sleeping) {
      ASSERT_TRUE(w.Sleep(slab));
    }
    if (c.moveKinematic) {
      w.MoveKinematic(slab, to, math::Identity());
    } else {
      w.SetPose(slab, to, math::Identity());
    }
    for (int i = 0; i < 3; ++i)
      w.Step(kDt);
    // Casts from 2 m above the point straight down, clear of the slab's top at 0.25. A miss gives
    // an empty optional.
    auto down = [&](const Vec3& at) {
      return w.Raycast({.origin = at + Vec3(0, 2, 0), .direction = {0, -1, 0}});
    };
    const std::optional<RaycastHit> there = down(to);
    ASSERT_TRUE(there);
    EXPECT_EQ(there->body, slab);
    EXPECT_FALSE(down(from));
    // A dynamic slab would itself fall once gravity is on, so nothing could come to rest on it.
    if (c.motion == Motion::kDynamic) continue;
    // A ball dropped on it comes to rest on its top.
    w.SetGravity({0, -9.81f, 0});
    const BodyId ball = w.CreateBody(
        {.shape = Shape::Sphere(0.2f), .position = to + Vec3(0, 1, 0), .motion = Motion::kDynamic});
    for (int i = 0; i < 100; ++i)
      w.Step(kDt);
    // Half the slab's height plus the ball's radius: 0.25 + 0.2 = 0.45.
    EXPECT_NEAR(w.GetPosition(ball)->y, 0.45f, 0.05f);
  }
}

TEST_F(WorldTest, KinematicBodyPushesByMotionButNotByTeleport) {
  world.SetGravity({0, 0, 0});
  BodyId pusher = world.CreateBody({.shape = Shape::Box({0.5f, 0.5f, 0.5f}), .motion = Motion::kKinematic});
  BodyId ball = Ball({1.6f, 0, 0});
  // The pusher's face is 0.5 ahead of its centre and the ball's near side at 1.1, so they meet
  // when the centre reaches 0.6, in the sixth step, and the remaining steps push.
  for (int i = 1; i <= 10; ++i) {
    world.MoveKinematic(pusher, {0.1f * i, 0, 0}, math::Identity());
    world.Step(kDt);
  }
  EXPECT_NEAR(world.GetVelocity(pusher)->x, 5, 1e-3f);  // 0.1 m per 1/50 s
  EXPECT_GT(world.GetVelocity(ball)->x, 1);
  world.SetPose(pusher, {20, 0, 0}, math::Identity());
  world.Step(kDt);
  // Taken as motion, the jump from 1 to 20 would be 19 / 0.02 = 950 m/s; a teleport must leave no
  // such speed behind.
  EXPECT_EQ(*world.GetVelocity(pusher), Vec3(0));
}

}  // namespace
}  // namespace physics
