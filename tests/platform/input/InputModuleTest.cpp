/*
 * Checks that the input module turns queued events and scripted input into per-frame data that
 * engine components can read. One test lets a component record the snapshot in its Tick; the other
 * compares the pointer events and typed text of each frame as a whole list. Events queued between
 * frames become visible only when the next frame runs, and that frame replaces what the last one
 * showed.
 */
#include "platform/input/InputModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace input {
namespace {

// Records what a component sees of the snapshot in its Tick.
class FireReader : public engine::Component {
 public:
  std::vector<ButtonState> fire;
  std::vector<math::Vec2> move;
  void Tick() override {
    // Read again in every Tick, since the snapshot changes with each frame.
    const InputSnapshot& s = engine().Get<InputModule>().snapshot();
    fire.push_back(s.fire);
    move.push_back(s.move);
  }
};

TEST(InputModuleTest, ScriptedInputReachesComponentsThroughEngineFrames) {
  engine::Engine eng({.screenWidth = 1000, .screenHeight = 500});
  InputModule& input = eng.Get<InputModule>();
  auto* reader = eng.CreateObject("Player")->AddComponent<FireReader>();
  eng.Frame(1 / 60.0f);  // the reader starts in this frame's start pass, then ticks

  ScriptedInput script;
  script.move = {0, 2};
  script.fire = true;
  input.SetScripted(script);
  for (int i = 0; i < 3; ++i)
    eng.Frame(1 / 60.0f);
  input.ClearScripted();
  eng.Frame(1 / 60.0f);

  // One entry for each frame: one before the script, three with fire held, of which only the first
  // is a press, and one after clearing, which carries the release.
  const std::vector<ButtonState> expected = {{false, false, false},
                                             {true, true, false},
                                             {true, false, false},
                                             {true, false, false},
                                             {false, false, true}};
  EXPECT_EQ(reader->fire, expected);
  // Entry 1 is the first scripted frame; its move of (0, 2) comes out as (0, 1).
  EXPECT_EQ(reader->move[1], math::Vec2(0, 1)) << "move is clamped per axis";
  EXPECT_EQ(input.touchControls().ToPixels({1, 1}), math::Vec2(1000, 500))
      << "the controls follow the screen";
}

TEST(InputModuleTest, PointerEventsAndTypedTextLastOneFrameInArrivalOrder) {
  engine::Engine eng;
  InputModule& input = eng.Get<InputModule>();
  using K = PointerEvent::Kind;
  struct Seen {
    K kind;
    int id;
    math::Vec2 position;
    bool primary;
    // Lets whole event lists be compared at once, so an extra, missing or reordered event fails
    // the test.
    bool operator==(const Seen&) const = default;
  };
  auto seen = [&] {
    std::vector<Seen> out;
    for (const PointerEvent& e : input.pointerEvents())
      out.push_back({e.kind, e.id, e.position, e.primary});
    return out;
  };

  input.MouseMove({1, 1});
  input.MouseMove({5, 5});  // merged into one move
  input.MouseButtonDown(MouseButton::kLeft);
  input.TouchDown(7, {50, 50});  // a finger while the mouse is the primary pointer
  input.TouchMove(7, {60, 60});
  input.MouseButtonUp(MouseButton::kLeft);
  input.TouchDown(7, {70, 70});  // already down: ignored
  input.TextInput("Añ");
  input.TextInput("a");
  EXPECT_TRUE(input.pointerEvents().empty()) << "nothing shows before the frame's input phase";
  eng.Frame(1 / 60.0f);
  // The second TouchDown for finger 7 leaves no entry, and the mouse stays primary until its own
  // release at the end of the list.
  EXPECT_EQ(seen(), (std::vector<Seen>{{K::kMove, kMouseTouchId, {5, 5}, true},
                                       {K::kDown, kMouseTouchId, {5, 5}, true},
                                       {K::kDown, 7, {50, 50}, false},
                                       {K::kMove, 7, {60, 60}, false},
                                       {K::kUp, kMouseTouchId, {5, 5}, true}}));
  EXPECT_EQ(input.typedText(), "Aña");

  input.TouchDown(8, {80, 80});  // the primary pointer is free again: the next one down takes it
  input.SetPointerCaptured(true);
  // The pointer is captured by now, so neither this press nor the move after it may appear in the
  // list below.
  input.MouseButtonDown(MouseButton::kLeft);  // the shooter's mouse reaches no widget
  input.MouseMove({9, 9});
  input.ReleaseAll();
  eng.Frame(1 / 60.0f);
  // Finger 7 was never lifted, so ReleaseAll cancels it as well, after the primary finger 8.
  // Cancels carry the position (0, 0), not the finger's last place.
  EXPECT_EQ(seen(), (std::vector<Seen>{{K::kDown, 8, {80, 80}, true},
                                       {K::kCancel, 8, {0, 0}, true},
                                       {K::kCancel, 7, {0, 0}, false}}));
  EXPECT_EQ(input.typedText(), "");
  // A frame with no new input must come up empty, which shows that the cancels were not kept.
  eng.Frame(1 / 60.0f);
  EXPECT_TRUE(input.pointerEvents().empty());
}

}  // namespace
}  // namespace input
