/*
 * Tests a radial image that empties over five seconds each time its screen is activated and raises
 * a static event when it reaches zero. The fixture loads the screen inactive and counts the events
 * through a subscription; the tests then switch the screen on and step time. Both the running out
 * and an early Stop are covered.
 */
#include "level/LeveFailWaitRadial.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"

namespace leveltest {
namespace {

class LeveFailWaitRadialTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The radial starts hidden and at 0.3, so the tests can tell that activation shows it and
    // fills it to 1.
    ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([{"name": "FailScreen", "active": false, "components": [
        {"type": "LeveFailWaitRadial", "radial": "FailScreen/Radial"}],
      "children": [{"name": "Radial", "active": false, "components": [{"type": "Image", "fillAmount": 0.3}]}]}])"))),
              "");
    Frames(1);
    screen = eng.FindObject("FailScreen");
    radial = eng.FindObject("FailScreen/Radial")->GetComponent<ui::Image>();
    subscription = game::LeveFailWaitRadial::Radial.Subscribe([this] { ++raised; });
  }
  void TearDown() override {
    // The event is static and outlives the fixture, while the handler holds this; left subscribed,
    // it would write to a destroyed object in a later test.
    game::LeveFailWaitRadial::Radial.Unsubscribe(subscription);
    LevelTest::TearDown();
  }
  engine::GameObject* screen = nullptr;
  ui::Image* radial = nullptr;
  int subscription = 0;
  int raised = 0;
};

TEST_F(LeveFailWaitRadialTest, EmptiesInFiveSecondsOfGameTimeAndRaisesOnce) {
  screen->SetActive(true);
  EXPECT_TRUE(radial->gameObject().activeInHierarchy());
  EXPECT_EQ(radial->fillAmount, 1);
  // Half of the five seconds, so half of the fill.
  Run(2.5f);
  EXPECT_NEAR(radial->fillAmount, 0.5f, 1e-5);
  eng.SetTimeScale(0);
  Run(10);
  EXPECT_NEAR(radial->fillAmount, 0.5f, 1e-5) << "a paused game holds the radial";
  eng.SetTimeScale(1);
  // 2.5 + 2.375 = 4.875 s of game time, which leaves 1/40 of the fill for the last frame.
  Run(2.375f);
  EXPECT_GT(radial->fillAmount, 0);
  EXPECT_EQ(raised, 0);
  Frames(1);
  EXPECT_EQ(radial->fillAmount, 0);
  EXPECT_EQ(raised, 1);
  // Staying at zero must not raise the event again.
  Run(3);
  EXPECT_EQ(raised, 1);

  // Every activation starts it over.
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_EQ(radial->fillAmount, 1);
  Run(5);
  EXPECT_EQ(raised, 2);
}

TEST_F(LeveFailWaitRadialTest, StopHidesItAtFull) {
  screen->SetActive(true);
  Run(1);
  auto* wait = screen->GetComponent<game::LeveFailWaitRadial>();
  // One second in, the fill has dropped to about 0.8; Stop has to put it back to 1 as well as hide
  // the image.
  wait->Stop();
  EXPECT_TRUE(wait->stop);
  EXPECT_FALSE(radial->gameObject().activeSelf());
  EXPECT_EQ(radial->fillAmount, 1);
  // Longer than a full run, so a countdown that went on unseen would raise the event.
  Run(6);
  EXPECT_EQ(radial->fillAmount, 1);
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace leveltest
