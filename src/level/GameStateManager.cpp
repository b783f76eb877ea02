#include "level/GameStateManager.h"

#include <cmath>

#include "foundations/PlayerPrefsManager.h"
#include "level/EnemyManager.h"
#include "level/LevelManager.h"
#include "level/LevelStats.h"
#include "level/Visibility.h"
#include "platform/analytics/DefaultReporter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "services/AdsManager.h"

namespace game {

engine::Ref<GameStateManager> GameStateManager::instance;
int GameStateManager::rateScreenCounter = 1;

namespace {

using Prefs = PlayerPrefsManager;

// The stored current level of story `map` (1 or 2).
int StoredLevel(int map) {
  return map == 1 ? Prefs::GetCurrentLevelOfStoryOne() : Prefs::GetCurrentLevelOfStoryTwo();
}

// The reward table of story `map` (1 or 2): one entry per level, so its length is the story's level count.
const std::vector<int>& CashTable(const GameData& data, int map) {
  return map == 1 ? data.levelCash_StoryOne : data.levelCash_StoryTwo;
}

// "level_complete_1" / "level_fail_2" ...: `prefix` + the story, with the story's current level number.
// Other "Map" values send nothing.
void ReportLevelEvent(const char* prefix) {
  const int map = Prefs::GetMap();
  if (map != 1 && map != 2) return;
  const int level = StoredLevel(map);
  analytics::Reporter().Send(std::string(prefix) + std::to_string(map),
                             {{"level_index", std::to_string(level)}});
}

// A whole number of the countdown as the label shows it, "0" put in front below 10.
std::string TwoDigits(float value) {
  const int whole = static_cast<int>(std::floor(value));
  return (value < 10 ? "0" : "") + std::to_string(whole);
}

void PlayOnce(const engine::Ref<audio::AudioSource>& source, const std::string& clip) {
  if (source && !clip.empty()) source->PlayOneShot(clip);
}

void SetLabel(const engine::Ref<ui::Text>& label, std::string_view text) {
  if (label) label->SetText(text);
}

}  // namespace

void GameStateManager::OnCreate() {
  instance = this;
}

void GameStateManager::OnStart() {
  timeCheck = false;
  source = gameObject().GetComponent<audio::AudioSource>();
  SetShown(timeBar, false);
  SetShown(pauseButton, false);
  SetShown(gameplayScreen, false);
}

void GameStateManager::Tick() {
  if (useTimeLimit) TimeDown();
  // The tick runs at time scale 0 too, so a video's reward arrives on the end screens. Each flag is cleared
  // before its reward is paid: one raise pays once.
  if (AdsManager* ads = AdsManager::instance.Get()) {
    if (ads->doubleReward.exchange(false)) GoogleRewardDouble();
    if (ads->skipLevel.exchange(false)) SkipTheLevel();
  }
  MenuInputPause();
}

void GameStateManager::DoubleRewardVideo() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!(ads && ads->ShowRewardedVideo(AdsManager::kDoubleReward)) && infoDialoge)
    infoDialoge->ShowInformation("Video Failed to load", doubleReward.Get());
}

void GameStateManager::SkipLevelWatchVideo() {
  AdsManager* ads = AdsManager::instance.Get();
  if (!(ads && ads->ShowRewardedVideo(AdsManager::kSkipLevel)) && infoDialoge)
    infoDialoge->ShowInformation("Video Failed to load", skipLevel.Get());
}

void GameStateManager::DoubleTheReward() {
  SetShown(doubleRewardBtn, false);
  const int total = GetTotalCash();
  Prefs::SetCash(total);
  SetLabel(currentEarnedCash, "Cash earned : " + std::to_string(2 * total));
  if (infoDialoge) infoDialoge->ShowInformation("Doubled the reward", doubleReward.Get());
}

void GameStateManager::GoogleRewardDouble() {
  DoubleTheReward();
}

void GameStateManager::SkipTheLevel() {
  if (completed_) {
    engine::Log::Info("GameStateManager: the level is already complete; a further skip pays nothing");
    return;
  }
  if (infoDialoge)
    infoDialoge->ShowInformation("Level Completed !", {skipLevel, levelFailScreen, gamePauseScreen});
  // The player paid for this end with a video: it replaces a fail or time-over end already on screen.
  skipPaying_ = true;
  LevelCompleted();
  skipPaying_ = false;
}

void GameStateManager::RewardedVideoFailed() {
  if (infoDialoge) infoDialoge->ShowInformation("No video found! Try again later.");
}

void GameStateManager::MenuInputPause() {
  const auto* input = engine().Find<input::InputModule>();
  if (!input || !input->snapshot().menu.pressedThisFrame) return;
  // A pause menu registered with the player owns the menu input; this one must not open under it.
  if (const auto* player = engine().FindFirst<fps::PlayerController>(); player && player->mainMenu) return;
  if (IsShown(gamePauseScreen)) {
    ResumeGame();
    return;
  }
  if (IsShown(pauseButton) && !endShown_ && engine().time().timeScale > 0) PauseGame();
}

void GameStateManager::SetCurrentLevelObjective(LevelManager* currentLevel) {
  engine().SetTimeScale(1);
  currentActiveLevel = currentLevel;
  if (currentLevel) {
    useTimeLimit = currentLevel->useTime;
    seconds = currentLevel->seconds;
    minutes = currentLevel->minutes;
    useMinimap = currentLevel->useMinimap;
  } else {
    engine::Log::Error(
        "GameStateManager: SetCurrentLevelObjective was given no LevelManager; the countdown "
        "and minimap settings stay as they are");
  }

  // The reward of the stored level; a level number outside the designer table keeps the old value (a
  // number past the story's end can be stored by NextButton after the last level).
  const int map = Prefs::GetMap();
  if (map == 1 || map == 2) {
    const int level = StoredLevel(map);
    if (!gameData) {
      engine::Log::Error("GameStateManager: no gameData is set; the level's reward cannot be looked up");
    } else {
      const std::vector<int>& table = CashTable(*gameData, map);
      // In 64 bits: a stored level of INT_MIN must read as outside the table, not overflow.
      const long long index = static_cast<long long>(level) - 1;
      if (index >= 0 && index < static_cast<long long>(table.size()))
        levelCash = table[static_cast<std::size_t>(index)];
      else
        engine::Log::Error("GameStateManager: level " + std::to_string(level) + " of story " +
                           std::to_string(map) + " has no entry in " + gameData.name + "'s levelCash_Story" +
                           (map == 1 ? "One" : "Two") + " (" + std::to_string(table.size()) +
                           " entries); the reward stays " + std::to_string(levelCash));
    }
  }
  OkButton();
}

void GameStateManager::OkButton() {
  engine().Get<input::InputModule>().SetPlayerControls(true);
  timeCheck = true;
  shownMinutes_ = shownSeconds_ = -1;
  SetShown(timeBar, useTimeLimit);
  SetShown(miniMap, useMinimap);
  SetShown(pauseButton, true);
  SetShown(gameplayScreen, true);
  if (EnemyManager::instance)
    EnemyManager::instance->ActivateAllEnemies();
  else
    engine::Log::Error("GameStateManager: the scene has no EnemyManager; enemies are not switched on");
}

void GameStateManager::TimeDown() {
  if (!timeCheck) return;
  if (seconds > 0) {
    seconds -= engine().time().deltaTime;
    // The last frame of a minute can take seconds just below 0; the label then reads :00, not :0-1 (the
    // next tick rolls the minute over or ends the time).
    const float shown = std::max(seconds, 0.0f);
    // The label changes once a second; it is rebuilt only then (no text building in a steady frame).
    const int wholeMinutes = static_cast<int>(std::floor(minutes));
    const int wholeSeconds = static_cast<int>(std::floor(shown));
    if (wholeMinutes != shownMinutes_ || wholeSeconds != shownSeconds_) {
      shownMinutes_ = wholeMinutes;
      shownSeconds_ = wholeSeconds;
      SetLabel(timeText, TwoDigits(minutes) + ":" + TwoDigits(shown));
    }
  } else {
    seconds = 59;
    if (minutes >= 1) {
      minutes -= 1;
    } else {
      seconds = 0;
      minutes = 0;
      SetLabel(timeText, "0:00");
      shownMinutes_ = shownSeconds_ = -1;
    }
  }
  if (minutes <= 0 && seconds <= 10 && !alarmCheck) {
    alarmCheck = true;
    PlayOnce(source, alarm);
  }
  if (minutes <= 0 && seconds <= 0) {
    PlayOnce(source, loseEffect);
    TimeFailed();
  }
}

void GameStateManager::TimeFailed() {
  if (!BeginEnd("time-over")) return;
  if (LevelStats::instance) LevelStats::instance->ShowFail(/*timeOver=*/true);
  engine().SetTimeScale(1);
  timeCheck = false;
  SetShown(levelFailScreen, true);
  SetShown(timesUpText, true);
  SetLabel(timesUpText, "Time Over.");
  SetLabel(timeText, "00:00");
  shownMinutes_ = shownSeconds_ = -1;
}

void GameStateManager::LevelCompleted(float time) {
  timeCheck = false;
  endPending_ = true;
  Schedule("LevelCompleted", time, [this] { LevelCompleted(); });
}

void GameStateManager::LevelFailed(float time) {
  timeCheck = false;
  endPending_ = true;
  Schedule("LevelFailed", time, [this] { LevelFailed(); });
}

void GameStateManager::LevelCompleted() {
  timeCheck = false;
  if (!BeginEnd("complete")) return;
  completed_ = true;

  if (!Prefs::IsSet(Prefs::GetRateGame()) && rateScreenCounter % 2 == 0) SetShown(gameRateScreen, true);
  ReportLevelEvent("level_complete_");
  ++rateScreenCounter;

  const int map = Prefs::GetMap();
  if (map == 1 && Prefs::GetCurrentLevelOfStoryOne() == Prefs::GetLevelsOfStory_One())
    Prefs::SetLevelsOfStory_One(Prefs::GetLevelsOfStory_One() + 1);
  if (map == 2 && Prefs::GetCurrentLevelOfStoryTwo() == Prefs::GetLevelsOfStory_Two())
    Prefs::SetLevelsOfStory_Two(Prefs::GetLevelsOfStory_Two() + 1);

  const int total = GetTotalCash();
  SetLabel(currentEarnedCash, "Cash earned : " + std::to_string(total));
  if (LevelStats::instance) LevelStats::instance->ShowComplete();
  Prefs::SetCash(total);
  SetShown(nextButton, !LastLevelOfStory());
  SetShown(levelCompletedScreen, true);
  PlayOnce(source, winEffect);
  engine().SetTimeScale(0);
}

bool GameStateManager::BeginEnd(const char* which) {
  // A run ends once. Two complete ends can fall due in the same frame (the last kill and a freed hostage,
  // or a mine blast after the last kill), and the game runs on behind the time-over screen, where a last
  // kill or a death would still schedule one: a second end would pay the reward, or report the run,
  // twice, or rewrite the screen that is up.
  // The one exception is a skip the player paid for with a video on the fail, time-over or pause screen.
  if (endShown_ && !(skipPaying_ && !completed_)) {
    engine::Log::Info(std::string("GameStateManager: the run has already ended; a further ") + which +
                      " end is ignored");
    return false;
  }
  endShown_ = true;
  // The end screen's buttons are the player's controls now; the time-over screen lets the game run on
  // behind it, where the gun would otherwise still fire at a click.
  engine().Get<input::InputModule>().SetPlayerControls(false);
  return true;
}

bool GameStateManager::LastLevelOfStory() const {
  const int map = Prefs::GetMap();
  if ((map != 1 && map != 2) || !gameData) return false;
  // NEXT past the story's last level would start a level that has no record, no enemies and no reward.
  return StoredLevel(map) >= static_cast<int>(CashTable(*gameData, map).size());
}

void GameStateManager::LevelFailed() {
  timeCheck = false;
  if (!BeginEnd("fail")) return;
  ReportLevelEvent("level_fail_");
  if (LevelStats::instance) LevelStats::instance->ShowFail(/*timeOver=*/false);
  SetShown(levelFailScreen, true);
  engine().SetTimeScale(0);
  SetShown(timesUpText, false);
}

void GameStateManager::SetObjectiveInGameplay(const std::string& s) {
  SetLabel(objectiveDuringGameplay, "");
  SetLabel(objectiveDuringGameplay, s);
  SetShown(objectiveDuringGameplay, true);
}

void GameStateManager::SetObjectiveInGameplay(const std::string& s, float hideTime) {
  SetObjectiveInGameplay(s);
  Invoke("HideObjGPText", hideTime);
}

void GameStateManager::SetObjectiveInGameplayBound(std::string s, float hideTime) {
  if (hideTime > 0)
    SetObjectiveInGameplay(s, hideTime);
  else
    SetObjectiveInGameplay(s);
}

void GameStateManager::HideObjGPText() {
  SetLabel(objectiveDuringGameplay, "");
  SetShown(objectiveDuringGameplay, false);
}

void GameStateManager::CalculateCashForLevel(int c) {
  cashForCurrentLevel += c;
}

void GameStateManager::PauseGame() {
  SetShown(gamePauseScreen, true);
  engine().SetTimeScale(0);
}

void GameStateManager::ResumeGame() {
  engine().SetTimeScale(1);
  // Back to a running countdown, unless an end already stopped it: a pause during the victory wait must
  // not let the clock run out behind the coming complete screen.
  timeCheck = !endPending_ && !endShown_;
  SetShown(gamePauseScreen, false);
}

void GameStateManager::SkipCutScene() {
  engine().SetTimeScale(1);
}

void GameStateManager::LeaveTo(int next) {
  SetShown(loading, true);
  engine().SetTimeScale(1);
  Prefs::SetNext(next);
  engine().LoadScene(canvasSceneName);
}

void GameStateManager::RetryButton() {
  LeaveTo(3);
}
void GameStateManager::MainMenuButton() {
  LeaveTo(0);
}
void GameStateManager::LevelsButton() {
  LeaveTo(2);
}

void GameStateManager::NextButton() {
  const int map = Prefs::GetMap();
  if (map == 1)
    Prefs::SetCurrentLevelOfStoryOne(Prefs::GetCurrentLevelOfStoryOne() + 1);
  else if (map == 2)
    Prefs::SetCurrentLevelOfStoryTwo(Prefs::GetCurrentLevelOfStoryTwo() + 1);
  Prefs::SetNext(3);
  SetShown(loading, true);
  engine().SetTimeScale(1);
  engine().LoadScene(canvasSceneName);
}

void GameStateManager::SetTrue(engine::GameObject* target) {
  if (target) target->SetActive(true);
}

void GameStateManager::SetFalse(engine::GameObject* target) {
  if (target) target->SetActive(false);
}

void GameStateManager::ToggleObject(engine::GameObject* target) {
  if (target) target->SetActive(!target->activeSelf());
}

int GameStateManager::GetTotalCash() {
  return levelCash + cashForCurrentLevel;
}

void GameStateManager::SaveScore(int s) {
  Prefs::SetCash(s);
}

void GameStateManager::Describe(engine::TypeBuilder<GameStateManager>& b) {
  using G = GameStateManager;
  DescribeSettings(b);
  b.Field("gameData", &G::gameData)
      .Field("currentActiveLevel", &G::currentActiveLevel)
      .Field("pauseButton", &G::pauseButton)
      .Field("timeBar", &G::timeBar)
      .Field("gameplayScreen", &G::gameplayScreen)
      .Field("useTimeLimit", &G::useTimeLimit)
      .Field("timeText", &G::timeText)
      .Field("objectiveDuringGameplay", &G::objectiveDuringGameplay)
      .Field("seconds", &G::seconds)
      .Field("minutes", &G::minutes)
      .Field("source", &G::source)
      .Field("winEffect", &G::winEffect)
      .Field("loseEffect", &G::loseEffect)
      .Field("alarm", &G::alarm)
      .Field("alarmCheck", &G::alarmCheck)
      .Field("gamePauseScreen", &G::gamePauseScreen)
      .Field("timeCheck", &G::timeCheck)
      .Field("levelCompletedScreen", &G::levelCompletedScreen)
      .Field("nextButton", &G::nextButton)
      .Field("gameRateScreen", &G::gameRateScreen)
      .Field("levelCash", &G::levelCash)
      .Field("cashForCurrentLevel", &G::cashForCurrentLevel)
      .Field("currentEarnedCash", &G::currentEarnedCash)
      .Field("levelFailScreen", &G::levelFailScreen)
      .Field("timesUpText", &G::timesUpText)
      .Field("miniMap", &G::miniMap)
      .Field("useMinimap", &G::useMinimap)
      .Field("canvasSceneName", &G::canvasSceneName)
      .Field("loading", &G::loading)
      .Field("doubleRewardBtn", &G::doubleRewardBtn)
      .Field("skipLevel", &G::skipLevel)
      .Field("doubleReward", &G::doubleReward)
      .Field("infoDialoge", &G::infoDialoge);
  b.Op("SetCurrentLevelObjective", &G::SetCurrentLevelObjective)
      .Op("OkButton", &G::OkButton)
      .Op("LevelCompleted", static_cast<void (G::*)(float)>(&G::LevelCompleted))
      .Op("LevelFailed", static_cast<void (G::*)(float)>(&G::LevelFailed))
      .Op("SetObjectiveInGameplay", &G::SetObjectiveInGameplayBound)
      .Op("HideObjGPText", &G::HideObjGPText)
      .Op("CalculateCashForLevel", &G::CalculateCashForLevel)
      .Op("PauseGame", &G::PauseGame)
      .Op("ResumeGame", &G::ResumeGame)
      .Op("SkipCutScene", &G::SkipCutScene)
      .Op("RetryButton", &G::RetryButton)
      .Op("MainMenuButton", &G::MainMenuButton)
      .Op("LevelsButton", &G::LevelsButton)
      .Op("NextButton", &G::NextButton)
      .Op("SetTrue", &G::SetTrue)
      .Op("SetFalse", &G::SetFalse)
      .Op("ToggleObject", &G::ToggleObject)
      .Op("GetTotalCash", &G::GetTotalCash)
      .Op("SaveScore", &G::SaveScore)
      .Op("DoubleRewardVideo", &G::DoubleRewardVideo)
      .Op("SkipLevelWatchVideo", &G::SkipLevelWatchVideo)
      .Op("DoubleTheReward", &G::DoubleTheReward)
      .Op("GoogleRewardDouble", &G::GoogleRewardDouble)
      .Op("SkipTheLevel", &G::SkipTheLevel)
      .Op("RewardedVideoFailed", &G::RewardedVideoFailed);
  b.ExecutionOrder(-20);
}

LONGSHOT_REGISTER(GameStateManager);

}  // namespace game
