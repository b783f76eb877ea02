#include "app/desktop/core/RenderScale.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Feeds `frames` frames of `seconds` each; the height of the last.
constexpr double kTarget = 1.0 / 60;

// Feeds `frames` frames of `seconds` each, holding 60 a second down to half the height; the height of
// the last.
int Feed(RenderScale& scale, int frames, double seconds, int asked = 720) {
  int height = 0;
  for (int i = 0; i < frames; ++i)
    height = scale.Height(asked, seconds, kTarget, 0.5f);
  return height;
}

TEST(RenderScaleTest, SlowFramesLowerTheHeightStepwiseToHalfAndQuickOnesRaiseItBack) {
  RenderScale scale;
  EXPECT_EQ(Feed(scale, 6 * RenderScale::kWindow, 1.0 / 90), 720) << "quick frames keep the asked height";
  // A window of frames at half the target rate: one step down, no more.
  EXPECT_EQ(Feed(scale, RenderScale::kWindow, 1.0 / 30), 612);
  EXPECT_EQ(Feed(scale, 5 * RenderScale::kWindow, 1.0 / 62), 612) << "just within the target: holds";
  EXPECT_EQ(Feed(scale, 20 * RenderScale::kWindow, 1.0 / 10), 360) << "never below half";
  EXPECT_EQ(Feed(scale, 20 * RenderScale::kWindow, 1.0 / 200), 720) << "back up, never above the asked";
  EXPECT_EQ(Feed(scale, 1, 1.0 / 200, 1081), 1080) << "even heights";
}

TEST(RenderScaleTest, StallsAreNotCountedAndResetReturnsToFullHeight) {
  RenderScale scale;
  EXPECT_EQ(Feed(scale, 10 * RenderScale::kWindow, 1.0), 720) << "a load or a stall is no slow frame";
  Feed(scale, 10 * RenderScale::kWindow, 1.0 / 20);
  EXPECT_LT(scale.scale(), 0.6f);
  scale.Reset();
  EXPECT_EQ(scale.Height(720, 1.0 / 20, kTarget, 0.5f), 720);
  // Holding 30 a second down to 0.7: frames at 40 a second keep the height, at 10 it stops at 0.7.
  auto Hold30 = [&](double seconds) {
    int height = 0;
    for (int i = 0; i < 20 * RenderScale::kWindow; ++i)
      height = scale.Height(720, seconds, 1.0 / 30, 0.7f);
    return height;
  };
  EXPECT_EQ(Hold30(1.0 / 40), 720);
  EXPECT_EQ(Hold30(1.0 / 10), 504);
}

}  // namespace
}  // namespace desktop
