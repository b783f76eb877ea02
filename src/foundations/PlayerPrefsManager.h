#pragma once
// PlayerPrefsManager: the one place where the game's persistent progress and settings are named.
//
// Class-wide operations only (no instance, no state) over store::DefaultStore(). Nothing is cached: every
// getter reads the store and every setter commits at once, so a value survives the app being killed right
// after the call. Other code never spells a key; the one exception is "Game Type" (kGameTypeKey), which the
// in-game pause menu and the game's answer to the framework's player controller (FrameworkHooks) read and
// write directly.
//
// Kinds: every key holds a 32-bit integer except "Sensitivity" (float) and "PlayerName" (text). A key never
// written reads 0, 0.0f or "". A value outside its documented range is stored and returned unchanged; each
// reader decides what unknown values mean.
//
// Flags (FirstRun2, IsGDPRSet, AmbientSound, AmbientMusic, AmbientColor, IsPlayerNameSet, RateGame,
// SwipeTut, AutoFireMode) are integers: 3 means true, anything else false. Their getters return the stored
// integer as it is and their setters store the integer given; writers pass kTrue or kFalse, readers test
// with IsSet().
//
// Main thread only.
#include <string>
#include <string_view>

namespace game {

class PlayerPrefsManager {
 public:
  PlayerPrefsManager() = delete;

  static constexpr int kTrue = 3;
  static constexpr int kFalse = 0;
  static bool IsSet(int flagValue) { return flagValue == kTrue; }

  // Read and written directly by the pause menu and the player controller (0, 1 or 2; 0 when never written).
  static constexpr const char* kGameTypeKey = "Game Type";

  // "FirstRun2" (flag): the first-run defaults were written.
  static int GetFirstRun();
  static void SetFirstRun(int value);
  // "IsGDPRSet" (flag): the player answered the consent panel.
  static int GetIsGDPRSet();
  static void SetIsGDPRSet(int value);
  // "GDPRValue": 0 personalised ads, 1 non-personalised.
  static int GetGDPRValue();
  static void SetGDPRValue(int value);
  // "AmbientSound" (flag): sound effects on.
  static int GetAmbientSound();
  static void SetAmbientSound(int value);
  // "AmbientMusic" (flag): background music on.
  static int GetAmbientMusic();
  static void SetAmbientMusic(int value);
  // "AmbientColor" (flag): the settings screen's colour-enhancement toggle.
  static int GetAmbientColor();
  static void SetAmbientColor(int value);
  // "Quality": rendering quality level, 0 low, 3 medium, 5 high.
  static int GetQuality();
  static void SetQuality(int value);
  // Whether a quality was ever stored (a fresh install has none until the boot writes the defaults).
  static bool HasQuality();
  // "Resolution": 506, 720 or 1080.
  static int GetResolution();
  static void SetResolution(int value);
  // "PlayerName" (text): the player's display name.
  static std::string GetPlayerName();
  static void SetPlayerName(std::string_view value);
  // "IsPlayerNameSet" (flag): a name was entered.
  static int GetIsPlayerNameSet();
  static void SetIsPlayerNameSet(int value);
  // "Cash": the player's in-game cash. SetCash ADDS `value` to the stored cash (0 when absent); a negative
  // value lowers it, below zero if need be (never clamped). Like the rest of the game's integer arithmetic
  // it wraps around at the 32-bit limits instead of overflowing.
  static int GetCash();
  static void SetCash(int value);
  // "Map": the selected story, 1 or 2. The setter's name is SetSMap.
  static int GetMap();
  static void SetSMap(int value);
  // "GameMode": the mode button pressed on the mode page (1 pays per kill; 3 jumps to level 11 of story one).
  static int GetGameMode();
  static void SetGameMode(int value);
  // "GameDifficulty": 0 easy, 1 medium, 2 hard, 3 impossible.
  static int GetGameDifficulty();
  static void SetGameDifficulty(int value);
  // Whether a difficulty was ever stored (the boot stores 1 on the first run; a bare test store has none).
  static bool HasGameDifficulty();
  // "CurrentLevelOfStoryOne" / "CurrentLevelOfStoryTwo": the chosen level number (1-based) of each story.
  static int GetCurrentLevelOfStoryOne();
  static void SetCurrentLevelOfStoryOne(int value);
  static int GetCurrentLevelOfStoryTwo();
  static void SetCurrentLevelOfStoryTwo(int value);
  // "LevelsOfStory_One" / "LevelsOfStory_Two": each story's progress (unlock) count.
  static int GetLevelsOfStory_One();
  static void SetLevelsOfStory_One(int value);
  static int GetLevelsOfStory_Two();
  static void SetLevelsOfStory_Two(int value);
  // "CurrentlySelectedGun": 0-based index of the selected weapon.
  static int GetCurrentlySelectedGun();
  static void SetCurrentlySelectedGun(int value);
  // "CurrentlySelectedPlayer": 0-based index of the selected character.
  static int GetCurrentlySelectedCharacter();
  static void SetCurrentlySelectedCharacter(int value);
  // "RateGame" (flag): the rating prompt was answered.
  static int GetRateGame();
  static void SetRateGame(int value);
  // "Sensitivity" (float): look sensitivity.
  static float GetSensitivity();
  static void SetSensitivity(float value);
  // "FAR": the camera's far clipping distance in metres. A first start stores kFirstRunFAR (the view
  // distance slider's start in the content): a level's farthest enemy, about 116 m from where the player
  // starts, stays clear of the fade into the horizon over the last quarter of the distance.
  static constexpr int kFirstRunFAR = 160;
  static int GetFAR();
  static void SetFAR(int value);
  // "SwipeTut" (flag): the menu tutorial was finished.
  static int GetTutorials();
  static void SetTutorials(int value);
  // "Next": hand-off from the level run to the menu scene (3 weapon selection, 2 level selection, else main).
  static int GetNext();
  static void SetNext(int value);
  // "ShowFPS" (flag): the frame-time overlay shows in the gameplay scenes (the settings screen's switch).
  static int GetShowFPS();
  static void SetShowFPS(int value);
  // "AutoFireMode" (flag): the weapon fires by itself.
  static int GetAutoFireMode();
  static void SetAutoFireMode(int value);

  // Deletes every key of the store ("Game Type" included): the next boot finds "FirstRun2" at 0 and writes
  // the first-run defaults again.
  static void DeleteAllData();
};

}  // namespace game
