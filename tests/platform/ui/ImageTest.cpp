/*
 * Checks that an image's fill ends up between 0 and 1 whether it goes through the setter, is
 * written straight to the field or is loaded from a scene.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace {

TEST(ImageTest, FillAmountStaysInZeroToOne) {
  // NAN compares false with every number, so a plain clamp can let it through; here it must come
  // out as 0.
  const std::pair<float, float> cases[] = {{-1, 0}, {0, 0}, {0.9f, 0.9f}, {1, 1}, {2.5f, 1}, {NAN, 0}};
  for (auto [in, out] : cases) {
    ui::Image image;
    image.SetFillAmount(in);
    EXPECT_EQ(image.fillAmount, out) << in;
    image.fillAmount = in;  // written directly: the drawn fill is clamped all the same
    EXPECT_EQ(image.Fill(), out) << in;
  }

  engine::Engine eng;
  ASSERT_EQ(uitest::LoadScene(eng, R"({"objects": [{"name": "Radial", "components": [{"type": "Image",
      "fillAmount": 1.5, "fillMethod": "Radial360", "fillOrigin": 2}]}]})"),
            "");
  const auto* radial = eng.FindObject("Radial")->GetComponent<ui::Image>();
  EXPECT_EQ(radial->fillAmount, 1) << "a loaded fill is clamped when the image is created";
  EXPECT_EQ(radial->fillMethod, ui::FillMethod::kRadial360);
}

}  // namespace
