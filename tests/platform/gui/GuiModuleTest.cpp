/*
 * Runs the GUI module inside a real engine and checks that a component's OnGui is called each
 * frame, and that queued presses and pointer input arrive at its buttons. The menu counts its
 * clicks, so a test acts between frames, runs a frame and then compares the counters. Button lists
 * and press results describe the latest pass, so they are read after the frame that produced them.
 */
#include "platform/gui/GuiModule.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"

namespace gui {
namespace {

// An immediate-mode pause menu: two buttons while shown.
class PauseMenu : public engine::Component {
 public:
  int resumed = 0;
  int restarted = 0;
  float passWidth = 0;
  void OnGui(Gui& gui) override {
    passWidth = gui.ScreenWidth();
    if (gui.Button({100, 100, 200, 40}, "Resume Game")) ++resumed;
    // The spaces around the text are deliberate: lookups and presses for "Restart Map" must still
    // match.
    if (gui.Button({100, 150, 200, 40}, "  Restart Map ")) ++restarted;
  }
};

class GuiModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = &eng.Get<GuiModule>();
    // Found after the GUI module is requested, because that request is what adds the input module
    // to the engine.
    input = eng.Find<input::InputModule>();
    menu = eng.CreateObject("PauseMenu")->AddComponent<PauseMenu>();
  }
  void Frame() { eng.Frame(1 / 60.0f); }
  engine::Engine eng;
  GuiModule* module = nullptr;
  input::InputModule* input = nullptr;
  PauseMenu* menu = nullptr;
};

TEST_F(GuiModuleTest, ComponentsDrawInEveryFrameAndQueuedPressesReachTheirButtons) {
  ASSERT_NE(input, nullptr) << "the GUI module brings the input module it reads";
  Frame();
  EXPECT_EQ(menu->passWidth, 1280);
  ASSERT_EQ(module->LastPassButtons().size(), 2u);
  ASSERT_TRUE(module->FindButton("Restart Map"));
  EXPECT_EQ(module->FindButton("Restart Map")->rect, (Rect{100, 150, 200, 40}));
  EXPECT_TRUE(module->CoversPoint({150, 120}));
  // Resume ends at y = 140 and Restart starts at 150, so 145 falls in the gap between them.
  EXPECT_FALSE(module->CoversPoint({150, 145}));

  module->PressButton("Restart Map");
  module->PressButton("Quit");
  EXPECT_EQ(menu->restarted, 0) << "a queued press waits for the next pass";
  Frame();
  EXPECT_EQ(menu->restarted, 1);
  ASSERT_EQ(module->LastPressResults().size(), 2u);
  EXPECT_TRUE(module->LastPressResults()[0].found);
  EXPECT_FALSE(module->LastPressResults()[1].found);

  menu->SetEnabled(false);
  Frame();
  EXPECT_TRUE(module->LastPassButtons().empty()) << "a disabled component draws nothing";
  eng.SetScreenSize(1920, 1080);
  menu->SetEnabled(true);
  Frame();
  EXPECT_EQ(menu->passWidth, 1920);
}

TEST_F(GuiModuleTest, ThePrimaryPointerClicksWhateverFingersOthersHold) {
  Frame();
  input->Tap({150, 120});  // a tap shorter than a frame
  Frame();
  EXPECT_EQ(menu->resumed, 1);

  // Finger 1 goes down first and becomes the GUI's pointer. It is held on Restart while finger 2
  // taps Resume, so only its own release counts, giving restarted = 1 and leaving resumed at 1.
  input->TouchDown(1, {150, 170});
  Frame();
  input->Tap({150, 120}, 2);  // a second finger: not the GUI's pointer
  Frame();
  input->TouchUp(1, {150, 170});
  Frame();
  EXPECT_EQ(menu->resumed, 1);
  EXPECT_EQ(menu->restarted, 1);

  input->TouchDown(3, {150, 120});
  Frame();
  input->ReleaseAll();  // a cancelled press clicks nothing
  Frame();
  EXPECT_EQ(menu->resumed, 1);
}

}  // namespace
}  // namespace gui
