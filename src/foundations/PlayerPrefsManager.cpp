/*
 * Stores and reads the player's settings and progress, each function passing one fixed key to the
 * default key-value store. No value is kept in memory here, so two calls in a row can differ if
 * something wrote the key in between. Getters substitute no defaults: a key never written comes
 * back as zero or empty text, and the two Has functions exist where that zero is also a real
 * choice. The setters overwrite, except the one for cash, which adds to what is stored.
 */
#include "foundations/PlayerPrefsManager.h"

#include <cstdint>

#include "platform/store/DefaultStore.h"

namespace game {
namespace {

// The key names and kinds are the stored format of the player's progress: renaming one loses that value
// for every existing player.
constexpr const char* kFirstRun2Key = "FirstRun2";
constexpr const char* kIsGDPRSetKey = "IsGDPRSet";
constexpr const char* kGDPRValueKey = "GDPRValue";
constexpr const char* kAmbientSoundKey = "AmbientSound";
constexpr const char* kAmbientMusicKey = "AmbientMusic";
constexpr const char* kAmbientColorKey = "AmbientColor";
constexpr const char* kQualityKey = "Quality";
constexpr const char* kShowFpsKey = "ShowFPS";
constexpr const char* kResolutionKey = "Resolution";
constexpr const char* kIsPlayerNameSetKey = "IsPlayerNameSet";
constexpr const char* kMapKey = "Map";
constexpr const char* kGameModeKey = "GameMode";
constexpr const char* kGameDifficultyKey = "GameDifficulty";
constexpr const char* kCurrentLevelOfStoryOneKey = "CurrentLevelOfStoryOne";
constexpr const char* kCurrentLevelOfStoryTwoKey = "CurrentLevelOfStoryTwo";
// The underscore is part of these two stored keys, while the CurrentLevelOfStory keys have none.
// Making the spellings match would orphan saved progress.
constexpr const char* kLevelsOfStoryOneKey = "LevelsOfStory_One";
constexpr const char* kLevelsOfStoryTwoKey = "LevelsOfStory_Two";
constexpr const char* kCurrentlySelectedGunKey = "CurrentlySelectedGun";
// The accessors say Character but the stored key says Player; only the accessor names can change
// freely.
constexpr const char* kCurrentlySelectedPlayerKey = "CurrentlySelectedPlayer";
constexpr const char* kRateGameKey = "RateGame";
constexpr const char* kFARKey = "FAR";
// Read and written through GetTutorials and SetTutorials.
constexpr const char* kSwipeTutKey = "SwipeTut";
constexpr const char* kNextKey = "Next";
constexpr const char* kAutoFireModeKey = "AutoFireMode";
constexpr const char* kCashKey = "Cash";
constexpr const char* kPlayerNameKey = "PlayerName";
constexpr const char* kSensitivityKey = "Sensitivity";

// Every accessor goes through here, so the choice of store is made in one place.
store::KeyValueStore& Store() {
  return store::DefaultStore();
}

}  // namespace

// A fresh store gives 0, which IsSet() treats as false, so a first start needs no separate key
// check.
int PlayerPrefsManager::GetFirstRun() {
  return Store().GetInt(kFirstRun2Key);
}
void PlayerPrefsManager::SetFirstRun(int value) {
  Store().SetInt(kFirstRun2Key, value);
}

int PlayerPrefsManager::GetIsGDPRSet() {
  return Store().GetInt(kIsGDPRSetKey);
}
void PlayerPrefsManager::SetIsGDPRSet(int value) {
  Store().SetInt(kIsGDPRSetKey, value);
}

// 0 is both the personalised choice and the reading of a missing key, so only GetIsGDPRSet can
// tell an answer from no answer.
int PlayerPrefsManager::GetGDPRValue() {
  return Store().GetInt(kGDPRValueKey);
}
void PlayerPrefsManager::SetGDPRValue(int value) {
  Store().SetInt(kGDPRValueKey, value);
}

// Until a value is stored this reads 0, which IsSet() takes as off.
int PlayerPrefsManager::GetAmbientSound() {
  return Store().GetInt(kAmbientSoundKey);
}
void PlayerPrefsManager::SetAmbientSound(int value) {
  Store().SetInt(kAmbientSoundKey, value);
}

int PlayerPrefsManager::GetAmbientMusic() {
  return Store().GetInt(kAmbientMusicKey);
}
void PlayerPrefsManager::SetAmbientMusic(int value) {
  Store().SetInt(kAmbientMusicKey, value);
}

int PlayerPrefsManager::GetAmbientColor() {
  return Store().GetInt(kAmbientColorKey);
}
void PlayerPrefsManager::SetAmbientColor(int value) {
  Store().SetInt(kAmbientColorKey, value);
}

int PlayerPrefsManager::GetQuality() {
  return Store().GetInt(kQualityKey);
}
void PlayerPrefsManager::SetQuality(int value) {
  Store().SetInt(kQualityKey, value);
}
int PlayerPrefsManager::GetShowFPS() {
  return Store().GetInt(kShowFpsKey);
}
void PlayerPrefsManager::SetShowFPS(int value) {
  Store().SetInt(kShowFpsKey, value);
}
// GetQuality returns 0 both for a stored low level and for a missing key; the key's presence is
// what separates them.
bool PlayerPrefsManager::HasQuality() {
  return Store().HasKey(kQualityKey);
}

// A missing key gives 0, which is none of the three supported sizes, so a caller must not use the
// result unchecked before the defaults are stored.
int PlayerPrefsManager::GetResolution() {
  return Store().GetInt(kResolutionKey);
}
void PlayerPrefsManager::SetResolution(int value) {
  Store().SetInt(kResolutionKey, value);
}

int PlayerPrefsManager::GetIsPlayerNameSet() {
  return Store().GetInt(kIsPlayerNameSetKey);
}
void PlayerPrefsManager::SetIsPlayerNameSet(int value) {
  Store().SetInt(kIsPlayerNameSetKey, value);
}

// 0 means no story has been stored yet, since the stories count from 1.
int PlayerPrefsManager::GetMap() {
  return Store().GetInt(kMapKey);
}
void PlayerPrefsManager::SetSMap(int value) {
  Store().SetInt(kMapKey, value);
}

int PlayerPrefsManager::GetGameMode() {
  return Store().GetInt(kGameModeKey);
}
void PlayerPrefsManager::SetGameMode(int value) {
  Store().SetInt(kGameModeKey, value);
}

int PlayerPrefsManager::GetGameDifficulty() {
  return Store().GetInt(kGameDifficultyKey);
}
void PlayerPrefsManager::SetGameDifficulty(int value) {
  Store().SetInt(kGameDifficultyKey, value);
}
// Needed because 0 is the easy setting as well as the reading of a missing key.
bool PlayerPrefsManager::HasGameDifficulty() {
  return Store().HasKey(kGameDifficultyKey);
}

// Levels count from 1, so 0 here means none was stored; subtract 1 only after ruling that out.
int PlayerPrefsManager::GetCurrentLevelOfStoryOne() {
  return Store().GetInt(kCurrentLevelOfStoryOneKey);
}
void PlayerPrefsManager::SetCurrentLevelOfStoryOne(int value) {
  Store().SetInt(kCurrentLevelOfStoryOneKey, value);
}

int PlayerPrefsManager::GetCurrentLevelOfStoryTwo() {
  return Store().GetInt(kCurrentLevelOfStoryTwoKey);
}
void PlayerPrefsManager::SetCurrentLevelOfStoryTwo(int value) {
  Store().SetInt(kCurrentLevelOfStoryTwoKey, value);
}

int PlayerPrefsManager::GetLevelsOfStory_One() {
  return Store().GetInt(kLevelsOfStoryOneKey);
}
void PlayerPrefsManager::SetLevelsOfStory_One(int value) {
  Store().SetInt(kLevelsOfStoryOneKey, value);
}

int PlayerPrefsManager::GetLevelsOfStory_Two() {
  return Store().GetInt(kLevelsOfStoryTwoKey);
}
void PlayerPrefsManager::SetLevelsOfStory_Two(int value) {
  Store().SetInt(kLevelsOfStoryTwoKey, value);
}

// The index counts from 0, so a missing key reads as the first weapon. The character index behaves
// the same way.
int PlayerPrefsManager::GetCurrentlySelectedGun() {
  return Store().GetInt(kCurrentlySelectedGunKey);
}
void PlayerPrefsManager::SetCurrentlySelectedGun(int value) {
  Store().SetInt(kCurrentlySelectedGunKey, value);
}

int PlayerPrefsManager::GetCurrentlySelectedCharacter() {
  return Store().GetInt(kCurrentlySelectedPlayerKey);
}
void PlayerPrefsManager::SetCurrentlySelectedCharacter(int value) {
  Store().SetInt(kCurrentlySelectedPlayerKey, value);
}

int PlayerPrefsManager::GetRateGame() {
  return Store().GetInt(kRateGameKey);
}
void PlayerPrefsManager::SetRateGame(int value) {
  Store().SetInt(kRateGameKey, value);
}

int PlayerPrefsManager::GetFAR() {
  return Store().GetInt(kFARKey);
}
void PlayerPrefsManager::SetFAR(int value) {
  Store().SetInt(kFARKey, value);
}

int PlayerPrefsManager::GetTutorials() {
  return Store().GetInt(kSwipeTutKey);
}
void PlayerPrefsManager::SetTutorials(int value) {
  Store().SetInt(kSwipeTutKey, value);
}

// Reading does not clear the value: the same hand-off is seen again until SetNext overwrites it. A
// missing key gives 0, which leads to the main page.
int PlayerPrefsManager::GetNext() {
  return Store().GetInt(kNextKey);
}
void PlayerPrefsManager::SetNext(int value) {
  Store().SetInt(kNextKey, value);
}

int PlayerPrefsManager::GetAutoFireMode() {
  return Store().GetInt(kAutoFireModeKey);
}
void PlayerPrefsManager::SetAutoFireMode(int value) {
  Store().SetInt(kAutoFireModeKey, value);
}

// Returned by value, so the caller's copy does not follow a later SetPlayerName.
std::string PlayerPrefsManager::GetPlayerName() {
  return Store().GetString(kPlayerNameKey);
}
void PlayerPrefsManager::SetPlayerName(std::string_view value) {
  Store().SetString(kPlayerNameKey, value);
}

// A missing key gives 0.0f, not a usable middle setting, so a default has to be stored before this
// scales any input.
float PlayerPrefsManager::GetSensitivity() {
  return Store().GetFloat(kSensitivityKey);
}
void PlayerPrefsManager::SetSensitivity(float value) {
  Store().SetFloat(kSensitivityKey, value);
}

int PlayerPrefsManager::GetCash() {
  return Store().GetInt(kCashKey);
}
// Pass the change, not the new balance: with 500 stored, SetCash(200) leaves 700 and SetCash(-700)
// leaves -200. Calling it twice applies the change twice, unlike the other setters.
void PlayerPrefsManager::SetCash(int value) {
  // Two's-complement wrap-around, done in unsigned arithmetic where it is defined.
  const auto sum = static_cast<std::uint32_t>(Store().GetInt(kCashKey)) + static_cast<std::uint32_t>(value);
  // The cast brings the unsigned sum back to a signed balance: 500 plus -700 is 4294967096
  // unsigned, stored as -200. At the top, 2147483647 plus 1 becomes -2147483648.
  Store().SetInt(kCashKey, static_cast<int>(sum));
}

// Cash, unlocks and the player's name go along with the settings, and HasQuality and
// HasGameDifficulty turn false again.
void PlayerPrefsManager::DeleteAllData() {
  Store().DeleteAll();
}

}  // namespace game
