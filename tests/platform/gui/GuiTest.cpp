/*
 * Drives the immediate-mode GUI directly, without an engine: pointer events or presses are queued,
 * a pass is drawn between BeginPass and EndPass, and the results are read back. Clicks come from
 * the return value of Button during the pass, while draw commands, button lists and press results
 * are read once it has ended. Most tests draw the same small menu, so command 0 is its box and
 * commands 1 and 2 are its buttons.
 */
#include "platform/gui/Gui.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gui {
namespace {

constexpr Rect kResume{100, 100, 200, 40};
constexpr Rect kRestart{100, 150, 200, 40};
constexpr math::Vec2 kInsideResume{150, 120};
constexpr math::Vec2 kInsideRestart{150, 170};
constexpr math::Vec2 kOutside{500, 500};

// Draws the two-button menu of one pass and returns which were clicked.
struct Clicks {
  bool resume = false;
  bool restart = false;
};
Clicks MenuPass(Gui& gui) {
  gui.BeginPass(800, 600);
  gui.Box({90, 60, 220, 140}, "Menu");
  Clicks clicks;
  clicks.resume = gui.Button(kResume, "Resume Game");
  clicks.restart = gui.Button(kRestart, "Restart Map");
  gui.EndPass();
  return clicks;
}

TEST(GuiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  struct Case {
    const char* name;
    math::Vec2 press, release;
    // False puts press and release in front of one single pass; true draws passes while the
    // pointer is still down.
    bool releaseInLaterPass;
    bool resumeClicked, restartClicked;
  };
  const Case cases[] = {
      {"tap inside within one pass", kInsideResume, kInsideResume, false, true, false},
      {"press, then release inside a later pass", kInsideResume, kInsideResume, true, true, false},
      {"press inside, release outside", kInsideResume, kOutside, true, false, false},
      {"press outside, release inside", kOutside, kInsideResume, true, false, false},
      {"press on one button, release on another", kInsideResume, kInsideRestart, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui gui;
    // One pass before any pointer event, so the buttons have already been drawn once when the
    // press arrives.
    MenuPass(gui);
    gui.PointerDown(c.press);
    if (c.releaseInLaterPass) {
      const Clicks whileHeld = MenuPass(gui);
      EXPECT_FALSE(whileHeld.resume || whileHeld.restart) << "a press alone never clicks";
      // The pointer reaches the release point while still held, so a pass sees it over the other
      // button or outside before it is let go.
      gui.PointerMove(c.release);
      EXPECT_FALSE(MenuPass(gui).resume) << "moving while held never clicks";
    }
    gui.PointerUp(c.release);
    // Pointer events take effect in the pass drawn after them, so the click shows up here and not
    // in PointerUp.
    const Clicks clicks = MenuPass(gui);
    EXPECT_EQ(clicks.resume, c.resumeClicked);
    EXPECT_EQ(clicks.restart, c.restartClicked);
    const Clicks after = MenuPass(gui);
    EXPECT_FALSE(after.resume || after.restart) << "a click is reported in one pass only";
  }
}

TEST(GuiTest, HeldButtonShowsActiveStateAndHoverFollowsPointer) {
  Gui gui;
  gui.PointerDown(kInsideResume);
  MenuPass(gui);
  // Index 1 because the menu's box is command 0.
  const DrawCommand& resume = gui.Commands()[1];
  EXPECT_TRUE(resume.held);
  EXPECT_TRUE(resume.hovered);
  EXPECT_EQ(resume.textColor, gui.skin.button.active.textColor);
  EXPECT_EQ(resume.background, gui.skin.button.active.background);

  // The pointer now hovers over Restart while Resume keeps the hold, so held and hovered belong to
  // different buttons.
  gui.PointerMove(kInsideRestart);
  MenuPass(gui);
  EXPECT_TRUE(gui.Commands()[1].held) << "still held after leaving it";
  EXPECT_FALSE(gui.Commands()[1].hovered);
  EXPECT_FALSE(gui.Commands()[2].held);
  EXPECT_TRUE(gui.Commands()[2].hovered);
  EXPECT_EQ(gui.Commands()[2].background, gui.skin.button.hover.background);
}

TEST(GuiTest, QueuedPressGoesToTheFirstButtonWithThatTrimmedText) {
  Gui gui;
  // Leading spaces and a trailing tab here, single spaces on the first button, none on the second:
  // the three texts are equal only once trimmed.
  gui.PressButton("  Resume Game\t");
  gui.BeginPass(800, 600);
  const bool first = gui.Button(kResume, " Resume Game ");
  const bool second = gui.Button(kRestart, "Resume Game");
  gui.EndPass();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second) << "only the first matching button takes the press";
  ASSERT_EQ(gui.LastPressResults().size(), 1u);
  EXPECT_TRUE(gui.LastPressResults()[0].found);
  EXPECT_EQ(gui.LastPressResults()[0].rect, kResume);
  // This pass draws no box, so the first button is command 0.
  EXPECT_TRUE(gui.Commands()[0].clicked);

  // The press was consumed: the next pass neither clicks nor reports it again.
  EXPECT_FALSE(MenuPass(gui).resume);
  EXPECT_TRUE(gui.LastPressResults().empty());
}

TEST(GuiTest, QueuedPressWithoutItsButtonIsReportedAndLogged) {
  Gui gui;
  // Marks the current place in the log, so that only lines written by this pass are searched.
  const auto mark = engine::Log::Mark();
  gui.PressButton("Exit Game");
  const Clicks clicks = MenuPass(gui);
  EXPECT_FALSE(clicks.resume || clicks.restart);
  ASSERT_EQ(gui.LastPressResults().size(), 1u);
  EXPECT_EQ(gui.LastPressResults()[0].text, "Exit Game");
  EXPECT_FALSE(gui.LastPressResults()[0].found);
  const auto lines = engine::Log::LinesSince(mark);
  // One line has to contain both the missing press and the list of buttons; finding them in
  // separate lines is not enough.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("'Exit Game'") != std::string::npos &&
           l.find("'Resume Game', 'Restart Map'") != std::string::npos;
  })) << "the log names the press and the buttons there were";
}

TEST(GuiTest, RecordsCommandsWithResolvedStyleAndTint) {
  Gui gui;
  gui.skin.font = "Menu Font";
  // A copy, so the changes below reach only the box that is given this style and leave the skin as
  // it was.
  Style title = gui.skin.box;
  title.fontSize = 22;
  title.normal.textColor = {1, 1, 1, 1};
  title.alignment = Alignment::kMiddleCenter;

  gui.BeginPass(1280, 720);
  // Set after BeginPass, because starting a pass puts the tint back to white.
  gui.color = {0.5f, 1, 1, 0.5f};
  gui.Box({10, 20, 300, 40}, "Velk - Main Menu", &title);
  gui.contentColor = {1, 0, 1, 1};
  gui.Label({10, 70, 300, 20}, "hint");
  gui.Button({10, 100, 300, 40}, "Give All Weapons");
  gui.EndPass();

  const auto commands = gui.Commands();
  ASSERT_EQ(commands.size(), 3u);
  const DrawCommand& box = commands[0];
  EXPECT_EQ(box.kind, DrawCommand::Kind::kBox);
  EXPECT_EQ(box.rect, (Rect{10, 20, 300, 40}));
  EXPECT_EQ(box.text, "Velk - Main Menu");
  EXPECT_EQ(box.fontSize, 22);
  EXPECT_EQ(box.alignment, Alignment::kMiddleCenter);
  EXPECT_EQ(box.font, "Menu Font");
  // The title's white text multiplied by the tint, channel by channel: (1, 1, 1, 1) * (0.5, 1, 1,
  // 0.5).
  EXPECT_EQ(box.textColor, (math::Color{0.5f, 1, 1, 0.5f}));
  const math::Color bg = gui.skin.box.normal.background;
  // The overall tint also scales the background, alpha included, which copying the style left at
  // the skin's value.
  EXPECT_EQ(box.background, (math::Color{bg.r * 0.5f, bg.g, bg.b, bg.a * 0.5f}));

  const DrawCommand& label = commands[1];
  EXPECT_EQ(label.kind, DrawCommand::Kind::kLabel);
  EXPECT_EQ(label.fontSize, gui.skin.fontSize) << "font size 0 takes the skin's";
  const math::Color lt = gui.skin.label.normal.textColor;
  // Both tints multiply: (0.5, 1, 1, 0.5) * (1, 0, 1, 1) = (0.5, 0, 1, 0.5), so green drops out
  // whatever the skin's colour is.
  EXPECT_EQ(label.textColor, (math::Color{lt.r * 0.5f, 0, lt.b, lt.a * 0.5f})) << "content colour tints text";

  EXPECT_EQ(commands[2].kind, DrawCommand::Kind::kButton);
  ASSERT_EQ(gui.LastPassButtons().size(), 1u);
  EXPECT_EQ(gui.LastPassButtons()[0].text, "Give All Weapons");
  ASSERT_TRUE(gui.FindButton(" Give All Weapons ").has_value());
  EXPECT_EQ(gui.FindButton("Give All Weapons")->rect, (Rect{10, 100, 300, 40}));
  // Trimming is the only leeway: a text that is merely the beginning of a button's text does not
  // match.
  EXPECT_FALSE(gui.FindButton("Give All").has_value());

  // Every pass starts untinted; the recorded pass stays readable while the next one is drawn.
  gui.BeginPass(1280, 720);
  EXPECT_EQ(gui.color, (math::Color{1, 1, 1, 1}));
  gui.Box({0, 0, 1, 1}, "other");
  // The open pass has already recorded a box, but Commands still returns the three of the finished
  // pass until EndPass.
  EXPECT_EQ(gui.Commands().size(), 3u);
  EXPECT_EQ(gui.Commands()[0].text, "Velk - Main Menu");
  gui.EndPass();
  ASSERT_EQ(gui.Commands().size(), 1u);
  // Equal to the skin's own colour, which shows that the tint of the pass before has not leaked
  // in.
  EXPECT_EQ(gui.Commands()[0].background, gui.skin.box.normal.background);
  EXPECT_TRUE(gui.LastPassButtons().empty());
}

TEST(GuiTest, ElementsOutsideAPassAreIgnored) {
  Gui gui;
  // The calls below are made wrongly on purpose, so log echo is off for them and is turned on
  // again before the other checks.
  engine::Log::SetEcho(false);
  EXPECT_FALSE(gui.Button(kResume, "Resume Game"));
  gui.Box(kResume, "x");
  engine::Log::SetEcho(true);
  EXPECT_TRUE(gui.Commands().empty());
  // Nothing was begun, so no pass may be counted either.
  EXPECT_EQ(gui.PassCount(), 0u);
}

}  // namespace
}  // namespace gui
