/*
 * Drives a level from the hand-over to its end and checks what the player sees, what is stored and
 * what is reported. Each test loads a gameplay scene and runs one frame to get past the start
 * step, then calls the controller through Gsm() or lets frames run the countdown and the scheduled
 * ends. Results are read back from the HUD and screen objects, the preferences, the recorded
 * events and the time scale. Time moves in steps of 1/8 s, so delays can be checked to the exact
 * frame. The last tests add a rewarded-video service and a message dialog.
 */
#include "level/GameStateManager.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/LevelManager.h"
#include "platform/ads/AdsModule.h"
#include "platform/store/DefaultStore.h"
#include "services/AdsManager.h"

namespace leveltest {
namespace {

using game::PlayerPrefsManager;

class GameStateManagerTest : public LevelTest {
 protected:
  // Loads the test scene with a LevelManager of these fields, story `map` at `level`, and runs one frame
  // (the controller's start step, then the hand-over).
  void Start(const Json& levelFields, int map = 1, int level = 1) {
    // The story and level must be stored before Load, because the level's start step reads them in
    // the first frame. A map other than 1 or 2 stores no level at all.
    PlayerPrefsManager::SetSMap(map);
    if (map == 1) PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
    if (map == 2) PlayerPrefsManager::SetCurrentLevelOfStoryTwo(level);
    // A failed ASSERT returns from this helper only; the calling test would go on with its own
    // checks.
    ASSERT_EQ(Load(GameplayScene(levelFields)), "");
    Frames(1);
  }
  // Without the time limit no time over can cut in, so a test may run for many seconds and see
  // just the end it scheduled itself.
  void StartUntimed(int map = 1, int level = 1) { Start({{"useTime", false}}, map, level); }
};

TEST_F(GameStateManagerTest, HandOverShowsTheHudAndCopiesTheLevelsSettings) {
  Start({{"useTime", false}, {"useMinimap", true}, {"seconds", 30}, {"minutes", 4}});
  EXPECT_TRUE(Active("HUD/Pause"));
  EXPECT_TRUE(Active("HUD"));
  EXPECT_FALSE(Active("HUD/TimeBar"));
  EXPECT_TRUE(Active("HUD/MiniMap"));
  // timeCheck is set even though the level has no time limit: it says that play is running, while
  // useTimeLimit says whether the countdown applies.
  EXPECT_TRUE(Gsm().timeCheck);
  EXPECT_FALSE(Gsm().useTimeLimit);
  EXPECT_EQ(Gsm().seconds, 30);
  EXPECT_EQ(Gsm().minutes, 4);
  EXPECT_EQ(Gsm().currentActiveLevel.Get(), eng.FindObject("Level")->GetComponent<game::LevelManager>());
  EXPECT_EQ(Gsm().source.Get(), eng.FindObject("Game")->GetComponent<audio::AudioSource>());
}

TEST_F(GameStateManagerTest, RewardComesFromTheStorysTableAtLevelMinusOne) {
  struct Case {
    int map, level, cash;
  };
  // Level 3 of story one reads index 2 and gives 200; level 1 of story two reads index 0 and gives
  // 500. Story 0 has no table and level 9 lies past the end of story one's, so both give 0.
  for (const Case c : {Case{1, 3, 200}, Case{2, 1, 500}, Case{0, 2, 0}, Case{1, 9, 0}}) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
    StartUntimed(c.map, c.level);
    EXPECT_EQ(Gsm().levelCash, c.cash);
    // Also without a reward to look up, play starts.
    EXPECT_TRUE(Active("HUD/Pause"));
    EXPECT_TRUE(Gsm().timeCheck);
  }
}

// The countdown's label after each of the first ticks: minutes and seconds with a leading 0 below 10,
// seconds rounded down after the frame's time is taken off, a full minute rolling over to 59 first.
TEST_F(GameStateManagerTest, CountdownLabel) {
  struct Case {
    float minutes, seconds;
    std::vector<std::string> labels;  // after frame 1, 2, ...
  };
  // With 1/8 s per frame, 59 becomes 58.875 and then 58.75, both shown as 58; 5.1 becomes 4.975,
  // shown as 04; and 10 becomes 9.875, shown as 09.
  const Case cases[] = {
      {0, 59, {"00:58", "00:58"}},
      {2, 0, {"--:--", "01:58"}},  // the first tick only rolls the minute over
      {12, 5.1f, {"12:04", "12:04"}},
      {0, 10, {"00:09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + ":" + std::to_string(c.seconds));
    Start({{"minutes", c.minutes}, {"seconds", c.seconds}});
    EXPECT_TRUE(Active("HUD/TimeBar"));
    for (std::size_t i = 0; i < c.labels.size(); ++i) {
      // Start has already run the first tick, so the first label is checked without another frame.
      if (i > 0) Frames(1);
      EXPECT_EQ(TextAt("HUD/TimeBar/Time"), c.labels[i]) << "frame " << i + 1;
    }
  }
  Start({{"minutes", 2}, {"seconds", 0}});
  // 2:00 became 1:59 exactly: the tick that rolls the minute over takes no frame time off, which
  // is why the label above is still unset after it.
  EXPECT_EQ(Gsm().minutes, 1);
  EXPECT_EQ(Gsm().seconds, 59);
}

TEST_F(GameStateManagerTest, AlarmSoundsOnceInTheLastTenSecondsOfTheLastMinute) {
  Start({{"minutes", 0}, {"seconds", 12}});
  // Start's frame leaves 11.875 s, and 1.5 s more leave 10.375, just above the limit. The next
  // second brings it to 9.375 and sets the alarm.
  Run(1.5f);
  EXPECT_FALSE(Gsm().alarmCheck);
  Run(1);
  EXPECT_TRUE(Gsm().alarmCheck);

  Start({{"minutes", 1}, {"seconds", 12}});
  // 8.875 s are left on the seconds here, but minutes is still 1.
  Run(3);
  EXPECT_FALSE(Gsm().alarmCheck) << "ten seconds left of a minute that is not the last";
}

TEST_F(GameStateManagerTest, TimeOverShowsTheFailScreenAndLeavesTheGameRunning) {
  PlayerPrefsManager::SetCash(40);
  PlayerPrefsManager::SetLevelsOfStory_One(1);
  // 1.05 s at 1/8 s frames ends one frame with the seconds just below 0: the label never shows it.
  Start({{"minutes", 0}, {"seconds", 1.05f}});
  bool sawNegative = false;
  // Start took the first 1/8 s, so 0.925 s remain. The eighth pass goes from 0.05 to -0.075, and
  // the passes after it show that the label then stays free of a minus sign.
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    sawNegative |= TextAt("HUD/TimeBar/Time").find('-') != std::string::npos;
  }
  EXPECT_FALSE(sawNegative);
  EXPECT_TRUE(Active("Screens/Fail"));
  EXPECT_TRUE(Active("Screens/Fail/TimesUp"));
  EXPECT_EQ(TextAt("Screens/Fail/TimesUp"), "Time Over.");
  EXPECT_EQ(TextAt("HUD/TimeBar/Time"), "00:00");
  // Unlike an end through LevelFailed, which sets the time scale to 0, time over leaves it at 1.
  EXPECT_EQ(eng.time().timeScale, 1);
  EXPECT_FALSE(Gsm().timeCheck);
  EXPECT_TRUE(Gsm().alarmCheck);
  EXPECT_EQ(EventNames(), std::vector<std::string>{}) << "time over reports nothing";
  // The stored cash and the unlock count keep the values set before the start: a lost level
  // neither pays nor unlocks.
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 40);
  EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 1);
}

TEST_F(GameStateManagerTest, CompletionPaysTheRewardRaisesTheUnlockCountAndStopsTime) {
  struct Case {
    int map, level, unlockBefore, unlockAfter;
    const char* event;
  };
  // Finishing level 4 with an unlock count of 4 raises it to 5. Replaying level 2 with the count
  // at 4 leaves it alone, so a replay can neither lower nor raise it.
  const Case cases[] = {
      {1, 4, 4, 5, "level_complete_1"},
      {1, 2, 4, 4, "level_complete_1"},
      {2, 3, 3, 4, "level_complete_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " level " + std::to_string(c.level));
    // The cases share one store and one reporter. Both are emptied so that cash, unlock counts and
    // the event count of one case do not leak into the next.
    store::DefaultStore().DeleteAll();
    analytics::ResetReporter();
    auto sink = std::make_shared<analytics::RecordingSink>();
    analytics::Reporter().AddSink(sink);
    PlayerPrefsManager::SetCash(100);
    (c.map == 1 ? PlayerPrefsManager::SetLevelsOfStory_One
                : PlayerPrefsManager::SetLevelsOfStory_Two)(c.unlockBefore);
    StartUntimed(c.map, c.level);
    // Replaces the reward from the story's table, so the sums below do not depend on it: 150 + 20
    // = 170 earned, and 100 + 170 = 270 stored.
    Gsm().levelCash = 150;
    Gsm().CalculateCashForLevel(20);
    Gsm().LevelCompleted(5);
    EXPECT_FALSE(Gsm().timeCheck) << "the countdown stops at once";
    // 4.875 s are 39 frames; the 40th completes the five seconds.
    Run(4.875f);
    EXPECT_FALSE(Active("Screens/Complete"));
    Frames(1);
    EXPECT_TRUE(Active("Screens/Complete"));
    EXPECT_EQ(TextAt("Screens/Complete/Cash"), "Cash earned : 170");
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 270);
    EXPECT_EQ(
        c.map == 1 ? PlayerPrefsManager::GetLevelsOfStory_One() : PlayerPrefsManager::GetLevelsOfStory_Two(),
        c.unlockAfter);
    EXPECT_EQ(eng.time().timeScale, 0);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Events()[0].name, c.event);
    EXPECT_EQ(sink->Events()[0].params, (analytics::Params{{"level_index", std::to_string(c.level)}}));
    // The end screen stopped time; set it going again before the next case.
    eng.SetTimeScale(1);
  }
}

TEST_F(GameStateManagerTest, RatingPromptOnEverySecondCompletionUntilAnswered) {
  std::vector<bool> shown;
  for (int run = 0; run < 4; ++run) {
    // The fourth completion would be due for the prompt again, so answering just before it shows
    // that the answer is what holds the prompt back.
    if (run == 3) PlayerPrefsManager::SetRateGame(PlayerPrefsManager::kTrue);
    StartUntimed();
    // Without a delay the end happens inside the call, so the screens can be read with no frame in
    // between.
    Gsm().LevelCompleted();
    shown.push_back(Active("Screens/Rate"));
    eng.SetTimeScale(1);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, false}));
  // The counter is static and so outlives the scene reloads. It went from 1 to 5 over four
  // completions, counting those that showed no prompt as well.
  EXPECT_EQ(game::GameStateManager::rateScreenCounter, 5);
}

TEST_F(GameStateManagerTest, PauseHoldsTheScheduledEnd) {
  StartUntimed();
  Gsm().LevelCompleted(5);
  // Uses up one of the five seconds before the pause. The 20 paused seconds must not count, which
  // leaves 4 s after the resume: 3.875 s and one frame more.
  Run(1);
  Gsm().PauseGame();
  EXPECT_TRUE(Active("Screens/Pause"));
  Run(20);
  EXPECT_FALSE(Active("Screens/Complete"));
  Gsm().ResumeGame();
  EXPECT_FALSE(Active("Screens/Pause"));
  EXPECT_FALSE(Gsm().timeCheck) << "the resume does not restart the countdown the coming end stopped";
  Run(3.875f);
  EXPECT_FALSE(Active("Screens/Complete"));
  Frames(1);
  EXPECT_TRUE(Active("Screens/Complete"));
}

TEST_F(GameStateManagerTest, FailEndShowsTheFailScreenWithoutTheTimeOverLine) {
  for (int map : {1, 2}) {
    SCOPED_TRACE(map);
    analytics::ResetReporter();
    auto sink = std::make_shared<analytics::RecordingSink>();
    analytics::Reporter().AddSink(sink);
    // Level 2 is used in both stories, so the story shows in the event's suffix alone and the
    // level in its parameter.
    Start({{"minutes", 3}}, map, 2);
    Gsm().LevelFailed(3);
    EXPECT_FALSE(Gsm().timeCheck);
    // 23 frames, one short of the three seconds.
    Run(2.875f);
    EXPECT_FALSE(Active("Screens/Fail"));
    Frames(1);
    EXPECT_TRUE(Active("Screens/Fail"));
    // This line belongs to the countdown running out; a failure for another reason must leave it
    // hidden.
    EXPECT_FALSE(Active("Screens/Fail/TimesUp"));
    EXPECT_EQ(eng.time().timeScale, 0);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Events()[0].name, "level_fail_" + std::to_string(map));
    EXPECT_EQ(sink->Events()[0].params.at("level_index"), "2");
    eng.SetTimeScale(1);
  }
}

// Two complete ends falling due in the same frame (the last kill and a freed hostage) pay once.
TEST_F(GameStateManagerTest, TwoCompleteEndsInOneFramePayOnce) {
  StartUntimed();
  Gsm().levelCash = 150;
  Gsm().LevelCompleted(3);
  // Both ends have the same delay and are scheduled in the same frame, so neither can stop the
  // other before it falls due. The second must do nothing once the first has paid: 150 rather than
  // 300, one event, and the rating counter raised once from 1 to 2.
  Gsm().LevelCompleted(3);
  Run(3);
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 150);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"level_complete_1"});
  EXPECT_EQ(game::GameStateManager::rateScreenCounter, 2);
}

TEST_F(GameStateManagerTest, EndScreenButtonsWriteTheHandOffAndLoadTheMenus) {
  struct Case {
    // A pointer to member, so that one loop can press each of the buttons.
    void (game::GameStateManager::*button)();
    int map, next, levelOne, levelTwo;
  };
  // Next raises the current level of the story being played and no other: 7 to 8 in story two, 2
  // to 3 in story one, and neither in story 0. The other buttons leave both levels as they are.
  const Case cases[] = {
      {&game::GameStateManager::RetryButton, 1, 3, 2, 7},
      {&game::GameStateManager::MainMenuButton, 1, 0, 2, 7},
      {&game::GameStateManager::LevelsButton, 2, 2, 2, 7},
      {&game::GameStateManager::NextButton, 2, 3, 2, 8},
      {&game::GameStateManager::NextButton, 1, 3, 3, 7},
      {&game::GameStateManager::NextButton, 0, 3, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map " + std::to_string(c.map) + " next " + std::to_string(c.next));
    PlayerPrefsManager::SetCurrentLevelOfStoryTwo(7);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(2);
    // -1 is none of the expected values, so a button that writes nothing is caught.
    PlayerPrefsManager::SetNext(-1);
    // Start stores the level again, so it is given the same numbers as above: 7 for story two, 2
    // for story one.
    StartUntimed(c.map, c.map == 2 ? 7 : 2);
    // Ends the level at once and stops time, which gives the button a time scale of 0 to put back
    // to 1.
    Gsm().LevelFailed();
    ASSERT_EQ(eng.time().timeScale, 0);
    (Gsm().*c.button)();
    EXPECT_TRUE(Active("Screens/Loading"));
    EXPECT_EQ(eng.time().timeScale, 1);
    EXPECT_EQ(PlayerPrefsManager::GetNext(), c.next);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentLevelOfStoryOne(), c.levelOne);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentLevelOfStoryTwo(), c.levelTwo);
    // The scene changes with the next frame, not inside the button call. That is why the loading
    // screen can still be seen above, and why instance is empty only after this frame.
    Frames(1);
    EXPECT_EQ(eng.activeSceneName(), "Menus");
    EXPECT_FALSE(game::GameStateManager::instance);
  }
}

TEST_F(GameStateManagerTest, TimedMessageHidesAndAnEarlierHideAlsoHidesALaterMessage) {
  StartUntimed();
  Gsm().SetObjectiveInGameplay("First", 2);
  EXPECT_TRUE(Active("HUD/Message"));
  EXPECT_EQ(TextAt("HUD/Message"), "First");
  Run(1);
  Gsm().SetObjectiveInGameplay("Second", 5);
  EXPECT_EQ(TextAt("HUD/Message"), "Second");
  // Two seconds after "First" its hide falls due and takes "Second" away too, four seconds before
  // that message's own time: a hide is not tied to the message it was scheduled for.
  Run(1);
  EXPECT_FALSE(Active("HUD/Message"));
  EXPECT_EQ(TextAt("HUD/Message"), "");

  // The binding form: without a hide time the message stays.
  Run(5);  // past the hide that "Second" scheduled
  // Looks the method up by name and passes the text alone, the way a call bound in scene data
  // would reach it.
  const engine::Operation* op = Gsm().Type()->FindOperation("SetObjectiveInGameplay");
  ASSERT_NE(op, nullptr);
  const engine::Arg args[] = {std::string("Stay")};
  op->invoke(Gsm(), args);
  Run(10);
  EXPECT_TRUE(Active("HUD/Message"));
  EXPECT_EQ(TextAt("HUD/Message"), "Stay");
}

TEST_F(GameStateManagerTest, ObjectSwitchesAndCashHelpers) {
  StartUntimed();
  engine::GameObject* rate = eng.FindObject("Screens/Rate");
  Gsm().SetTrue(rate);
  EXPECT_TRUE(rate->activeSelf());
  Gsm().ToggleObject(rate);
  EXPECT_FALSE(rate->activeSelf());
  // Switches it on again so that SetFalse has something to change.
  Gsm().ToggleObject(rate);
  Gsm().SetFalse(rate);
  EXPECT_FALSE(rate->activeSelf());
  // A null object must be accepted; there is nothing to check afterwards but that the call
  // returns.
  Gsm().SetTrue(nullptr);

  Gsm().levelCash = 30;
  Gsm().CalculateCashForLevel(12);
  EXPECT_EQ(Gsm().GetTotalCash(), 42);
  PlayerPrefsManager::SetCash(5);
  // Adds to the stored cash instead of replacing it: 5 + 10 = 15.
  Gsm().SaveScore(10);
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 15);

  eng.SetTimeScale(0);
  Gsm().SkipCutScene();
  EXPECT_EQ(eng.time().timeScale, 1);
}

// The level's two video offers, with the rewarded-video service's flags raised by hand (the networks' own
// paths are the service's tests and the ad scenarios) and a message dialog of their own.
class RewardVideoTest : public GameStateManagerTest {
 protected:
  void StartWithOffers(ads::Stock stock = ads::Stock::kNone) {
    PlayerPrefsManager::SetCash(100);
    PlayerPrefsManager::SetLevelsOfStory_One(1);
    // A countdown of two seconds lets a test reach the time over quickly. Start and the frame at
    // the end of this helper use 0.25 s of it.
    Start({{"minutes", 0}, {"seconds", 2}});
    // All three networks get the same stock, so the default leaves no video to be had from any of
    // them.
    eng.Get<ads::AdsModule>().SetInventory({.engine = stock, .audience = stock, .admob = stock});
    service = eng.CreateObject("Ads")->AddComponent<game::AdsManager>();
    auto* dialogRoot = eng.CreateObject("Dialog");
    dialog = dialogRoot->AddComponent<game::InfoDialoge>();
    dialog->infoDialogeMenu = eng.CreateObject("Panel", dialogRoot);
    dialog->infoText = dialog->infoDialogeMenu->AddComponent<ui::Text>();
    dialog->infoDialogeMenu->SetActive(false);
    Gsm().infoDialoge = dialog;
    Gsm().doubleReward = eng.CreateObject("DoubleOffer");
    Gsm().skipLevel = eng.CreateObject("SkipOffer");
    Gsm().doubleRewardBtn = eng.CreateObject("DoubleButton");
    // A fixed reward in place of the table's, set after the hand-over because the hand-over writes
    // this field.
    Gsm().levelCash = 150;
    Frames(1);
  }
  std::string Message() const { return dialog->infoText->text; }

  game::AdsManager* service = nullptr;
  game::InfoDialoge* dialog = nullptr;
};

TEST_F(RewardVideoTest, ADoubledRewardPaysTheLevelsCashAgainOnce) {
  StartWithOffers();
  Gsm().LevelCompleted();
  // 100 + 150. The doubling below adds the level's 150 once more, giving 400 stored and 300 on the
  // label.
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 250);
  service->doubleReward = true;
  Frames(1);  // at time scale 0: the tick still polls
  EXPECT_FALSE(service->doubleReward);
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 400);
  EXPECT_EQ(TextAt("Screens/Complete/Cash"), "Cash earned : 300");
  EXPECT_FALSE(Gsm().doubleRewardBtn->activeSelf());
  EXPECT_EQ(Message(), "Doubled the reward");
  dialog->HideDialoges();
  EXPECT_FALSE(Gsm().doubleReward->activeSelf());
  // The flag was cleared when it was used, so further ticks must not pay again.
  Frames(3);
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 400);
}

TEST_F(RewardVideoTest, APaidSkipCompletesTheLevelAfterATimeOverAndPaysOnce) {
  StartWithOffers();
  // Longer than the 1.75 s left on the countdown.
  Run(2.5f);
  ASSERT_TRUE(Active("Screens/Fail"));
  Gsm().LevelCompleted();  // an unpaid end after the time over stays refused
  EXPECT_FALSE(Active("Screens/Complete"));
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 100);

  // The same end that was just refused is accepted when it comes as a paid skip: it pays 150 on
  // top of 100 and raises the unlock count from 1 to 2.
  service->skipLevel = true;
  Frames(1);
  EXPECT_TRUE(Active("Screens/Complete"));
  EXPECT_EQ(Message(), "Level Completed !");
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 250);
  EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 2);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"level_complete_1"});
  EXPECT_EQ(eng.time().timeScale, 0);
  // Closing the message also closes what lies behind it, here the fail screen and the skip offer.
  dialog->HideDialoges();
  EXPECT_FALSE(Active("Screens/Fail"));
  EXPECT_FALSE(Gsm().skipLevel->activeSelf());

  // Tries a second skip both ways, through the service's flag and by a direct call. Cash, unlock
  // count and events must stay as they were.
  service->skipLevel = true;
  Frames(1);
  Gsm().SkipTheLevel();
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 250);
  EXPECT_EQ(PlayerPrefsManager::GetLevelsOfStory_One(), 2);
  EXPECT_EQ(EventNames().size(), 1u);
}

TEST_F(RewardVideoTest, BothFlagsInOneFramePayTheDoubleFirstThenTheSkip) {
  StartWithOffers();
  service->doubleReward = true;
  service->skipLevel = true;
  // One tick handles both flags. The skip's message is the one left showing because it is set
  // after the double's.
  Frames(1);
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 400);  // 150 doubled, then 150 for the skipped level
  EXPECT_EQ(Message(), "Level Completed !");
  EXPECT_TRUE(Active("Screens/Complete"));
}

TEST_F(RewardVideoTest, WithNoVideoAnywhereTheOfferSaysSoAndClosesWithTheMessage) {
  StartWithOffers(ads::Stock::kNone);
  Run(1);
  Gsm().DoubleRewardVideo();
  EXPECT_EQ(Message(), "Video Failed to load");
  dialog->HideDialoges();
  EXPECT_FALSE(Gsm().doubleReward->activeSelf());
  Gsm().SkipLevelWatchVideo();
  EXPECT_EQ(Message(), "Video Failed to load");
  dialog->HideDialoges();
  EXPECT_FALSE(Gsm().skipLevel->activeSelf());
  // The failure callback has a text of its own, different from the one an offer shows when it
  // finds no stock.
  Gsm().RewardedVideoFailed();
  EXPECT_EQ(Message(), "No video found! Try again later.");
  EXPECT_EQ(PlayerPrefsManager::GetCash(), 100);
}

}  // namespace
}  // namespace leveltest
