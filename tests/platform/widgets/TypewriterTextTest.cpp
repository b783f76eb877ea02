/*
 * Steps an engine in fixed 0.1 s frames and compares a label's text after each one with the
 * characters that should be due by then. The fixture puts the label and the typer on one object
 * and runs a frame before each test, so typing starts on a component that is already running.
 * Expected lists therefore read as timelines, one entry per frame. The tests cover the timing, the
 * choice of clock, the ways typing can end, and the calls that are refused and logged.
 */
#include "platform/widgets/TypewriterText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using Texts = std::vector<std::string>;
constexpr float kDt = 0.1f;

class TypewriterTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = eng.CreateObject("Guide");
    label = object->AddComponent<ui::Text>();
    label->text = "authored";
    typer = object->AddComponent<widgets::TypewriterText>();
    // Ten characters a second against 0.1 s frames makes one character due per frame, which the
    // expected lists below rely on.
    typer->charactersPerSecond = 10;
    eng.Frame(kDt);  // started, and time has begun
  }
  // The label after each of `frames` frames.
  Texts Run(int frames) {
    Texts out;
    for (int i = 0; i < frames; ++i) {
      eng.Frame(kDt);
      out.push_back(label->text);
    }
    return out;
  }

  engine::Engine eng;
  engine::GameObject* object = nullptr;
  ui::Text* label = nullptr;
  widgets::TypewriterText* typer = nullptr;
};

TEST_F(TypewriterTextTest, RevealsOneCharacterAtATimeAfterTheDelay) {
  std::vector<std::string> clicks;
  typer->onCharacterTyped = [&](std::string_view c) { clicks.emplace_back(c); };

  typer->StartTyping("né!", 0.25f);
  EXPECT_EQ(label->text, "") << "the label is emptied at once";
  EXPECT_TRUE(typer->isTyping);
  // Character i is due at 0.25 + i / 10 s: the frames end at 0.1, 0.2, 0.3, 0.4, 0.5.
  EXPECT_EQ(Run(5), (Texts{"", "", "n", "né", "né!"})) << "a two-byte letter is one character";
  EXPECT_FALSE(typer->isTyping);
  EXPECT_EQ(clicks, (std::vector<std::string>{"n", "é", "!"}));

  clicks.clear();
  // One character is now due every 0.04 s. The frame ending at 0.1 s covers those due at 0, 0.04
  // and 0.08 ("abc"), the next one those up to 0.20 ("abcdef"), and the third the last, due at
  // 0.24.
  typer->charactersPerSecond = 25;
  typer->StartTyping("abcdefg");
  EXPECT_EQ(label->text, "a") << "without a delay the first character shows at once";
  EXPECT_EQ(Run(3), (Texts{"abc", "abcdef", "abcdefg"})) << "several characters in one frame when due";
  EXPECT_EQ(clicks.size(), 7u) << "one call per character, however many share a frame";

  // A rate of zero means no pacing: the whole text appears in the first frame that reaches the
  // delay.
  typer->charactersPerSecond = 0;
  typer->StartTyping("all at once", 0.1f);
  EXPECT_EQ(Run(1), (Texts{"all at once"}));
  EXPECT_FALSE(typer->isTyping);
}

TEST_F(TypewriterTextTest, TheClockIsScaledGameTimeUnlessToldOtherwise) {
  struct Case {
    bool unscaled;
    Texts paused;
  };
  // The characters are due at 0.05, 0.15 and 0.25 s, so a clock that ignores the pause shows one
  // more in each frame. The scaled clock stands still and the label stays empty until the scale is
  // 1 again.
  for (const Case& c : {Case{false, {"", "", ""}}, Case{true, {"a", "ab", "abc"}}}) {
    SCOPED_TRACE(c.unscaled ? "unscaled" : "scaled");
    eng.SetTimeScale(1);
    typer->useUnscaledTime = c.unscaled;
    typer->StartTyping("abc", 0.05f);
    eng.SetTimeScale(0);
    EXPECT_EQ(Run(3), c.paused);
    eng.SetTimeScale(1);
    Run(3);
    EXPECT_EQ(label->text, "abc");
  }
}

TEST_F(TypewriterTextTest, StopKeepsWhatWasTypedAndARestartBeginsAgain) {
  typer->StartTyping("Hello");
  // "H" shows at once and each of the two frames adds a letter, which gives "Hel".
  Run(2);
  typer->Stop();
  EXPECT_FALSE(typer->isTyping);
  EXPECT_EQ(Run(3), (Texts{"Hel", "Hel", "Hel"})) << "stopping leaves the typed part";

  // Restart through the registry, as a scene binding or a scenario's call does.
  const engine::Operation* start = typer->Type()->FindOperation("StartTyping");
  ASSERT_NE(start, nullptr);
  const engine::Arg args[] = {std::string("Agent ! Here"), 0.0f};
  start->invoke(*typer, args);
  EXPECT_EQ(label->text, "A");
  typer->StartTyping("Bye");
  EXPECT_EQ(label->text, "B") << "a new text replaces the one being typed";
  // "Bye" is complete after two frames; the other three show that a finished text stays put.
  EXPECT_EQ(Run(5).back(), "Bye");

  typer->StartTyping("Skip me");
  typer->Complete();
  EXPECT_EQ(label->text, "Skip me");
  EXPECT_FALSE(typer->isTyping);
  EXPECT_EQ(Run(1), (Texts{"Skip me"}));

  typer->StartTyping("Hidden");
  object->SetActive(false);
  EXPECT_FALSE(typer->isTyping) << "hiding the object ends the typing";
  object->SetActive(true);
  EXPECT_EQ(Run(3), (Texts{"H", "H", "H"})) << "and showing it again does not resume it";
}

TEST_F(TypewriterTextTest, WithoutALabelOrWhileHiddenNothingIsTyped) {
  engine::Log::SetEcho(false);
  const std::uint64_t mark = engine::Log::Mark();
  auto* bare = eng.CreateObject("Bare")->AddComponent<widgets::TypewriterText>();
  bare->StartTyping("x");
  EXPECT_FALSE(bare->isTyping);

  object->SetActive(false);
  typer->StartTyping("x");
  EXPECT_FALSE(typer->isTyping);
  // The refused call leaves the label as it was, so the check for an inactive object comes before
  // the label is emptied.
  EXPECT_EQ(label->text, "authored");
  engine::Log::SetEcho(true);

  // The mark was taken before both refused calls, so these are their two lines, in call order.
  const auto lines = engine::Log::LinesSince(mark);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("'Bare': no Text"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'Guide': StartTyping while the object is inactive"), std::string::npos)
      << lines[1];
}

}  // namespace
