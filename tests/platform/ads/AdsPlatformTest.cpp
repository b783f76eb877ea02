/*
 * Tests the simulated ads at two levels: how an inventory is read from JSON, and how a video runs
 * inside the engine. The first test covers given values, defaults and the error text for bad
 * input. The second drives the ads module frame by frame with the GUI and collects the result of
 * each video through a callback.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdsModule.h"
#include "platform/ads/EngineAds.h"
#include "platform/ads/Inventory.h"
#include "platform/engine/Engine.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"

namespace ads {
namespace {

TEST(InventoryTest, ReadsItsKeysAndNamesWhatIsWrong) {
  const Inventory inv = Inventory::FromJson(
      nlohmann::json::parse(
          R"({"engine": "skip", "audience": "destroyed", "admob": "fail", "video_seconds": 2,
                                "load_seconds": 0})"),
      "ads");
  EXPECT_EQ(inv.engine, Stock::kSkip);
  EXPECT_EQ(inv.audience, Stock::kDestroyed);
  EXPECT_EQ(inv.admob, Stock::kFail);
  EXPECT_EQ(inv.videoSeconds, 2);
  EXPECT_EQ(inv.loadSeconds, 0);
  // Keys that are absent take their defaults, so an empty object is valid input.
  const Inventory defaults = Inventory::FromJson(nlohmann::json::object(), "ads");
  EXPECT_EQ(defaults.admob, Stock::kReady);
  EXPECT_EQ(defaults.videoSeconds, 3);
  EXPECT_EQ(defaults.loadSeconds, 0.5f);

  // Each row pairs a bad input with a piece of text the error must contain. The "ads" passed to
  // FromJson becomes the prefix, as in "ads.engine". The value "destroyed" is accepted for
  // audience above but refused for admob.
  struct Bad {
    const char* json;
    const char* named;
  } bad[] = {
      {"42", "expected an object"},
      {R"({"engin": "ready"})", "unknown key 'engin'"},
      {R"({"engine": "maybe"})", "ads.engine: unknown value \"maybe\""},
      {R"({"admob": "destroyed"})", "ads.admob: unknown value \"destroyed\""},
      {R"({"audience": 1})", "ads.audience: expected"},
      {R"({"video_seconds": -1})", "ads.video_seconds"},
      {R"({"load_seconds": "fast"})", "ads.load_seconds"},
  };
  for (auto& b : bad) {
    try {
      (void)Inventory::FromJson(nlohmann::json::parse(b.json), "ads");
      // Reached when nothing was thrown; without it an accepted bad input would pass unnoticed.
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const BadInventory& e) {
      EXPECT_NE(std::string(e.what()).find(b.named), std::string::npos) << e.what();
    }
  }
}

// The engine ad service's video through the overlay: it counts down on unscaled time (a paused game still
// plays it), the CLOSE button of the immediate-mode GUI ends it early (Skipped), a full run is Finished.
TEST(AdsModuleTest, TheOverlayCountsDownOnUnscaledTimeAndItsCloseIsASkip) {
  engine::Engine e;
  e.Get<input::InputModule>();
  auto& gui = e.Get<gui::GuiModule>();
  auto& m = e.Get<AdsModule>();
  m.SetInventory({.videoSeconds = 2});
  // With the time scale at 0 a countdown on scaled time would stay at 2 s and fail the checks
  // below.
  e.SetTimeScale(0);
  std::vector<ShowResult> results;
  // An ASSERT inside a lambda leaves the lambda but not the test, so the checks after a failed
  // show() still run.
  auto show = [&] {
    ASSERT_TRUE(m.advertisement().IsReady());
    m.advertisement().Show(Advertisement::kDefaultPlacement,
                           {.resultCallback = [&](ShowResult r) { results.push_back(r); }});
  };
  show();
  EXPECT_FALSE(m.advertisement().IsReady());  // one video at a time
  for (int i = 0; i < 6; ++i)
    e.Frame(0.1f);
  ASSERT_NE(m.onScreen(), nullptr);
  // Six frames of 0.1 s take 0.6 s off the 2 s. The tolerance is half a frame, so one frame too
  // many or too few is noticed.
  EXPECT_NEAR(m.onScreen()->Remaining(), 1.4f, 0.05f);
  ASSERT_TRUE(gui.FindButton("CLOSE"));
  gui.PressButton("CLOSE");
  // The press is handled during the next frame, so the video is gone and the result present after
  // this call.
  e.Frame(0.1f);
  EXPECT_EQ(m.onScreen(), nullptr);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});

  show();
  // 21 frames make 2.1 s, one frame more than the video, so that rounding in the summed steps
  // cannot leave a remainder.
  for (int i = 0; i < 21; ++i)
    e.Frame(0.1f);
  EXPECT_EQ(m.onScreen(), nullptr);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Finished}));
  EXPECT_FALSE(gui.FindButton("CLOSE"));
}

}  // namespace
}  // namespace ads
