#pragma once
// GameStateManager: the one controller of a level run in a gameplay scene.
//
// The level configuration (LevelManager) hands it the level in its own before-first-tick step; from then
// on it shows the gameplay HUD, starts the enemy activation, runs the optional countdown with its alarm,
// shows short messages over the HUD, pauses and resumes through the engine's time scale and ends the run:
// success (all enemies dead, or a hostage freed) pays the level's reward, raises the story's unlock count
// and may offer the rating prompt; failure (player death) or time over shows the fail screen. The
// end-screen buttons write the hand-off value "Next" and load the menu scene.
//
// Lifecycle:
// - OnCreate publishes the controller as `instance` (cleared by the engine when it is destroyed).
// - OnStart hides the HUD and stops the countdown. It must run before the hand-over, which shows the HUD
//   and starts the countdown; the execution order (-20, before LevelManager's -10) guarantees it.
// - Tick runs the countdown step while `useTimeLimit`; it runs at time scale 0 too, where the frame's
//   scaled delta is 0 and the countdown stands still.
// - The menu input (Escape, the touch controls' pause button) does what the pause button and the pause
//   screen's resume do: it pauses a live run (pause button shown, no end screen, time running) and resumes
//   a paused one. A pause menu registered with the player's controller takes the menu input instead.
//
// States of a run and their time scale: set-up (as the previous scene left it), running (1), paused (0),
// ending (unchanged; countdown off), complete screen (0), fail screen (0), time-over screen (1: the game
// runs on behind it), leaving (1). A run ends once: the first end screen to come up (complete, fail or
// time over) stays, later ends are ignored, and neither a resume nor anything else restarts the
// countdown once an end is scheduled. The start of play switches the player's controls on and every end
// screen switches them off (input::InputModule::SetPlayerControls).
//
// Every reference is optional: an empty one skips its step.
#include <string>

#include "foundations/GameData.h"
#include "foundations/InfoDialoge.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/SlidersScript.h"

namespace game {

class LevelManager;

class GameStateManager : public engine::Component {
 public:
  // The controller of the loaded gameplay scene; set on creation.
  static engine::Ref<GameStateManager> instance;

  engine::DataRef<GameData> gameData;
  // The level configuration handed over by SetCurrentLevelObjective.
  engine::Ref<LevelManager> currentActiveLevel;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::GameObject> timeBar;
  engine::Ref<engine::GameObject> gameplayScreen;
  bool useTimeLimit = false;
  engine::Ref<ui::Text> timeText;
  // Short in-level messages.
  engine::Ref<ui::Text> objectiveDuringGameplay;
  // Countdown state; both are replaced at the hand-over. `minutes` holds a whole number.
  float seconds = 59;
  float minutes = 0;
  // The audio source on the controller's own object, taken before the first tick.
  engine::Ref<audio::AudioSource> source;
  // Clip names: level complete, time over, the ten-second warning.
  std::string winEffect;
  std::string loseEffect;
  std::string alarm;
  // The warning has sounded in this run.
  bool alarmCheck = false;
  engine::Ref<engine::GameObject> gamePauseScreen;
  // The countdown advances only while this is true.
  bool timeCheck = false;
  engine::Ref<engine::GameObject> levelCompletedScreen;
  // The complete screen's NEXT button: hidden after the last level of a story (there is no next level to
  // play), shown otherwise.
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> gameRateScreen;
  // The current level's cash reward, looked up at the hand-over.
  int levelCash = 0;
  // Extra cash collected during the run.
  int cashForCurrentLevel = 0;
  // The "Cash earned" line of the complete screen.
  engine::Ref<ui::Text> currentEarnedCash;
  // 1 when the app starts, raised at every level completion; survives scene loads. The rating prompt shows
  // on the completions that find it even (the 2nd, 4th, ... after each start).
  static int rateScreenCounter;
  // The fail screen, for both player death and time over.
  engine::Ref<engine::GameObject> levelFailScreen;
  // The "Time Over." line of the fail screen.
  engine::Ref<ui::Text> timesUpText;
  engine::Ref<engine::GameObject> miniMap;
  bool useMinimap = false;
  // The menu scene the end screens load.
  std::string canvasSceneName = "Menus";
  // Shown while the menu scene loads.
  engine::Ref<engine::GameObject> loading;

  // --- the in-level settings panel (GameStateManagerSettings.cpp)
  // -------------------------------------------- The click source; its scene object is active exactly while
  // sound is on.
  engine::Ref<audio::AudioSource> buttonAudioSource;
  // The level's music; its scene object is active exactly while music is on.
  engine::Ref<audio::AudioSource> bgMusicAudioSource;
  // The panel's sensitivity and view-distance sliders.
  engine::Ref<SlidersScript> sliderSettings;
  engine::Ref<ui::Toggle> ambientSound;
  engine::Ref<ui::Toggle> ambientMusic;

  // --- rewarded videos: the complete screen's double reward, the skip of the fail, time-over and pause
  // screens ---------------------------------------------------------------------------------------------
  // The complete screen's double-reward button, hidden once the reward is doubled.
  engine::Ref<engine::GameObject> doubleRewardBtn;
  // The skip-level offer panel and the double-reward offer panel; each closes with the message it leads to.
  engine::Ref<engine::GameObject> skipLevel;
  engine::Ref<engine::GameObject> doubleReward;
  // The scene's message dialog.
  engine::Ref<InfoDialoge> infoDialoge;

  void OnCreate() override;
  void OnActivate() override { InitializeSettings(); }
  void OnStart() override;
  void Tick() override;

  // Brings the panel's switches and sliders in line with the stored settings and applies them.
  void InitializeSettings();
  // Bound to the switches: store the switch (3 or 0), apply it, play the click (silent once sound is off).
  void Set_AmbientSound();
  void Set_AmbientMusic();
  void TurnSound();
  void TurnMusic();

  // Ask the rewarded-video service for a video: the engine ad service, then the Audience Network, then
  // AdMob; with none, "Video Failed to load" (the offer's panel closes with it). Bound to the offers.
  void DoubleRewardVideo();
  void SkipLevelWatchVideo();
  // Pays the level's cash a second time and says so; the engine ad service's finished video calls it, the
  // tick calls GoogleRewardDouble for the other networks' raised flag.
  void DoubleTheReward();
  void GoogleRewardDouble();
  // A paid skip: "Level Completed !" (its close hides the skip panel, the fail and the pause screen) and the
  // complete end at once, from a live run or from the fail, time-over or pause screen. It pays once: after
  // the level is complete a further skip does nothing.
  void SkipTheLevel();
  // An engine ad service video for either offer failed or was skipped.
  void RewardedVideoFailed();

  // --- called by other components ----------------------------------------------------------------------
  // The hand-over: time scale 1, copies the level's countdown and minimap settings, looks up the reward
  // of the stored story and level, then OkButton().
  void SetCurrentLevelObjective(LevelManager* currentLevel);
  // Start of play: countdown on, HUD shown, enemy activation started.
  void OkButton();
  // Stops the countdown at once and schedules the complete end (LevelCompleted()) after `time` seconds of
  // scaled time: a pause holds it back. Every call schedules its own run.
  void LevelCompleted(float time);
  // The same for the fail end (LevelFailed()). The player controller's death calls LevelFailed(3).
  void LevelFailed(float time);
  // The complete end: rating prompt test, analytics, unlock count, reward paid and shown, complete screen
  // (without NEXT after the story's last level), win sound, time scale 0. Does nothing once the run has
  // ended (complete, fail or time over; see the .cpp for why).
  void LevelCompleted();
  // The fail end: analytics, fail screen without the "Time Over." line, time scale 0. Does nothing once
  // the run has ended.
  void LevelFailed();
  // Shows `s` in the message label until further notice.
  void SetObjectiveInGameplay(const std::string& s);
  // Shows `s` and hides the label after `hideTime` scaled seconds. A later message does not cancel an
  // earlier hide: that hide also hides the later message.
  void SetObjectiveInGameplay(const std::string& s, float hideTime);
  // Clears and hides the message label.
  void HideObjGPText();
  void CalculateCashForLevel(int c);

  // The start of an end screen (`which`: "complete", "fail", "time-over"): false, logged, when the run has
  // already ended; otherwise marks it ended and switches the player's controls off (OkButton switches
  // them on).
  bool BeginEnd(const char* which);
  // An end screen is up (complete, fail or time over); the complete end has run. The moments that take the
  // view over (BulletCamera, DeathView) read them: nothing of theirs may touch the time scale or the view
  // of an end screen.
  bool EndShown() const { return endShown_; }
  bool Completed() const { return completed_; }
  // The stored level is the last of its story's designer table (false outside the two stories).
  bool LastLevelOfStory() const;
  // The menu input's pause and resume (see the top of this file); each tick.
  void MenuInputPause();
  // The countdown step (each tick while `useTimeLimit`; nothing while `timeCheck` is false).
  void TimeDown();
  // Time over: time scale 1, countdown off, fail screen with "Time Over.", label "00:00" (once per run).
  void TimeFailed();

  // --- bound in the scene --------------------------------------------------------------------------------
  void PauseGame();
  void ResumeGame();
  void SkipCutScene();
  // End-screen navigation: each writes "Next" (3 retry, 0 main menu, 2 level list, 3 next level) and
  // loads `canvasSceneName`.
  void RetryButton();
  void MainMenuButton();
  void LevelsButton();
  void NextButton();
  void SetTrue(engine::GameObject* target);
  void SetFalse(engine::GameObject* target);
  void ToggleObject(engine::GameObject* target);
  int GetTotalCash();
  void SaveScore(int s);

  static void Describe(engine::TypeBuilder<GameStateManager>& b);
  static void DescribeSettings(engine::TypeBuilder<GameStateManager>& b);

 private:
  // The binding form of SetObjectiveInGameplay: a positive `hideTime` hides the message after that long,
  // none (or 0) keeps it shown.
  void SetObjectiveInGameplayBound(std::string s, float hideTime);
  void LeaveTo(int next);

  // An end is scheduled (the victory or the death wait), or an end screen is up (complete, fail, time
  // over): each run ends once, and its countdown never starts again.
  bool endPending_ = false;
  bool endShown_ = false;
  // The complete end has run (its reward is paid); and a paid skip is taking the run there now.
  bool completed_ = false;
  bool skipPaying_ = false;
  // What the countdown label shows now (-1: rebuild it at the next tick).
  int shownMinutes_ = -1;
  int shownSeconds_ = -1;
};

}  // namespace game
