/*
 * Checks how anchors and offsets become screen rectangles, from the canvas down through nested
 * objects. One scene is loaded at a fixed screen size and RectOf is asked about each path. Anchors
 * are fractions of the parent's rectangle, while offsets are authored pixels, scaled by screen
 * height over the canvas's reference height.
 */
#include "platform/ui/RectLayout.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace {

TEST(RectLayoutTest, AnchorsAndOffsetsPlaceEachObjectInItsParent) {
  engine::Engine eng({.screenWidth = 1920, .screenHeight = 1080});
  // Bar lies in Panel, which spans x 960 to 1920: left is 960 + 10 * 1.5 = 975, right is 1920 - 15
  // = 1905, so the width is 930. Both its y anchors fall on 1080, and -30 * 1.5 starts it at 1035.
  // Inverted has its max corner before its min corner, so its size stops at 0 instead of going
  // negative.
  ASSERT_EQ(uitest::LoadScene(eng, R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceHeight": 720},
                                      {"type": "RectLayout", "anchorMin": [0.5, 0.5]}], "children": [
      {"name": "Panel", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [1, 1]}],
       "children": [
        {"name": "Ok", "components": [{"type": "RectLayout", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                       "offsetMin": [-100, -20], "offsetMax": [100, 20]}],
         "children": [{"name": "Label"}]},
        {"name": "Bar", "components": [{"type": "RectLayout", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                        "offsetMin": [10, -30], "offsetMax": [-10, 0]}]},
        {"name": "Inverted", "components": [{"type": "RectLayout", "anchorMin": [1, 1], "anchorMax": [0, 0]}]}]}]},
    {"name": "Loose", "components": [{"type": "RectLayout"}]}]})"),
            "");
  // 1080 / 720: authored pixels are 1.5 screen pixels.
  const std::pair<const char*, gui::Rect> cases[] = {
      {"Canvas", {0, 0, 1920, 1080}},  // the canvas is the screen whatever its own layout says
      {"Canvas/Panel", {960, 0, 960, 1080}},
      {"Canvas/Panel/Ok", {1440 - 150, 540 - 30, 300, 60}},
      {"Canvas/Panel/Ok/Label", {1440 - 150, 540 - 30, 300, 60}},  // no layout: fills its parent
      {"Canvas/Panel/Bar", {975, 1035, 930, 45}},
      {"Canvas/Panel/Inverted", {1920, 1080, 0, 0}},
  };
  for (const auto& [path, rect] : cases) {
    auto got = ui::RectLayout::RectOf(*eng.FindObject(path));
    ASSERT_TRUE(got) << path;
    EXPECT_EQ(*got, rect) << path << ": " << got->x << ", " << got->y << ", " << got->width << " x "
                          << got->height;
  }
  EXPECT_FALSE(ui::RectLayout::RectOf(*eng.FindObject("Loose"))) << "no canvas, no rectangle";
}

}  // namespace
