#include "app/desktop/core/FillGeometry.h"

#include <gtest/gtest.h>

namespace {

// Whether `p` lies in one of the fan's triangles (out[0], out[i], out[i + 1]).
bool InFan(const std::vector<math::Vec2>& fan, math::Vec2 p) {
  auto Cross = [](math::Vec2 a, math::Vec2 b, math::Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    const float d1 = Cross(fan[0], fan[i], p), d2 = Cross(fan[i], fan[i + 1], p),
                d3 = Cross(fan[i + 1], fan[0], p);
    const bool hasNeg = d1 < 0 || d2 < 0 || d3<0, hasPos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(hasNeg && hasPos)) return true;
  }
  return false;
}

TEST(FillGeometryTest, LinearFillsGrowFromTheirOrigin) {
  const gui::Rect r{10, 20, 200, 40};
  EXPECT_EQ(desktop::LinearFillRect(r, 0.25f, ui::FillMethod::kHorizontal, 0), (gui::Rect{10, 20, 50, 40}));
  EXPECT_EQ(desktop::LinearFillRect(r, 0.25f, ui::FillMethod::kHorizontal, 1), (gui::Rect{160, 20, 50, 40}));
  EXPECT_EQ(desktop::LinearFillRect(r, 0.5f, ui::FillMethod::kVertical, 0), (gui::Rect{10, 40, 200, 20}));
  EXPECT_EQ(desktop::LinearFillRect(r, 0.5f, ui::FillMethod::kVertical, 1), (gui::Rect{10, 20, 200, 20}));
  EXPECT_EQ(desktop::LinearFillRect(r, 7, ui::FillMethod::kHorizontal, 0), r);
  EXPECT_EQ(desktop::LinearFillRect(r, -1, ui::FillMethod::kHorizontal, 0).width, 0);
}

// A 100 × 60 rectangle at the origin (screen: y down). Probe points sit in the middle of each quadrant.
TEST(FillGeometryTest, RadialFillSweepsFromItsOriginInItsDirection) {
  const gui::Rect r{0, 0, 100, 60};
  const math::Vec2 topRight{75, 15}, bottomRight{75, 45}, bottomLeft{25, 45}, topLeft{25, 15};
  struct Case {
    int origin;
    bool clockwise;
    float fill;
    std::vector<math::Vec2> in, out;
  };
  const Case cases[] = {
      {2, true, 0.25f, {topRight}, {bottomRight, bottomLeft, topLeft}},   // from the top, clockwise
      {2, false, 0.25f, {topLeft}, {topRight, bottomRight, bottomLeft}},  // from the top, counter-clockwise
      {0, true, 0.25f, {bottomLeft}, {topLeft, topRight, bottomRight}},   // from the bottom, clockwise
      {1, true, 0.5f, {bottomRight, bottomLeft}, {topLeft, topRight}},    // from the right, half
      {3, true, 0.75f, {topLeft, topRight, bottomRight}, {bottomLeft}},   // from the left, three quarters
  };
  std::vector<math::Vec2> fan;
  for (const Case& c : cases) {
    SCOPED_TRACE("origin " + std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") +
                 std::to_string(c.fill));
    desktop::RadialFillFan(r, c.fill, c.origin, c.clockwise, false, fan);
    for (auto p : c.in)
      EXPECT_TRUE(InFan(fan, p)) << p.x << "," << p.y;
    for (auto p : c.out)
      EXPECT_FALSE(InFan(fan, p)) << p.x << "," << p.y;
    for (std::size_t i = 1; i < fan.size(); ++i) {  // the outline lies on the rectangle's edge
      const math::Vec2 q = fan[i];
      const bool onEdge = std::abs(q.x) < 1e-3f || std::abs(q.x - 100) < 1e-3f || std::abs(q.y) < 1e-3f ||
                          std::abs(q.y - 60) < 1e-3f;
      EXPECT_TRUE(onEdge) << q.x << "," << q.y;
    }
  }
  // Full: every corner is covered; empty: nothing is drawn.
  desktop::RadialFillFan(r, 1, 0, true, false, fan);
  for (auto p : {math::Vec2{1, 1}, math::Vec2{99, 1}, math::Vec2{99, 59}, math::Vec2{1, 59}})
    EXPECT_TRUE(InFan(fan, p));
  desktop::RadialFillFan(r, 0, 0, true, false, fan);
  EXPECT_LT(fan.size(), 3u);
  // Round pictures follow the ellipse: a full round fill leaves the corners out.
  desktop::RadialFillFan(r, 1, 0, true, true, fan);
  EXPECT_TRUE(InFan(fan, {50, 30}));
  EXPECT_FALSE(InFan(fan, {2, 2}));
}

}  // namespace
