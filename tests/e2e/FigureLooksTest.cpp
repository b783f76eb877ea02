// The game's enemy (assets/templates/Enemy.json) seen as a sniper sees it: 100 m away through the sniper
// rifle's full zoom, in the window at 1280×720 under the game's daylight, at the low and the high quality. It
// must be tall enough to aim at and stand out from what is behind it: walls of plaster and brick, ground of
// sand and grass.
//
// Each view is shot twice, with and without the enemies; the pixels that differ are the figures, and the
// same pixels of the empty shot are their background.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "E2eSupport.h"

namespace {

using Json = nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kSniperZoomFov = 9;  // the sniper rifle's CameraRig zoom (scenario weapon_sniper_shot_kills)

// Relative luminance of a displayed colour (sRGB decoded), as contrast ratios use it.
float Luminance(const math::Vec3& c) {
  auto Linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z);
}

float Median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

Json Material(const char* name, std::vector<float> rgb, const char* texture) {
  return {{"name", name}, {"texture", texture}, {"colors", {{{"name", "_Color"}, {"value", rgb}}}}};
}

Json Box(const char* name, std::vector<float> position, std::vector<float> scale, Json material,
         const char* mesh = "Cube") {
  return {{"name", name},
          {"position", position},
          {"scale", scale},
          {"components", {{{"type", "Renderer"}, {"mesh", mesh}, {"materials", {material}}}}}};
}

// Story one's daylight, a camera at `eye` looking at the two enemies 100 m away (x = -3 over plaster and
// sand, x = 3 over brick and grass), and, when `enemies`, the enemies themselves.
Json View(std::vector<float> eye, float pitch, bool enemies) {
  // The palette's colours (tools/content/content_lib.py) with their surfaces.
  const Json sand = Material("Sand", {0.62f, 0.56f, 0.42f, 1}, "sand");
  const Json grass = Material("Ground", {0.36f, 0.40f, 0.30f, 1}, "grass");
  const Json plaster = Material("Plaster", {0.80f, 0.74f, 0.62f, 1}, "plaster");
  const Json brick = Material("Brick", {0.56f, 0.30f, 0.24f, 1}, "brick");
  Json objects = {
      {{"name", "Sun"},
       {"rotation", {48, -35, 0}},
       {"components",
        {{{"type", "Light"}, {"kind", "Directional"}, {"color", {1, 0.95, 0.85, 1}}, {"intensity", 1.1}}}}},
      {{"name", "Sky"},
       {"components",
        {{{"type", "RenderSettings"},
          {"ambientColor", {0.42, 0.45, 0.5, 1}},
          {"ambientIntensity", 1},
          {"fog", true},
          {"fogColor", {0.66, 0.72, 0.78, 1}},
          {"fogDensity", 0.0045}}}}},
      Box("Sand", {-50, 0, 100}, {10, 1, 20}, sand, "Plane"),
      Box("Grass", {50, 0, 100}, {10, 1, 20}, grass, "Plane"),
      Box("Plaster", {-20, 4, 104}, {40, 8, 1}, plaster),
      Box("Brick", {20, 4, 104}, {40, 8, 1}, brick),
      {{"name", "Scope"},
       {"tag", "MainCamera"},
       {"position", eye},
       {"rotation", {pitch, 0, 0}},
       {"components",
        {{{"type", "Camera"},
          {"fieldOfView", kSniperZoomFov},
          {"nearClipPlane", 0.1},
          {"farClipPlane", 1000},
          {"isMain", true},
          {"backgroundColor", {0.42, 0.6, 0.85, 1}}}}}},
  };
  if (enemies)
    for (float x : {-3.0f, 3.0f})
      objects.push_back({{"template", "Enemy"}, {"position", {x, 0, 100}}, {"rotation", {0, 180, 0}}});
  return {{"objects", objects}};
}

class FigureLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto display = e2e::Display(error);
    ASSERT_TRUE(display) << error;
    display_ = *display;
    assets_ = std::filesystem::temp_directory_path() / ("longshot-figure-" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets_);
    std::filesystem::copy(LONGSHOT_ASSETS, assets_, std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    for (const auto& dir : runs_) {
      if (HasFailure())
        std::cerr << "kept " << dir.string() << "\n";
      else
        std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(assets_);
  }
  e2e::Picture Shoot(const Json& scene, int quality) {
    std::ofstream(assets_ / "scenes" / "Boot.json") << scene.dump();
    const e2e::RunResult run = e2e::RunWindow(
        display_, {.assets = assets_, .atFrame = 8, .extraArgs = {"--quality", std::to_string(quality)}});
    runs_.push_back(run.dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto picture = e2e::LoadPng(run.screenshot);
    if (!picture) {
      ADD_FAILURE() << "no screenshot at " << run.screenshot << "\n" << run.output;
      return {};
    }
    return *picture;
  }

  struct Figure {
    int top = kHeight, bottom = -1;
    std::vector<float> figure, behind;  // luminance of the figure's pixels, and of the same pixels empty
  };
  // The figure in the left or right half of the view: the pixels where the two shots differ.
  static Figure Find(const e2e::Picture& with, const e2e::Picture& without, bool left) {
    Figure f;
    for (int y = 0; y < kHeight; ++y)
      for (int x = left ? 0 : kWidth / 2; x < (left ? kWidth / 2 : kWidth); ++x) {
        const math::Vec3 a = with.At(x, y), b = without.At(x, y);
        if (glm::length(a - b) < 0.06f) continue;
        f.top = std::min(f.top, y);
        f.bottom = std::max(f.bottom, y);
        f.figure.push_back(Luminance(a));
        f.behind.push_back(Luminance(b));
      }
    return f;
  }
  static float Contrast(const Figure& f) {
    const float a = Median(f.figure), b = Median(f.behind);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
  }

  std::string display_;
  std::filesystem::path assets_;
  std::vector<std::filesystem::path> runs_;
};

TEST_F(FigureLooksTest, AnEnemyAt100MetresThroughTheScopeIsTallAndStandsOutFromWallsAndGround) {
  // The low level (a first start's) lights at the vertices without shadows; the high one per pixel with
  // them: the uniform has to read at both.
  for (int quality : {0, 5}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    // Level with the enemies: the walls are behind them.
    const e2e::Picture walls = Shoot(View({0, 1.7f, 0}, 0, true), quality);
    const e2e::Picture wallsEmpty = Shoot(View({0, 1.7f, 0}, 0, false), quality);
    // From a roof 15 m up: the ground is behind them.
    const float down = std::atan2(15.0f - 1.0f, 100.0f) * math::kRadToDeg;
    const e2e::Picture ground = Shoot(View({0, 15, 0}, down, true), quality);
    const e2e::Picture groundEmpty = Shoot(View({0, 15, 0}, down, false), quality);
    ASSERT_EQ(walls.width, kWidth);
    ASSERT_EQ(ground.width, kWidth);

    // Brick and grass are dark themselves (luminance about 0.14 through the level's haze at 100 m, where
    // even black would read 0.015 under the full haze): it is the figure's lighter share of the haze
    // that keeps a dark uniform 3:1 apart from them.
    struct Case {
      const char* behind;
      const e2e::Picture* with;
      const e2e::Picture* without;
      bool left;
    };
    for (const Case& c :
         {Case{"plaster", &walls, &wallsEmpty, true}, Case{"brick", &walls, &wallsEmpty, false},
          Case{"sand", &ground, &groundEmpty, true}, Case{"grass", &ground, &groundEmpty, false}}) {
      SCOPED_TRACE(c.behind);
      const Figure f = Find(*c.with, *c.without, c.left);
      ASSERT_GT(f.figure.size(), 200u) << "no enemy drawn in front of " << c.behind;
      const int tall = f.bottom - f.top + 1;
      // Seen from the roof the figure is foreshortened a little; level with it, it shows its full height.
      if (c.with == &walls) {
        EXPECT_GE(tall, 40) << "the enemy should be at least 40 px tall";
      }
      std::cout << "quality " << quality << ", " << c.behind << ": " << tall << " px tall, contrast "
                << Contrast(f) << ":1\n";
      EXPECT_GE(Contrast(f), 3.0f) << "the enemy should stand out from the " << c.behind
                                   << " behind it (figure " << Median(f.figure) << ", background "
                                   << Median(f.behind) << ")";
    }
  }
}

}  // namespace
