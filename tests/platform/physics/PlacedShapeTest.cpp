#include "platform/physics/PlacedShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace physics {
namespace {

using math::Vec3;

PlacedShape Box(Vec3 he, Vec3 center = Vec3(0), math::Quat rotation = math::Identity()) {
  return {.kind = ShapeKind::kBox, .center = center, .axes = glm::mat3_cast(rotation), .halfExtents = he};
}
PlacedShape Sphere(float r, Vec3 center = Vec3(0)) {
  return {.kind = ShapeKind::kSphere, .center = center, .radius = r};
}
// Capsule of radius r whose cap centres are `halfSegment` above and below the centre (local Y).
PlacedShape Capsule(float r, float halfSegment, Vec3 center = Vec3(0),
                    math::Quat rotation = math::Identity()) {
  return {.kind = ShapeKind::kCapsule,
          .center = center,
          .axes = glm::mat3_cast(rotation),
          .radius = r,
          .halfSegment = halfSegment};
}

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

struct RayCase {
  const char* name;
  PlacedShape shape;
  Vec3 origin;
  Vec3 direction;
  std::optional<float> distance;  // nullopt: no hit
  Vec3 normal;
};

TEST(PlacedShape, RaycastTable) {
  const math::Quat yaw45 = math::Euler(0, 45, 0);
  const float s = std::sqrt(0.5f);
  const RayCase cases[] = {
      {"box face", Box({1, 2, 3}), {-5, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
      {"box from above", Box({1, 2, 3}), {0.5f, 10, -2}, {0, -1, 0}, 8, {0, 1, 0}},
      {"box missed beside", Box({1, 2, 3}), {-5, 2.01f, 0}, {1, 0, 0}, std::nullopt, {}},
      {"box behind the origin", Box({1, 1, 1}), {5, 0, 0}, {1, 0, 0}, std::nullopt, {}},
      {"box out of reach", Box({1, 1, 1}, {10, 0, 0}), {-5, 0, 0}, {1, 0, 0}, std::nullopt, {}},
      {"box from inside", Box({1, 1, 1}), {0.5f, 0, 0}, {1, 0, 0}, std::nullopt, {}},
      // The box's vertical edge faces the ray; 0.2 to the side of it the ray meets the face turned to -X+Z.
      {"rotated box",
       Box({1, 1, 1}, {0, 0, 0}, yaw45),
       {-5, 0, 0.2f},
       {1, 0, 0},
       5 - (std::sqrt(2.0f) - 0.2f),
       {-s, 0, s}},
      {"sphere", Sphere(2, {0, 0, 10}), {0, 0, 0}, {0, 0, 1}, 8, {0, 0, -1}},
      {"sphere grazed", Sphere(2, {0, 2.001f, 10}), {0, 0, 0}, {0, 0, 1}, std::nullopt, {}},
      {"sphere from inside", Sphere(2), {0, 1, 0}, {0, 0, 1}, std::nullopt, {}},
      {"capsule side", Capsule(0.5f, 0.5f), {-3, 0.4f, 0}, {1, 0, 0}, 2.5f, {-1, 0, 0}},
      {"capsule top cap", Capsule(0.5f, 0.5f), {0, 5, 0}, {0, -1, 0}, 4, {0, 1, 0}},
      {"capsule lying on its side",
       Capsule(0.5f, 1, {0, 0, 0}, math::Euler(0, 0, 90)),
       {-5, 0, 0},
       {1, 0, 0},
       3.5f,
       {-1, 0, 0}},
      {"capsule from inside", Capsule(0.5f, 1), {0, 1.2f, 0}, {1, 0, 0}, std::nullopt, {}},
  };
  for (const RayCase& c : cases) {
    auto hit = c.shape.Raycast(c.origin, glm::normalize(c.direction), 9);
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4f) << c.name;
    ExpectNear(hit->normal, c.normal, c.name);
    ExpectNear(hit->point, c.origin + glm::normalize(c.direction) * *c.distance, c.name);
  }
}

TEST(PlacedShape, SphereCastMeetsBoxFacesEdgesAndCorners) {
  const PlacedShape box = Box({1, 1, 1});
  const float r = 0.5f;
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    std::optional<float> distance;
    Vec3 point;  // contact on the box
  } cases[] = {
      {"face", {-5, 0.3f, 0}, {1, 0, 0}, 3.5f, {-1, 0.3f, 0}},
      // Passing 0.3 above the top edge: the sphere touches the edge where its centre is r from it.
      {"edge", {-5, 1.3f, 0}, {1, 0, 0}, 4 - std::sqrt(r * r - 0.09f), {-1, 1, 0}},
      {"corner", {-5, 1.2f, 1.2f}, {1, 0, 0}, 4 - std::sqrt(r * r - 0.08f), {-1, 1, 1}},
      {"passes over", {-5, 1.51f, 0}, {1, 0, 0}, std::nullopt, {}},
      {"touching at the start", {-1.4f, 0, 0}, {1, 0, 0}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    auto hit = box.SphereCast(c.origin, r, c.direction, 10);
    ASSERT_EQ(hit.has_value(), c.distance.has_value()) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4f) << c.name;
    ExpectNear(hit->point, c.point, c.name);
  }
  auto sphere = Sphere(1, {0, 0, 10}).SphereCast({0, 0, 0}, r, {0, 0, 1}, 20);
  ASSERT_TRUE(sphere);
  EXPECT_NEAR(sphere->distance, 8.5f, 1e-4f);
  ExpectNear(sphere->point, {0, 0, 9}, "sphere contact");
  auto capsule = Capsule(0.5f, 1).SphereCast({0, 10, 0}, r, {0, -1, 0}, 20);
  ASSERT_TRUE(capsule);
  EXPECT_NEAR(capsule->distance, 8, 1e-4f);
}

TEST(PlacedShape, ClosestPointAndOverlap) {
  const PlacedShape box = Box({1, 1, 1}, {0, 0, 0}, math::Euler(0, 90, 0));
  ExpectNear(box.ClosestPoint({3, 3, 0}), {1, 1, 0}, "box corner region");
  ExpectNear(box.ClosestPoint({0.5f, 0, 0}), {0.5f, 0, 0}, "inside the box");
  ExpectNear(Capsule(0.5f, 1).ClosestPoint({0, 5, 0}), {0, 1.5f, 0}, "capsule cap");
  ExpectNear(Capsule(0.5f, 1).ClosestPoint({2, 0.5f, 0}), {0.5f, 0.5f, 0}, "capsule side");
  ExpectNear(Sphere(1, {0, 0, 0}).ClosestPoint({0, 3, 0}), {0, 1, 0}, "sphere");
  EXPECT_TRUE(box.OverlapsSphere({1.49f, 0, 0}, 0.5f));
  EXPECT_FALSE(box.OverlapsSphere({1.51f, 0, 0}, 0.5f));
  EXPECT_FALSE(box.OverlapsSphere({1.4f, 1.4f, 0}, 0.5f));  // near the edge but not touching it
  EXPECT_TRUE(Capsule(0.5f, 1).OverlapsSphere({0, 2.2f, 0}, 0.75f));
}

// An upright capsule swept past leaning ones: the contact distance agrees with a brute-force search
// (the gap between the two capsules sampled along the sweep), through the parallelogram's faces, its
// edges and its corners; the overlap at the contact is nil and the push points apart.
TEST(PlacedShape, UprightCapsuleMeetsLeaningCapsulesExactly) {
  constexpr float kHalf = 0.45f;  // the upright capsule's half segment
  constexpr float kRadius = 0.3f;
  // The gap between the upright capsule at `at` and `leaning`, by sampling the upright segment.
  auto gap = [&](const PlacedShape& leaning, const Vec3& at) {
    float best = 1e9f;
    const Vec3 a = leaning.center - leaning.axes[1] * leaning.halfSegment;
    const Vec3 ab = leaning.axes[1] * (2 * leaning.halfSegment);
    for (int i = 0; i <= 2000; ++i) {
      const Vec3 p = at + Vec3(0, kHalf * (2.0f * static_cast<float>(i) / 2000 - 1), 0);
      const float s = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      best = std::min(best, glm::length(p - (a + ab * s)));
    }
    return best - leaning.radius - kRadius;
  };
  struct Case {
    const char* name;
    PlacedShape leaning;
    Vec3 origin;
    Vec3 direction;
    bool hits;
  } cases[] = {
      {"slight lean, side on",
       Capsule(0.26f, 0.11f, {0, 1, 0}, math::Euler(6, 0, 0)),
       {-3, 1, 0},
       {1, 0, 0},
       true},
      {"slight lean, head on",
       Capsule(0.26f, 0.11f, {0, 1, 0}, math::Euler(6, 0, 0)),
       {0, 1.1f, -3},
       {0, 0, 1},
       true},
      {"lying, from above",
       Capsule(0.2f, 0.8f, {0, 0, 0}, math::Euler(90, 30, 0)),
       {0.3f, 3, 0.2f},
       {0, -1, 0},
       true},
      {"lying, past its end",
       Capsule(0.2f, 0.8f, {0, 0, 0}, math::Euler(0, 0, 90)),
       {-3, 0.5f, 0.4f},
       {1, 0, 0},
       true},
      {"diagonal, slanted path",
       Capsule(0.25f, 0.6f, {1, 0.5f, 1}, math::Euler(40, 20, 25)),
       {-2, 0.2f, -1.5f},
       glm::normalize(Vec3(1, 0.1f, 0.8f)),
       true},
      {"passes above",
       Capsule(0.2f, 0.5f, {0, 0, 0}, math::Euler(0, 0, 90)),
       {-3, 1.3f, 0},
       {1, 0, 0},
       false},
  };
  for (const Case& c : cases) {
    auto hit = c.leaning.UprightCapsuleCast(c.origin, kHalf, kRadius, c.direction, 10);
    ASSERT_EQ(hit.has_value(), c.hits) << c.name;
    // Brute force: the first sampled place along the sweep where the capsules meet, to a millimetre.
    float expected = -1;
    for (float t = 0; t <= 10; t += 0.001f)
      if (gap(c.leaning, c.origin + c.direction * t) <= 0) {
        expected = t;
        break;
      }
    if (!hit) {
      EXPECT_LT(expected, 0) << c.name;
      continue;
    }
    EXPECT_NEAR(hit->distance, expected, 2e-3f) << c.name;
    const Vec3 at = c.origin + c.direction * hit->distance;
    EXPECT_NEAR(gap(c.leaning, at), 0, 1e-3f) << c.name;
    EXPECT_LT(glm::dot(hit->normal, c.direction), 0) << c.name;
    EXPECT_NEAR(glm::length(c.leaning.ClosestPoint(hit->point) - hit->point), 0, 1e-3f) << c.name;
    EXPECT_FALSE(c.leaning.UprightCapsulePenetration(at - c.direction * 0.01f, kHalf, kRadius)) << c.name;
    auto push = c.leaning.UprightCapsulePenetration(at + c.direction * 0.05f, kHalf, kRadius);
    ASSERT_TRUE(push) << c.name;
    EXPECT_GT(push->depth, 0) << c.name;
    EXPECT_FALSE(c.leaning.UprightCapsulePenetration(
        at + c.direction * 0.05f + push->direction * (push->depth + 1e-3f), kHalf, kRadius))
        << c.name;
  }
  // Starting in overlap gives no hit (the mover pushes out first).
  EXPECT_FALSE(Capsule(0.3f, 0.5f, {0, 1, 0}, math::Euler(20, 0, 0))
                   .UprightCapsuleCast({0.2f, 1, 0}, kHalf, kRadius, {1, 0, 0}, 5));
}

// A sweep that ends at the very contact still makes it, one that stops short does not: also where the
// contact is the part of the shape farthest from its centre (a cap's tip, a corner of the rounded
// parallelogram).
TEST(PlacedShape, SweepsEndingAtTheContactStillMakeIt) {
  constexpr float kHalf = 0.45f;
  constexpr float kRadius = 0.3f;
  struct Case {
    const char* name;
    PlacedShape shape;
    Vec3 origin;
    Vec3 direction;
    bool upright;  // the upright capsule's cast (else a sphere cast of kRadius)
  } cases[] = {
      {"sphere", Sphere(0.5f, {0, 0, 0}), {-3, 0, 0}, {1, 0, 0}, false},
      {"capsule tip on", Capsule(0.2f, 0.8f, {0, 0, 0}), {0, 4, 0}, {0, -1, 0}, false},
      {"capsule tip, slanted",
       Capsule(0.2f, 0.8f, {0, 0, 0}, math::Euler(0, 0, 35)),
       {-3, -2, 0.1f},
       glm::normalize(Vec3(1, 0.6f, 0)),
       false},
      {"leaning, end on",
       Capsule(0.2f, 0.8f, {0, 0, 0}, math::Euler(0, 0, 90)),
       {-3, 0.5f, 0},
       {1, 0, 0},
       true},
      {"leaning, corner",
       Capsule(0.25f, 0.6f, {1, 0.5f, 1}, math::Euler(40, 20, 25)),
       {-2, 2.2f, -1.5f},
       glm::normalize(Vec3(1, -0.4f, 0.8f)),
       true},
  };
  for (const Case& c : cases) {
    auto cast = [&](float reach) {
      return c.upright ? c.shape.UprightCapsuleCast(c.origin, kHalf, kRadius, c.direction, reach)
                       : c.shape.SphereCast(c.origin, kRadius, c.direction, reach);
    };
    const auto far = cast(10);
    ASSERT_TRUE(far) << c.name;
    const auto just = cast(far->distance);
    ASSERT_TRUE(just) << c.name;
    EXPECT_EQ(just->distance, far->distance) << c.name;
    EXPECT_FALSE(cast(far->distance - 1e-3f)) << c.name;
  }
}

}  // namespace
}  // namespace physics
