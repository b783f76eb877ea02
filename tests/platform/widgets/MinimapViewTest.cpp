/*
 * Checks how a minimap turns world positions into pixel positions on a round map centred on the
 * player. Each case places the player and an enemy, runs a frame so that the view rebuilds its
 * blips, and compares position, rotation, distance and clamping. The second test goes through the
 * situations in which nothing may be shown. Refresh rebuilds the blips without a frame, for
 * changes made to the view itself.
 */
#include "platform/widgets/MinimapView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/MinimapMarker.h"

namespace {

// A 200 × 200 map at (10, 10) in screen pixels, 50 m to its edge: 2 pixels per metre.
constexpr const char* kScene = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas", "referenceHeight": 360}], "children": [
    {"name": "MiniMap", "components": [
      {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [5, 5], "offsetMax": [105, 105]},
      {"type": "MinimapView", "range": 50}]}]}]})";

class MinimapViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng.content().AddScene("StoryOne_Levels", engine::Json::parse(kScene));
    ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels")) << eng.lastLoadError();
    view = eng.FindFirst<widgets::MinimapView>();
    ASSERT_NE(view, nullptr);
    player = eng.CreateObject("Player");
    enemy = eng.CreateObject("Enemy");
    enemy->AddComponent<widgets::MinimapMarker>()->icon = widgets::MarkerIcon::kArrow;
  }

  // The scale is the screen height over the canvas's referenceHeight, 720 / 360 = 2, so the
  // authored offsets 5 to 105 become pixels 10 to 210.
  engine::Engine eng{{.screenWidth = 1280, .screenHeight = 720}};  // canvas scale 2
  widgets::MinimapView* view = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* enemy = nullptr;
};

TEST_F(MinimapViewTest, MarkersAreProjectedAroundThePlayer) {
  struct Case {
    const char* what;
    bool rotate;
    float playerYaw;
    math::Vec3 enemyAt;
    float enemyYaw;
    float zoom;
    math::Vec2 at;  // relative to the map's top-left; the player is at (100, 100)
    bool clamped;
    float rotation;
  };
  // At zoom 1, 10 m ahead is 20 pixels up from the centre: 100 - 20 = 80. Zoom 2 halves the range
  // to 25 m, so 40 m is already outside. The edge is a circle of radius 100, not the square: an
  // enemy far off on the diagonal lands at 100 + 100 × 0.7071 on both axes.
  const Case cases[] = {
      {"ahead, north up", false, 0, {0, 0, 10}, 0, 1, {100, 80}, false, 0},
      {"right", false, 0, {10, 0, 0}, 90, 1, {120, 100}, false, 90},
      {"behind", false, 0, {0, 0, -10}, 180, 1, {100, 120}, false, 180},
      {"left", false, 0, {-10, 0, 0}, -90, 1, {80, 100}, false, -90},
      {"height ignored", false, 0, {0, 40, 10}, 0, 1, {100, 80}, false, 0},
      {"north up, player facing east", false, 90, {10, 0, 0}, 0, 1, {120, 100}, false, 0},
      {"turning map, east is ahead", true, 90, {10, 0, 0}, 90, 1, {100, 80}, false, 0},
      {"turning map, north is left", true, 90, {0, 0, 10}, 0, 1, {80, 100}, false, -90},
      {"turning map, behind", true, 90, {-10, 0, 0}, 0, 1, {100, 120}, false, -90},
      {"zoomed in twice", false, 0, {0, 0, 10}, 0, 2, {100, 60}, false, 0},
      {"zoom 0 reads 1", false, 0, {0, 0, 10}, 0, 0, {100, 80}, false, 0},
      {"out of range ahead", false, 0, {0, 0, 80}, 0, 1, {100, 0}, true, 0},
      {"out of range diagonally", false, 0, {300, 0, -300}, 0, 1, {170.71068f, 170.71068f}, true, 0},
      {"out of range when zoomed", false, 0, {0, 0, 40}, 0, 2, {100, 0}, true, 0},
  };
  // The player stands away from the origin, so a projection that used world positions without
  // subtracting the player's would fail.
  player->transform().localPosition = {5, 0, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->rotateWithPlayer = c.rotate;
    view->SetZoom(c.zoom);
    player->transform().localRotation = math::Euler(0, c.playerYaw, 0);
    enemy->transform().localPosition = player->transform().localPosition + c.enemyAt;
    enemy->transform().localRotation = math::Euler(0, c.enemyYaw, 0);
    view->SetPlayer(player);
    eng.Frame(1 / 60.0f);

    EXPECT_EQ(view->rect(), (gui::Rect{10, 10, 200, 200}));
    ASSERT_EQ(view->blips().size(), 1u);
    const widgets::MinimapBlip& b = view->blips()[0];
    EXPECT_NEAR(b.position.x, c.at.x, 1e-3f);
    EXPECT_NEAR(b.position.y, c.at.y, 1e-3f);
    EXPECT_EQ(b.clamped, c.clamped);
    // DeltaAngle compares the angles around the circle, so -90 and 270 count as equal.
    EXPECT_NEAR(math::DeltaAngle(c.rotation, b.rotation), 0, 1e-3f);
    // The distance is measured on the ground, so 40 m of height adds nothing, and it stays the
    // true one for a clamped blip: 80 m reads 80 though the blip sits at the edge.
    EXPECT_NEAR(b.distance, glm::length(math::Vec2(c.enemyAt.x, c.enemyAt.z)), 1e-3f);
    // On a turning map the world rotates instead, so the player's own arrow keeps pointing up.
    EXPECT_NEAR(view->playerRotation(), c.rotate ? 0 : c.playerYaw, 1e-3f);
    EXPECT_EQ(b.icon, widgets::MarkerIcon::kArrow);
    EXPECT_EQ(b.size, 16) << "authored 8 px on a canvas scaled by 2";
    EXPECT_EQ(b.marker.Get(), enemy->GetComponent<widgets::MinimapMarker>());
  }

  // The last case left the enemy 40 m away at zoom 2, beyond the 25 m then in range, so this
  // marker had been shown thanks to clamping alone.
  view->clampToEdge = false;
  view->Refresh();
  EXPECT_TRUE(view->blips().empty()) << "without clamping, a marker out of range is left out";
}

TEST_F(MinimapViewTest, NoPlayerNoRangeOrTheirOwnMarkerShowNothing) {
  eng.Frame(1 / 60.0f);
  EXPECT_TRUE(view->blips().empty()) << "no player yet";

  view->SetPlayer(player);
  player->AddComponent<widgets::MinimapMarker>();
  // The gun is a child of the player, so leaving out the player's markers has to cover its
  // children as well as the object itself.
  eng.CreateObject("Gun", player)->AddComponent<widgets::MinimapMarker>();
  enemy->transform().localPosition = {0, 0, 5};
  eng.Frame(1 / 60.0f);
  ASSERT_EQ(view->blips().size(), 1u) << "the player's own markers are left out";
  EXPECT_EQ(view->blips()[0].marker->gameObject().name(), "Enemy");

  view->range = 0;
  view->Refresh();
  EXPECT_TRUE(view->blips().empty());

  // The range is restored first, so that the empty result below can come from the missing canvas
  // and not from a range of 0.
  view->range = 50;
  view->gameObject().SetParent(nullptr);  // out of the canvas
  view->Refresh();
  EXPECT_TRUE(view->blips().empty());

  // Back under the canvas with a valid range, the view lacks just its player. It was never told of
  // the destruction, so it has to notice by itself that the player it was given is gone.
  view->gameObject().SetParent(eng.FindObject("HUD"));
  eng.Destroy(player);
  eng.Frame(1 / 60.0f);
  EXPECT_TRUE(view->blips().empty()) << "a destroyed player reads as none";
}

}  // namespace
