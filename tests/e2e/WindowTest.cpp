// The real program in a window under Xvfb with Mesa's software GL, playing the fixture scene
// (tests/e2e/assets/scenes/Boot.json): ground, a red box "Enemy", a ball, a capsule, a barrel, a sun with
// shadows, and a canvas with a crosshair, an ammo readout, a health bar, a toggle, a slider and a PLAY
// button. Each test reads the screenshot by regions.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <filesystem>
#include <iostream>
#include <set>

#include "E2eSupport.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace {

using e2e::Luma;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The fixture as the game loads it, headless: where things are and where the camera puts them.
class Fixture {
 public:
  Fixture() : engine_(Config()) {
    engine_.content().SetAssetsDir(e2e::FixtureAssets());
    loaded_ = engine_.LoadSceneNow("Boot");
  }
  bool loaded() const { return loaded_; }
  // Pixel (origin top-left) where the main camera shows a world point.
  math::Vec2 Pixel(const math::Vec3& world) {
    const math::Vec3 s = render::Camera::main(engine_)->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(kHeight) - s.y};
  }
  math::Vec3 Position(const char* path) { return engine_.FindObject(path)->transform().position(); }
  math::Vec3 SunTravel() { return engine_.FindObject("Sun")->transform().forward(); }

 private:
  static engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.screenWidth = kWidth;
    c.screenHeight = kHeight;
    return c;
  }
  engine::Engine engine_;
  bool loaded_ = false;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto display = e2e::Display(error);
    ASSERT_TRUE(display) << error;
    display_ = *display;
    ASSERT_TRUE(fixture_.loaded());
  }
  void TearDown() override {
    // A failed test keeps its runs' folders (screenshots included) for a look.
    for (const auto& dir : runs_) {
      if (HasFailure())
        std::cerr << "kept " << dir.string() << "\n";
      else
        std::filesystem::remove_all(dir);
    }
  }
  e2e::RunResult Run(const e2e::RunOptions& options) {
    e2e::RunResult run = e2e::RunWindow(display_, options);
    runs_.push_back(run.dir);
    return run;
  }
  // Runs the window and loads its screenshot (failing the test when either goes wrong).
  e2e::Picture Shoot(const e2e::RunOptions& options) {
    const e2e::RunResult run = Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    auto picture = e2e::LoadPng(run.screenshot);
    if (!picture) {
      ADD_FAILURE() << "no screenshot at " << run.screenshot << "\n" << run.output;
      return {};
    }
    EXPECT_EQ(picture->width, kWidth);
    EXPECT_EQ(picture->height, kHeight);
    return *picture;
  }

  std::string display_;
  Fixture fixture_;
  std::vector<std::filesystem::path> runs_;
};

TEST_F(WindowTest, SkyLitGroundShadowsEnemyAndHud) {
  const e2e::Picture p = Shoot({});
  ASSERT_EQ(p.width, kWidth);

  // Sky: blue overhead, paler toward the horizon. Clouds drift over both bands, so each band is read at its
  // clearest (darkest) pixel.
  auto Clearest = [&p](int x0, int y0, int x1, int y1) {
    math::Vec3 best{1, 1, 1};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Luma(p.At(x, y)) < Luma(best)) best = p.At(x, y);
    return best;
  };
  const math::Vec3 high = Clearest(700, 100, 960, 120), low = Clearest(700, 255, 960, 270);
  EXPECT_GT(high.z, high.x + 0.25f) << "sky overhead should be blue";
  EXPECT_GT(Luma(low), Luma(high) + 0.03f) << "the sky should pale toward the horizon";

  // Ground: green where the sun lights it; darker in the box's shadow. The shadow point is where the sun's
  // ray through the box's centre meets the ground; the lit point lies right of the box, toward the sun.
  const math::Vec3 box = fixture_.Position("Enemy");
  const math::Vec3 travel = fixture_.SunTravel();
  const math::Vec3 shadowPoint = box + travel * (box.y / -travel.y);
  const math::Vec2 shadowPixel = fixture_.Pixel(shadowPoint);
  const math::Vec2 litPixel = fixture_.Pixel({box.x + 1.6f, 0, box.z});
  auto Around = [&](math::Vec2 at) {
    return p.Mean(static_cast<int>(at.x) - 2, static_cast<int>(at.y) - 2, static_cast<int>(at.x) + 3,
                  static_cast<int>(at.y) + 3);
  };
  const math::Vec3 lit = Around(litPixel), shadow = Around(shadowPixel);
  EXPECT_GT(lit.y, lit.x) << "lit ground should be green";
  EXPECT_GT(lit.y, lit.z);
  EXPECT_LT(Luma(shadow), Luma(lit) * 0.8f)
      << "the box should cast a shadow at " << shadowPixel.x << "," << shadowPixel.y;

  // The enemy box where the camera projects it: red.
  const math::Vec2 enemy = fixture_.Pixel(box);
  const math::Vec3 red = Around(enemy);
  EXPECT_GT(red.x, 2 * red.y) << "the enemy should be drawn at " << enemy.x << "," << enemy.y;
  EXPECT_GT(red.x, 2 * red.z);
  // ...and not beside it: a box 1 m wide at 12 m covers about 55 pixels, so 60 pixels to the left is ground.
  const math::Vec3 beside = Around({enemy.x - 60, enemy.y});
  EXPECT_LT(beside.x, 1.5f * beside.y);

  // HUD: the green crosshair at the centre, the white ammo readout at the top left.
  const int crosshair = p.Count(kWidth / 2 - 14, kHeight / 2 - 14, kWidth / 2 + 14, kHeight / 2 + 14,
                                [](math::Vec3 c) { return c.y > 0.7f && c.x < 0.4f && c.z < 0.5f; });
  EXPECT_GT(crosshair, 40);
  const int ink =
      p.Count(24, 20, 360, 70, [](math::Vec3 c) { return c.x > 0.9f && c.y > 0.9f && c.z > 0.9f; });
  const int area = (360 - 24) * (70 - 20);
  EXPECT_GT(ink, area / 30) << "the readout's glyphs should be drawn";
  EXPECT_LT(ink, area / 2) << "a readout is glyphs, not a white block";
}

// The low quality level draws no shadow map and lights at the vertices; the medium one has the sun's
// shadow again (on a smaller map). Every level still lights the ground and shows the enemy, also the high
// one with its view rendered lower (scaled up: the scene is drawn straight into the front end's image, which
// then needs its depth buffer) or higher (the smoothing pass's image has the depth, the front end's none).
TEST_F(WindowTest, TheQualityLevelDecidesTheSunsShadow) {
  const math::Vec3 box = fixture_.Position("Enemy");
  const math::Vec3 travel = fixture_.SunTravel();
  const math::Vec2 shadowPixel = fixture_.Pixel(box + travel * (box.y / -travel.y));
  const math::Vec2 litPixel = fixture_.Pixel({box.x + 1.6f, 0, box.z});
  const math::Vec2 enemy = fixture_.Pixel(box);
  struct Case {
    int quality;
    bool shadow;
    int resolution = 0;  // the stored render height, 0: the window's
  };
  for (const Case c :
       {Case{0, false}, Case{3, true}, Case{5, true}, Case{5, true, 506}, Case{5, true, 1080}}) {
    SCOPED_TRACE("quality " + std::to_string(c.quality) + ", render height " + std::to_string(c.resolution));
    const e2e::Picture p = Shoot(
        {.extraArgs = {"--quality", std::to_string(c.quality)}, .storeInts = {{"Resolution", c.resolution}}});
    ASSERT_EQ(p.width, kWidth);
    auto Around = [&](math::Vec2 at) {
      return p.Mean(static_cast<int>(at.x) - 2, static_cast<int>(at.y) - 2, static_cast<int>(at.x) + 3,
                    static_cast<int>(at.y) + 3);
    };
    const math::Vec3 lit = Around(litPixel), shadow = Around(shadowPixel), red = Around(enemy);
    EXPECT_GT(lit.y, lit.x) << "lit ground should be green";
    EXPECT_GT(red.x, 2 * red.y) << "the enemy should be drawn";
    if (c.shadow)
      EXPECT_LT(Luma(shadow), Luma(lit) * 0.8f) << "the box should cast a shadow";
    else
      EXPECT_GT(Luma(shadow), Luma(lit) * 0.9f) << "no shadow map at this level";
  }
}

TEST_F(WindowTest, PressedButtonAndHeldFireButtonChangeTheirLooks) {
  // The PLAY button spans x 530..750, y 620..684 at 1280×720; its face left of the label is sampled.
  // The FIRE touch button is centred at (0.88, 0.70) of the screen.
  const int fireX = static_cast<int>(0.88f * kWidth), fireY = static_cast<int>(0.70f * kHeight);
  const e2e::Picture idle = Shoot({});
  const e2e::Picture held =
      Shoot({.inputScript = R"({"events": [
      {"frame": 2, "mouse": "move", "at": [560, 650]},
      {"frame": 3, "mouse": "down"},
      {"frame": 3, "touch": "down", "id": 7, "at": [)" +
                            std::to_string(fireX) + ", " + std::to_string(fireY) + R"(]}]})"});
  ASSERT_EQ(idle.width, kWidth);
  ASSERT_EQ(held.width, kWidth);
  const math::Vec3 faceIdle = idle.Mean(540, 630, 575, 675), faceHeld = held.Mean(540, 630, 575, 675);
  EXPECT_GT(faceIdle.x, 0.8f) << "the PLAY button's face is yellow";
  EXPECT_LT(Luma(faceHeld), Luma(faceIdle) * 0.85f) << "a held button is drawn darker";
  const math::Vec3 fireIdle = idle.Mean(fireX - 8, fireY - 30, fireX + 8, fireY - 20);
  const math::Vec3 fireHeld = held.Mean(fireX - 8, fireY - 30, fireX + 8, fireY - 20);
  EXPECT_GT(Luma(fireHeld), Luma(fireIdle) + 0.1f) << "a finger on FIRE lights the button";
}

TEST_F(WindowTest, ClickOnTheViewCapturesTheMouseAndHidesTheTouchControls) {
  // The stick's knob sits at (0.13, 0.72) of the screen while the touch controls show.
  const int knobX = static_cast<int>(0.13f * kWidth), knobY = static_cast<int>(0.72f * kHeight);
  const e2e::Picture idle = Shoot({});
  const e2e::Picture captured = Shoot({.inputScript = R"({"events": [
      {"frame": 2, "mouse": "move", "at": [640, 150]},
      {"frame": 3, "mouse": "down"},
      {"frame": 4, "mouse": "up"}]})"});
  ASSERT_EQ(idle.width, kWidth);
  ASSERT_EQ(captured.width, kWidth);
  const math::Vec3 knobIdle = idle.Mean(knobX - 5, knobY - 5, knobX + 5, knobY + 5);
  const math::Vec3 knobCaptured = captured.Mean(knobX - 5, knobY - 5, knobX + 5, knobY + 5);
  EXPECT_GT(Luma(knobIdle), Luma(knobCaptured) + 0.15f) << "the stick is hidden while the mouse is captured";
  EXPECT_GT(knobCaptured.y, knobCaptured.x) << "plain ground shows where the stick was";
}

// The fixture's level (StoryOne_Levels): a player with the framework's controllers and a CameraRig. A tap
// on the SCOPE touch button toggles the zoom; the rig narrows the field of view and the scope covers the
// view outside its lens, with the reticle's thick bars on the horizontal.
TEST_F(WindowTest, TappingScopeZoomsAndShowsTheScopeOverlay) {
  const int scopeX = static_cast<int>(0.93f * kWidth), scopeY = static_cast<int>(0.27f * kHeight);
  const e2e::RunOptions level{.atFrame = 60, .extraArgs = {"--story", "1", "--level", "1"}};
  e2e::RunOptions zoomed = level;
  zoomed.inputScript = R"({"events": [{"frame": 2, "touch": "down", "id": 1, "at": [)" +
                       std::to_string(scopeX) + ", " + std::to_string(scopeY) +
                       R"(]}, {"frame": 3, "touch": "up", "id": 1, "at": [)" + std::to_string(scopeX) + ", " +
                       std::to_string(scopeY) + "]}]}";
  const e2e::Picture open = Shoot(level), scoped = Shoot(zoomed);
  ASSERT_EQ(open.width, kWidth);
  ASSERT_EQ(scoped.width, kWidth);
  const float lens = 0.46f * kHeight;  // the lens's radius
  for (auto [x, y] : {std::pair{5, 5}, std::pair{kWidth - 45, 5}, std::pair{300, kHeight - 45}}) {
    EXPECT_GT(Luma(open.Mean(x, y, x + 40, y + 40)), 0.3f) << "no scope without zoom at " << x << "," << y;
    EXPECT_LT(Luma(scoped.Mean(x, y, x + 40, y + 40)), 0.03f) << "the scope's mask at " << x << "," << y;
  }
  // Inside the lens the world shows (sky above the centre); the left thick bar of the reticle is dark.
  EXPECT_GT(Luma(scoped.Mean(600, 200, 680, 220)), 0.4f);
  const int barX = kWidth / 2 - static_cast<int>(lens * 0.7f);
  EXPECT_LT(Luma(scoped.Mean(barX - 10, kHeight / 2 - 1, barX + 10, kHeight / 2 + 1)), 0.1f);
  EXPECT_GT(Luma(open.Mean(barX - 10, kHeight / 2 - 1, barX + 10, kHeight / 2 + 1)), 0.3f);
}

// Keyboard and mouse play the level: W walks toward the wall ahead (it grows on screen), and once a click
// has captured the mouse, moving it right turns the player right (the wall slides left).
TEST_F(WindowTest, KeyboardWalksAndTheCapturedMouseTurnsThePlayer) {
  const std::vector<std::string> levelArgs = {"--story", "1", "--level", "1"};
  const e2e::Picture idle = Shoot({.atFrame = 150, .extraArgs = levelArgs});
  const e2e::Picture walked = Shoot({.atFrame = 150,
                                     .inputScript = R"({"events": [{"frame": 2, "key": "down", "name": "W"},
                                                                   {"frame": 150, "key": "up", "name": "W"}]})",
                                     .extraArgs = levelArgs});
  const e2e::Picture turned =
      Shoot({.atFrame = 30,
             .inputScript = R"({"events": [{"frame": 1, "mouse": "move", "at": [640, 360]},
                                                                   {"frame": 2, "mouse": "down"},
                                                                   {"frame": 3, "mouse": "up"},
                                                                   {"frame": 6, "mouse": "move", "at": [720, 360]}]})",
             .extraArgs = levelArgs});
  ASSERT_EQ(idle.width, kWidth);
  ASSERT_EQ(walked.width, kWidth);
  ASSERT_EQ(turned.width, kWidth);
  // The wall's grey, along a row through its upper half (above the targets).
  auto Grey = [](math::Vec3 c) {
    return c.x > 0.3f && c.x < 0.85f && std::abs(c.x - c.y) < 0.06f && std::abs(c.y - c.z) < 0.08f;
  };
  struct Span {
    int count = 0;
    float centre = 0;
  };
  auto WallSpan = [&](const e2e::Picture& p, int row) {
    Span s;
    for (int x = 0; x < kWidth; ++x)
      if (Grey(p.At(x, row))) {
        ++s.count;
        s.centre += static_cast<float>(x);
      }
    if (s.count) s.centre /= static_cast<float>(s.count);
    return s;
  };
  const int row = static_cast<int>(kHeight * 0.5f) - 12;
  const Span before = WallSpan(idle, row), after = WallSpan(walked, row), aside = WallSpan(turned, row);
  ASSERT_GT(before.count, 60) << "the wall should be ahead, about 45 m away";
  EXPECT_GT(after.count, before.count * 1.04f) << "walking forward brings the wall closer";
  EXPECT_LT(aside.centre, before.centre - 60) << "turning right slides the wall to the left";
}

// The game's own first level of story one opens and draws: a scene and a HUD, nothing logged as an error.
TEST_F(WindowTest, TheGamesFirstLevelOpensAndDraws) {
  const e2e::RunResult run =
      Run({.assets = LONGSHOT_ASSETS, .atFrame = 30, .extraArgs = {"--story", "1", "--level", "1"}});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  auto p = e2e::LoadPng(run.screenshot);
  ASSERT_TRUE(p) << run.output;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < p->height; y += 4)
    for (int x = 0; x < p->width; x += 4) {
      const math::Vec3 c = p->At(x, y);
      colours.insert(static_cast<std::uint32_t>(c.x * 31) << 10 | static_cast<std::uint32_t>(c.y * 31) << 5 |
                     static_cast<std::uint32_t>(c.z * 31));
    }
  EXPECT_GT(colours.size(), 60u) << "a level is more than a cleared screen";
}

// Escape pauses the game's own level: the pause screen's RESUME button shows, and the touch controls step
// aside for it (the stick's knob is gone).
// Escape is the menu input: in a level it opens the pause menu (an immediate-mode box of ten buttons).
TEST_F(WindowTest, EscapeOpensThePauseMenuAndTheTouchControlsStepAside) {
  const e2e::RunOptions level{
      .assets = LONGSHOT_ASSETS, .atFrame = 40, .extraArgs = {"--story", "1", "--level", "1"}};
  e2e::RunOptions paused = level;
  paused.inputScript = R"({"events": [{"frame": 20, "key": "down", "name": "Escape"},
                                      {"frame": 22, "key": "up", "name": "Escape"}]})";
  const e2e::Picture running = Shoot(level), pausedShot = Shoot(paused);
  ASSERT_EQ(running.width, kWidth);
  ASSERT_EQ(pausedShot.width, kWidth);
  // The menu's box margin left of its buttons (x 369..379 at 1280×720) is the skin's dark box colour.
  const math::Vec3 margin = pausedShot.Mean(370, 200, 378, 480),
                   marginRunning = running.Mean(370, 200, 378, 480);
  EXPECT_LT(Luma(margin), 0.15f) << "the pause menu's box shows";
  EXPECT_GT(Luma(marginRunning), Luma(margin) + 0.15f) << "no pause menu without Escape";
  // The "Resume Game" button's face, left of its label, is the skin's grey button.
  const math::Vec3 face = pausedShot.Mean(385, 210, 420, 240);
  EXPECT_NEAR(face.x, face.z, 0.08f);
  EXPECT_GT(Luma(face), Luma(margin) + 0.05f);
  const int knobX = static_cast<int>(0.13f * kWidth), knobY = static_cast<int>(0.72f * kHeight);
  // The stick's knob is a translucent white over yellow sand: without it the sand shows more yellow
  // (red further above blue).
  const math::Vec3 knobRunning = running.Mean(knobX - 5, knobY - 5, knobX + 5, knobY + 5);
  const math::Vec3 knobPaused = pausedShot.Mean(knobX - 5, knobY - 5, knobX + 5, knobY + 5);
  EXPECT_GT(knobPaused.x - knobPaused.z, knobRunning.x - knobRunning.z + 0.05f)
      << "the stick shows while the game runs and not over the pause menu";
}

TEST_F(WindowTest, ABrokenEventScriptIsBadInputNamingTheFault) {
  const e2e::RunResult run = Run({.inputScript = R"({"events": [{"frame": 2, "mouse": "jump"}]})"});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("/events/0/mouse: 'jump' is not a mouse event"), std::string::npos) << run.output;
}

// The stored settings reach the window: the resolution choice sets the height the 3D view is rendered at
// (its width follows the window), and the quality level decides whether the sun casts shadows.
TEST_F(WindowTest, StoredResolutionAndQualityChangeTheRenderedView) {
  struct Case {
    int resolution, quality;
    const char* expected;
  };
  for (const Case& c :
       {Case{506, 0, "rendered at 900x506 for a 1280x720 window, quality level 0, shadows off"},
        Case{1080, 5, "rendered at 1920x1080 for a 1280x720 window, quality level 5, shadows on"},
        Case{0, 3, "rendered at 1280x720 for a 1280x720 window, quality level 3, shadows on"}}) {
    const e2e::RunResult run = Run({.storeInts = {{"Resolution", c.resolution}, {"Quality", c.quality}}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in\n"
                                                              << run.output;
    const auto picture = e2e::LoadPng(run.screenshot);
    ASSERT_TRUE(picture) << run.output;
    EXPECT_EQ(picture->width, kWidth) << "the view is scaled to the window whatever its render size";
  }
}

}  // namespace

// A rewarded video on the game's own pause screen: PAUSE, SKIP LEVEL, WATCH VIDEO bring the engine ad
// service's test video over everything (dark screen, the purple picture, the CLOSE button top right); a
// click on CLOSE ends it early, which the engine ad service reports as skipped: the video is gone and the
// message dialog says that no video paid ("No video found! Try again later.", with its OK button).
TEST_F(WindowTest, ARewardedVideoCoversTheScreenAndItsCloseButtonEndsIt) {
  auto Click = [](int frame, int x, int y) {
    return R"({"frame": )" + std::to_string(frame) + R"(, "mouse": "move", "at": [)" + std::to_string(x) +
           ", " + std::to_string(y) + R"(]}, {"frame": )" + std::to_string(frame + 1) +
           R"(, "mouse": "down"}, {"frame": )" + std::to_string(frame + 2) + R"(, "mouse": "up"})";
  };
  const std::string toVideo = Click(10, 790, 34) + ", " + Click(16, 746, 460) + ", " + Click(22, 530, 430);
  // A fixed step: the video counts unscaled frame time, which a loaded machine would otherwise stretch.
  const std::vector<std::string> levelArgs = {"--story", "1", "--level", "1", "--dt", "0.0166667"};
  const e2e::Picture playing = Shoot({.assets = LONGSHOT_ASSETS,
                                      .atFrame = 40,
                                      .inputScript = R"({"events": [)" + toVideo + "]}",
                                      .extraArgs = levelArgs});
  const e2e::Picture closed =
      Shoot({.assets = LONGSHOT_ASSETS,
             .atFrame = 60,
             .inputScript = R"({"events": [)" + toVideo + ", " + Click(40, 1166, 56) + "]}",
             .extraArgs = levelArgs});
  ASSERT_EQ(playing.width, kWidth);
  ASSERT_EQ(closed.width, kWidth);
  auto Purple = [](math::Vec3 c) { return c.z > c.y + 0.12f && c.x > c.y + 0.05f; };
  // The picture fills the middle, the screen round it is near black, the close button is a grey face.
  EXPECT_GT(playing.Count(300, 200, 980, 260, Purple), 300 * 40) << "the video's picture";
  EXPECT_LT(Luma(playing.Mean(0, 600, 200, 720)), 0.05f) << "the video covers the game";
  EXPECT_GT(Luma(playing.Mean(1090, 30, 1110, 80)), 0.1f) << "the CLOSE button";
  EXPECT_LT(closed.Count(300, 200, 980, 260, Purple), 200) << "CLOSE took the video away";
  // The message dialog's green OK button (below its text in the middle of the screen) shows after it.
  auto Green = [](math::Vec3 c) { return c.y > c.x + 0.15f && c.y > c.z + 0.1f; };
  EXPECT_GT(closed.Count(580, 415, 700, 445, Green), 120 * 20) << "the message that no video paid";
  EXPECT_EQ(playing.Count(580, 415, 700, 445, Green), 0);
}
