/*
 * Drives two sliders loaded from a JSON scene through player drags and through code setters,
 * checking the resulting value and which bound calls reached the shared log. A drag returns
 * whether the value changed, and a change by drag is logged, while setters change the value
 * silently. The tests keep working on the same sliders, so each step starts from the value the
 * previous one left.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace {

using uitest::Calls;
using Log = std::vector<std::string>;

constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Sensitivity", "components": [{"type": "UiProbe"}, {"type": "Slider", "minValue": 0.5, "maxValue": 10,
      "value": 2.5, "onValueChanged": [{"target": "Canvas/Sensitivity", "call": "Amount"}]}]},
  {"name": "Far", "components": [{"type": "UiProbe"}, {"type": "Slider", "minValue": 20, "maxValue": 200,
      "value": 500, "wholeNumbers": true, "onValueChanged": [{"target": "Canvas/Far", "call": "Level"}]}]}]}]})";

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(uitest::LoadScene(eng, kScene), ""); }
  ui::Slider& S(const char* path) { return *eng.FindObject(path)->GetComponent<ui::Slider>(); }
  engine::Engine eng;
};

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndOnlyThePlayersChangesFire) {
  ui::Slider& sens = S("Canvas/Sensitivity");
  ui::Slider& far = S("Canvas/Far");
  EXPECT_EQ(far.value, 200) << "a loaded value is constrained when the slider is created";
  struct Case {
    ui::Slider* slider;
    float drag;
    bool changed;
    float value;
    Log calls;
  };
  // Row order matters, because the sliders are not reset between rows. The second 3.25 changes
  // nothing since the first already set it, NaN leaves the 10 from the row before, and 60.5 rounds
  // to the 60 that is already there.
  const Case cases[] = {
      {&sens, 3.25f, true, 3.25f, {"Sensitivity.Amount(3.25)"}},
      {&sens, 3.25f, false, 3.25f, {}},
      {&sens, -4, true, 0.5f, {"Sensitivity.Amount(0.5)"}},
      {&sens, 99, true, 10, {"Sensitivity.Amount(10)"}},
      {&sens, NAN, false, 10, {}},
      {&far, 60.4f, true, 60, {"Far.Level(60)"}},
      {&far, 60.5f, false, 60, {}},  // half to even: 60.5 is 60
      {&far, 61.5f, true, 62, {"Far.Level(62)"}},
      {&far, 10, true, 20, {"Far.Level(20)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slider->gameObject().name() << " dragged to " << c.drag);
    Calls().clear();
    EXPECT_EQ(c.slider->Drag(c.drag), c.changed);
    EXPECT_EQ(c.slider->value, c.value);
    EXPECT_EQ(Calls(), c.calls);
  }

  Calls().clear();
  // 150.7 rounds to 151, then lowering the maximum to 100 pulls it down to 100, both without a
  // logged call.
  far.SetValue(150.7f);
  EXPECT_EQ(far.value, 151);
  far.SetMaxValue(100);
  EXPECT_EQ(far.value, 100) << "a narrower range pulls the value in";
  sens.SetWholeNumbers(true);
  EXPECT_EQ(sens.value, 10);
  far.interactable = false;
  EXPECT_FALSE(far.Drag(50));
  EXPECT_EQ(Calls(), Log{}) << "code never fires, nor does a slider that is not interactable";
}

TEST_F(SliderTest, DragToFollowsTheDirectionAndAReversedRangeStillClamps) {
  ui::Slider& s = S("Canvas/Sensitivity");
  // With a range of 0 to 10 the normalized value is a plain fraction of the rect. x = 150 lies 50
  // of 200 pixels in, giving 0.25 from the left or 0.75 from the right, and y = 110 lies 10 of 50
  // pixels below the top, giving 0.2 or 0.8.
  s.SetMinValue(0);
  const gui::Rect rect{100, 100, 200, 50};
  struct Case {
    ui::SliderDirection direction;
    math::Vec2 point;
    float normalized;
  };
  const Case cases[] = {
      {ui::SliderDirection::kLeftToRight, {150, 0}, 0.25f},
      {ui::SliderDirection::kRightToLeft, {150, 0}, 0.75f},
      {ui::SliderDirection::kBottomToTop, {0, 110}, 0.8f},
      {ui::SliderDirection::kTopToBottom, {0, 110}, 0.2f},
      {ui::SliderDirection::kLeftToRight, {900, 0}, 1.0f},
      {ui::SliderDirection::kLeftToRight, {-5, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    s.direction = c.direction;
    s.DragTo(c.point, rect);
    EXPECT_NEAR(s.NormalizedValue(), c.normalized, 1e-5f) << static_cast<int>(c.direction);
  }
  // The limits are written straight to the fields, so the range stays reversed. Dragging must
  // still clamp between the smaller and the larger one: -3 ends at 0 and 12 at 10.
  s.minValue = 10;
  s.maxValue = 0;
  s.Drag(-3);
  EXPECT_EQ(s.value, 0);
  s.Drag(12);
  EXPECT_EQ(s.value, 10);
}

}  // namespace
