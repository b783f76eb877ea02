/*
 * Places bodies at known coordinates in a World and checks what raycasts, line casts, sphere casts
 * and overlaps report about them. The fixture builds a fresh row of bodies for each of its tests,
 * so a test may move, rescale or enable them freely; no steps are run there, and changes must show
 * in the very next query. The last two tests build their own worlds: one compares a remembered
 * line with a fresh cast after each kind of change, the other casts across a wide area with many
 * bodies.
 */
#include "platform/physics/World.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace physics {
namespace {

using math::Vec3;

// A row of bodies along +X, each 1 m thick, their near faces at x = 5, 10, 15, 20, 25:
// a wall (layer 0), a breakable (layer 1), a trigger (layer 0), a disabled wall, an enemy capsule (13).
class WorldQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wall = world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {5.5f, 0, 0}, .userData = 100});
    breakable = world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {10.5f, 0, 0}, .layer = 1});
    trigger =
        world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {15.5f, 0, 0}, .isTrigger = true});
    disabled =
        world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {20.5f, 0, 0}, .enabled = false});
    // The centre offset of +1 cancels the position's y of -1, so the capsule's middle lies on the
    // line y = 0 that the rays follow, and its radius of 0.5 puts the near side at x = 25.
    enemy = world.CreateBody({.shape = Shape::Capsule(0.5f, 2),
                              .center = {0, 1, 0},
                              .position = {25.5f, -1, 0},
                              .layer = 13,
                              .motion = Motion::kKinematic});
  }

  World world;
  BodyId wall, breakable, trigger, disabled, enemy;
};

TEST_F(WorldQueriesTest, ClosestHitHonoursMasksTriggersDisabledAndIgnore) {
  // With the two nearest bodies ignored, a ray can go on to the trigger at 15 and the disabled
  // wall at 20, which would otherwise be hidden behind them.
  const std::array<BodyId, 2> ignoreWallAndBreakable{wall, breakable};
  struct Case {
    const char* name;
    RayQuery query;
    BodyId expected;  // null: no hit
    // Also the expected x of the hit point, because the rays that hit start at x = 0 and run along
    // +X.
    float distance;
  } cases[] = {
      {"everything", {.direction = {1, 0, 0}}, wall, 5},
      {"layer 1 only", {.direction = {1, 0, 0}, .layerMask = LayerBit(1)}, breakable, 10},
      {"triggers on request",
       {.direction = {1, 0, 0},
        .layerMask = LayerBit(0),
        .triggers = QueryTriggerInteraction::kCollide,
        .ignore = ignoreWallAndBreakable},
       trigger,
       15},
      {"disabled bodies never",
       {.direction = {1, 0, 0}, .layerMask = LayerBit(0), .ignore = ignoreWallAndBreakable},
       {},
       0},
      {"enemies only", {.direction = {1, 0, 0}, .layerMask = LayerBit(13)}, enemy, 25},
      {"all but the enemy layer",
       {.direction = {1, 0, 0}, .layerMask = kAllLayers & ~LayerBit(13), .ignore = ignoreWallAndBreakable},
       {},
       0},
      {"short of the wall", {.direction = {1, 0, 0}, .maxDistance = 4.9f}, {}, 0},
      {"wrong way", {.direction = {-1, 0, 0}}, {}, 0},
      {"zero direction", {.direction = {0, 0, 0}}, {}, 0},
  };
  for (const Case& c : cases) {
    std::optional<RaycastHit> hit = world.Raycast(c.query);
    // Fatal on a mismatch, since the checks below read the hit.
    ASSERT_EQ(hit.has_value(), !c.expected.IsNull()) << c.name;
    if (!hit) continue;
    EXPECT_EQ(hit->body, c.expected) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(hit->point.x, c.distance, 1e-4f) << c.name;
    // The normal points back toward the ray's origin, against its direction.
    EXPECT_NEAR(hit->normal.x, -1, 1e-4f) << c.name;
  }
  EXPECT_EQ(world.Raycast({.direction = {1, 0, 0}})->userData, 100u);
  // Enabled again, the disabled wall is hit again.
  world.SetEnabled(disabled, true);
  // The trigger at x = 15 is in layer 0 too and lies in front, but triggers are skipped unless the
  // query asks for them.
  EXPECT_EQ(
      world.Raycast({.direction = {1, 0, 0}, .layerMask = LayerBit(0), .ignore = ignoreWallAndBreakable})
          ->body,
      disabled);
}

TEST_F(WorldQueriesTest, RaycastAllIsSortedAndCastsFromInsideLeaveTheShape) {
  std::vector<RaycastHit> hits;
  // Seen from x = 30 the faces are at 26, 16, 11 and 6, giving distances 4, 14, 19 and 24. The
  // disabled wall at 21 must be absent even though triggers are included.
  world.RaycastAll(
      {.origin = {30, 0, 0}, .direction = {-1, 0, 0}, .triggers = QueryTriggerInteraction::kCollide}, hits);
  std::vector<BodyId> order;
  for (const RaycastHit& h : hits)
    order.push_back(h.body);
  EXPECT_EQ(order, (std::vector<BodyId>{enemy, trigger, breakable, wall}));
  for (std::size_t i = 1; i < hits.size(); ++i)
    EXPECT_LT(hits[i - 1].distance, hits[i].distance);

  // A line of sight from inside the enemy's capsule to a point beyond the wall stops at the wall's far
  // face, not inside the capsule.
  std::optional<RaycastHit> sight = world.Linecast({25.5f, 0, 0}, {0, 0, 0}, LayerBit(0) | LayerBit(13));
  ASSERT_TRUE(sight);
  // The mask leaves out layer 1; otherwise the breakable, whose far face is at x = 11, would be
  // met before the wall.
  EXPECT_EQ(sight->body, wall);
  EXPECT_NEAR(sight->point.x, 6, 1e-4f);
  EXPECT_NEAR(sight->normal.x, 1, 1e-4f);
  EXPECT_FALSE(world.Linecast({0, 0, 0}, {4.9f, 0, 0}));  // the segment ends before the wall
  EXPECT_FALSE(world.Linecast({0, 3, 0}, {30, 3, 0}));    // passes over everything
}

TEST_F(WorldQueriesTest, PoseScaleAndShapeChangesReachTheQueries) {
  const RayQuery down{.origin = {5.5f, 10, 0}, .direction = {0, -1, 0}};
  // The wall reaches up to y = 2, so the ray from y = 10 travels 8. The changes below build on one
  // another: a scale or pose stays in force until it is set again.
  EXPECT_NEAR(world.Raycast(down)->distance, 8, 1e-4f);
  world.SetScale(wall, {1, 2, 1});  // 4 m tall from its centre
  EXPECT_NEAR(world.Raycast(down)->distance, 6, 1e-4f);
  // The doubled half height of 4 on a centre at -3 puts the top at y = 1.
  world.SetPose(wall, {5.5f, -3, 0}, math::Identity());
  EXPECT_NEAR(world.Raycast(down)->distance, 9, 1e-4f);
  // The scale set earlier also applies to the new shape and to its offset: the top is at -3 + 4 +
  // 2 = 3, a distance of 7.
  world.SetShape(wall, Shape::Sphere(1), {0, 2, 0});  // scaled: radius 2, centre 4 above the origin
  EXPECT_NEAR(world.Raycast(down)->distance, 10 - (-3 + 4 + 2), 1e-4f);
  // The offset turns with the body, from +4 to -4, so the sphere's top is at -2 and the distance
  // is 12.
  world.SetPose(wall, {5.5f, 0, 0}, math::Euler(0, 0, 180));  // upside down: the centre is now below
  EXPECT_NEAR(world.Raycast(down)->distance, 10 - (-4 + 2), 1e-4f);
}

TEST_F(WorldQueriesTest, SphereCastAndOverlap) {
  // A 0.5 m sphere meets the wall's face half a metre early and skips what it starts touching.
  std::optional<RaycastHit> hit = world.SphereCast({.radius = 0.5f, .direction = {1, 0, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, wall);
  // The distance is how far the sphere's centre travels, 5 - 0.5, while the point is the contact
  // on the wall itself.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 5, 1e-4f);
  // From x = 4.7 the sphere already reaches 5.2, inside the wall, so the wall is passed over and
  // the breakable is the answer.
  hit = world.SphereCast({.origin = {4.7f, 0, 0},
                          .radius = 0.5f,
                          .direction = {1, 0, 0},
                          .layerMask = LayerBit(0) | LayerBit(1)});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, breakable);
  // Passing 2.3 m beside the wall's centre, a 0.5 m sphere clips the wall's edge but not a 0.2 m one.
  EXPECT_TRUE(
      world.SphereCast({.origin = {0, 0, 2.3f}, .radius = 0.5f, .direction = {1, 0, 0}, .maxDistance = 8}));
  // The wall's edge is at z = 2, which leaves a gap of 0.3 to the sphere's path. A maxDistance of
  // 8 ends the sweep before the breakable at x = 10, whose edge is at the same z.
  EXPECT_FALSE(
      world.SphereCast({.origin = {0, 0, 2.3f}, .radius = 0.2f, .direction = {1, 0, 0}, .maxDistance = 8}));

  // A sphere of radius 2 at x = 8 just reaches the faces at 6 and 10, so touching counts as
  // overlap. For the capsule cap, the sphere reaches down to 1.4 - 0.45 = 0.95, just below the
  // capsule's top at y = 1.
  struct Case {
    const char* name;
    OverlapQuery query;
    // Compared as a whole vector, so order counts: the wall, created first, is expected before the
    // breakable.
    std::vector<BodyId> expected;
  } cases[] = {
      {"between wall and breakable", {.center = {8, 0, 0}, .radius = 2}, {wall, breakable}},
      {"just short of both", {.center = {8, 0, 0}, .radius = 1.9f}, {}},
      {"masked", {.center = {8, 0, 0}, .radius = 2, .layerMask = LayerBit(1)}, {breakable}},
      {"ignored", {.center = {8, 0, 0}, .radius = 2, .ignore = std::span(&wall, 1)}, {breakable}},
      {"trigger skipped", {.center = {15.5f, 0, 0}, .radius = 1}, {}},
      {"trigger on request",
       {.center = {15.5f, 0, 0}, .radius = 1, .triggers = QueryTriggerInteraction::kCollide},
       {trigger}},
      {"disabled skipped", {.center = {20.5f, 0, 0}, .radius = 1}, {}},
      {"capsule cap", {.center = {25.5f, 1.4f, 0}, .radius = 0.45f}, {enemy}},
  };
  // Shared by the cases on purpose: a query must replace the old contents, as the second case
  // expects an empty result right after one with two bodies.
  std::vector<BodyId> found;
  for (const Case& c : cases) {
    world.OverlapSphere(c.query, found);
    EXPECT_EQ(found, c.expected) << c.name;
  }
}

// A remembered line answers as a fresh cast would after every kind of change to a body it may meet.
TEST(WorldQueries, RememberedLinesSeeEveryChangeOfTheirLayers) {
  struct Bodies {
    BodyId wall, breakable, disabled, enemy, faller;
  };
  // Each case gets a world of its own, because the changes are not undone. The line first meets
  // the wall at distance 5; the enemy at x = 3 is nearer, but its layer 13 is outside the line's
  // mask.
  auto build = [](World& world) {
    Bodies b;
    b.wall = world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {5.5f, 0, 0}, .userData = 100});
    b.breakable =
        world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {10.5f, 0, 0}, .layer = 1});
    b.disabled =
        world.CreateBody({.shape = Shape::Box({0.5f, 2, 2}), .position = {20.5f, 0, 0}, .enabled = false});
    b.enemy = world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {3, 0, 0}, .layer = 13});
    // Above the line until steps let it fall.
    b.faller =
        world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {2, 3, 0}, .motion = Motion::kDynamic});
    return b;
  };
  const LineQuery sight{.from = {0, 0, 0}, .to = {30, 0, 0}, .layerMask = LayerBit(0) | LayerBit(1)};
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so a change works solely on
    // the world and bodies passed to it.
    void (*change)(World&, const Bodies&);
  } cases[] = {
      {"moved away",
       [](World& w, const Bodies& b) {
         // Lifted by 10, the wall spans y = 8 to 12 and the line goes on to the breakable at 10.
         w.SetPose(b.wall, {5.5f, 10, 0}, math::Identity());
       }},
      {"moved kinematically",
       [](World& w, const Bodies& b) {
         w.SetMotion(b.wall, Motion::kKinematic);
         // The near face moves from 5 to 7. No step follows, so the move has to reach the queries
         // by itself.
         w.MoveKinematic(b.wall, {7.5f, 0, 0}, math::Identity());
       }},
      {"disabled", [](World& w, const Bodies& b) { w.SetEnabled(b.wall, false); }},
      {"enabled",
       [](World& w, const Bodies& b) {
         // Enabling this wall alone would not change the answer, since two bodies stand in front
         // of it. With both out of the way it is hit at 20.
         w.SetEnabled(b.disabled, true);
         w.DestroyBody(b.breakable);
         w.SetEnabled(b.wall, false);
       }},
      {"destroyed", [](World& w, const Bodies& b) { w.DestroyBody(b.wall); }},
      {"relayered out", [](World& w, const Bodies& b) { w.SetLayer(b.wall, 13); }},
      {"relayered in", [](World& w, const Bodies& b) { w.SetLayer(b.enemy, 1); }},
      {"reshaped",
       [](World& w, const Bodies& b) {
         // The sphere spans y = 0.5 to 1.5, so the line now passes beneath it.
         w.SetShape(b.wall, Shape::Sphere(0.5f), {0, 1, 0});
       }},
      {"rescaled",
       [](World& w, const Bodies& b) {
         // Twice as thick, the wall has its near face at 4.5: the same body at another distance.
         w.SetScale(b.wall, {2, 2, 2});
       }},
      {"made a trigger", [](World& w, const Bodies& b) { w.SetTrigger(b.wall, true); }},
      {"relabelled", [](World& w, const Bodies& b) { w.SetUserData(b.wall, 7); }},
      {"a body made",
       [](World& w, const Bodies&) {
         // A body the memo has never met must also count; its near side is at x = 1.
         w.CreateBody({.shape = Shape::Sphere(1), .position = {2, 0, 0}});
       }},
      {"a falling body crosses it",
       [](World& w, const Bodies&) {
         // In 0.8 s the ball falls about 3.1 m from y = 3, so its radius of 0.5 then covers the
         // line at y = 0.
         for (int i = 0; i < 40; ++i)
           w.Step(1.0f / 50);
       }},
  };
  for (const Case& c : cases) {
    World world;
    const Bodies b = build(world);
    LineMemo memo;
    // This first cast fills the memo, and it has to come before the change so that there is an old
    // answer to outdate.
    const std::optional<RaycastHit> before = world.Linecast(sight, memo);
    ASSERT_TRUE(before) << c.name;
    EXPECT_EQ(before->body, b.wall) << c.name;
    c.change(world, b);
    // The cast without a memo is the reference, taken in the same state of the world as the
    // remembered one.
    const std::optional<RaycastHit> fresh = world.Linecast(sight);
    const std::optional<RaycastHit> remembered = world.Linecast(sight, memo);
    ASSERT_EQ(fresh.has_value(), remembered.has_value()) << c.name;
    if (!fresh) continue;
    EXPECT_EQ(remembered->body, fresh->body) << c.name;
    EXPECT_EQ(remembered->distance, fresh->distance) << c.name;
    EXPECT_EQ(remembered->userData, fresh->userData) << c.name;
    // If a change left the answer as it was, a stale memo would pass the comparisons above. The
    // user data is included because relabelling alters nothing else.
    EXPECT_FALSE(remembered->body == before->body && remembered->distance == before->distance &&
                 remembered->userData == before->userData)
        << c.name << ": the change was meant to change the answer";
  }

  // What the line cannot meet leaves it remembered: another layer's body moving, a step with nothing
  // awake.
  World world;
  const Bodies b = build(world);
  LineMemo memo;
  world.Linecast(sight, memo);
  // The stamp is compared rather than the answer, because a line that was cast again would return
  // the same hit and hide the difference.
  const std::uint64_t stamp = world.LayerStamp(sight.layerMask);
  world.SetPose(b.enemy, {4, 0, 0}, math::Identity());
  // The faller is in layer 0, which the mask covers, so it must be asleep before the step or its
  // fall would count as a change.
  world.Sleep(b.faller);
  world.Step(1.0f / 50);
  EXPECT_EQ(world.LayerStamp(sight.layerMask), stamp);
}

TEST(WorldQueries, FarBodiesInALargeWorldAreFound) {
  World world;
  // Bodies spread over 200 m; a ray across the whole area must still find the far one.
  for (int i = 0; i < 100; ++i)
    world.CreateBody({.shape = Shape::Sphere(0.5f), .position = {-100.0f + 2 * i, 5, -100.0f + 2 * i}});
  BodyId far = world.CreateBody({.shape = Shape::Box({1, 1, 1}), .position = {99, 0, 99}, .layer = 4});
  // The spheres are in layer 0 at y = 5, so neither the mask nor the ray at y = 0 meets them.
  std::optional<RaycastHit> hit =
      world.Raycast({.origin = {-100, 0, -100}, .direction = {1, 0, 1}, .layerMask = LayerBit(4)});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, far);
  // The direction (1, 0, 1) is not of unit length, yet the distance is in metres: 198 along each
  // axis to the box's edge at 98 makes about 280.
  EXPECT_NEAR(hit->distance, std::sqrt(2.0f) * 198, 1e-2f);
  // Slot 1 is the second sphere made, at (-98, 5, -98).
  std::optional<RaycastHit> first = world.Raycast({.origin = {-100, 5, -100}, .direction = {1, 0, 1}});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->body.slot, 1u);  // the sphere at the origin is skipped: the ray starts inside it
}

}  // namespace
}  // namespace physics
