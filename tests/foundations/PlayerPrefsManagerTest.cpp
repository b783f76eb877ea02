#include "foundations/PlayerPrefsManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <random>
#include <string>

#include "platform/store/DefaultStore.h"

namespace game {
namespace {

using P = PlayerPrefsManager;

// The stored key names are the save format players already have on their phones; they are spelled here
// independently of the facade so that a renamed key fails.
struct IntKey {
  const char* key;
  int (*get)();
  void (*set)(int);
  bool flag;
};

const IntKey kIntKeys[] = {
    {"FirstRun2", &P::GetFirstRun, &P::SetFirstRun, true},
    {"IsGDPRSet", &P::GetIsGDPRSet, &P::SetIsGDPRSet, true},
    {"GDPRValue", &P::GetGDPRValue, &P::SetGDPRValue, false},
    {"AmbientSound", &P::GetAmbientSound, &P::SetAmbientSound, true},
    {"AmbientMusic", &P::GetAmbientMusic, &P::SetAmbientMusic, true},
    {"AmbientColor", &P::GetAmbientColor, &P::SetAmbientColor, true},
    {"Quality", &P::GetQuality, &P::SetQuality, false},
    {"Resolution", &P::GetResolution, &P::SetResolution, false},
    {"IsPlayerNameSet", &P::GetIsPlayerNameSet, &P::SetIsPlayerNameSet, true},
    {"Map", &P::GetMap, &P::SetSMap, false},
    {"GameMode", &P::GetGameMode, &P::SetGameMode, false},
    {"GameDifficulty", &P::GetGameDifficulty, &P::SetGameDifficulty, false},
    {"CurrentLevelOfStoryOne", &P::GetCurrentLevelOfStoryOne, &P::SetCurrentLevelOfStoryOne, false},
    {"CurrentLevelOfStoryTwo", &P::GetCurrentLevelOfStoryTwo, &P::SetCurrentLevelOfStoryTwo, false},
    {"LevelsOfStory_One", &P::GetLevelsOfStory_One, &P::SetLevelsOfStory_One, false},
    {"LevelsOfStory_Two", &P::GetLevelsOfStory_Two, &P::SetLevelsOfStory_Two, false},
    {"CurrentlySelectedGun", &P::GetCurrentlySelectedGun, &P::SetCurrentlySelectedGun, false},
    {"CurrentlySelectedPlayer", &P::GetCurrentlySelectedCharacter, &P::SetCurrentlySelectedCharacter, false},
    {"RateGame", &P::GetRateGame, &P::SetRateGame, true},
    {"FAR", &P::GetFAR, &P::SetFAR, false},
    {"SwipeTut", &P::GetTutorials, &P::SetTutorials, true},
    {"Next", &P::GetNext, &P::SetNext, false},
    {"AutoFireMode", &P::GetAutoFireMode, &P::SetAutoFireMode, true},
};

class PlayerPrefsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { store::SetDefaultStore(store::KeyValueStore::OpenInMemory()); }
  void TearDown() override { store::SetDefaultStore(nullptr); }
  static store::KeyValueStore& Store() { return store::DefaultStore(); }
};

TEST_F(PlayerPrefsManagerTest, EverythingReadsZeroOrEmptyBeforeTheFirstWrite) {
  for (const IntKey& k : kIntKeys)
    EXPECT_EQ(k.get(), 0) << k.key;
  EXPECT_EQ(P::GetCash(), 0);
  EXPECT_EQ(P::GetSensitivity(), 0.0f);
  EXPECT_EQ(P::GetPlayerName(), "");
  EXPECT_TRUE(Store().All().empty());  // reading writes nothing
}

// Each getter and setter pair reaches exactly its own key, as an integer, and reads the store every time.
TEST_F(PlayerPrefsManagerTest, EachIntegerPairMapsToItsKey) {
  int value = 1000;
  for (const IntKey& k : kIntKeys) {
    Store().DeleteAll();
    k.set(++value);
    const auto all = Store().All();
    ASSERT_EQ(all.size(), 1u) << k.key;
    EXPECT_EQ(all[0].key, k.key);
    EXPECT_EQ(all[0].kind, store::KeyValueStore::Entry::Kind::kInt) << k.key;
    EXPECT_EQ(all[0].intValue, value) << k.key;
    EXPECT_EQ(k.get(), value) << k.key;
    Store().SetInt(k.key, -value);  // written behind the facade's back
    EXPECT_EQ(k.get(), -value) << k.key;
  }
}

TEST_F(PlayerPrefsManagerTest, FlagsReadBackTheStoredIntegerAndOnlyThreeIsSet) {
  for (const IntKey& k : kIntKeys) {
    if (!k.flag) continue;
    k.set(1);
    EXPECT_EQ(k.get(), 1) << k.key;
    EXPECT_FALSE(P::IsSet(k.get())) << k.key;
    k.set(P::kTrue);
    EXPECT_EQ(k.get(), 3) << k.key;
    EXPECT_TRUE(P::IsSet(k.get())) << k.key;
    k.set(P::kFalse);
    EXPECT_FALSE(P::IsSet(k.get())) << k.key;
  }
}

TEST_F(PlayerPrefsManagerTest, SetCashAdds) {
  P::SetCash(100);  // from absent: 0 + 100
  EXPECT_EQ(Store().GetInt("Cash"), 100);
  P::SetCash(50);
  EXPECT_EQ(P::GetCash(), 150);
  P::SetCash(0);
  EXPECT_EQ(P::GetCash(), 150);
  P::SetCash(-200);  // never clamped
  EXPECT_EQ(P::GetCash(), -50);
  Store().SetInt("Cash", INT_MAX);
  P::SetCash(1);  // wraps like the rest of the game's 32-bit arithmetic (no undefined overflow)
  EXPECT_EQ(P::GetCash(), INT_MIN);
}

TEST_F(PlayerPrefsManagerTest, SensitivityIsAFloatAndPlayerNameIsAText) {
  P::SetSensitivity(2.5f);
  EXPECT_EQ(Store().GetFloat("Sensitivity"), 2.5f);
  EXPECT_EQ(P::GetSensitivity(), 2.5f);
  P::SetPlayerName("Agent");
  EXPECT_EQ(Store().GetString("PlayerName"), "Agent");
  EXPECT_EQ(P::GetPlayerName(), "Agent");
  // A key holding another kind reads as never written.
  Store().SetString("Sensitivity", "fast");
  Store().SetInt("PlayerName", 3);
  EXPECT_EQ(P::GetSensitivity(), 0.0f);
  EXPECT_EQ(P::GetPlayerName(), "");
  EXPECT_STREQ(P::kGameTypeKey, "Game Type");
}

TEST_F(PlayerPrefsManagerTest, DeleteAllDataForgetsEveryKey) {
  P::SetFirstRun(P::kTrue);
  P::SetCash(100);
  P::SetPlayerName("Agent");
  P::SetSensitivity(2.5f);
  Store().SetInt(P::kGameTypeKey, 2);
  P::DeleteAllData();
  EXPECT_EQ(P::GetFirstRun(), 0);
  EXPECT_EQ(P::GetCash(), 0);
  EXPECT_TRUE(Store().All().empty());
}

// The facade follows the default store it is given, here a real file: progress is there after the store
// is closed and opened again, as after a restart.
TEST_F(PlayerPrefsManagerTest, ProgressSurvivesReopeningTheFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("longshot-prefs-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(std::random_device{}()));
  const fs::path file = dir / "progress.db";
  store::SetDefaultStore(store::KeyValueStore::Open(file));
  P::SetCash(120);
  P::SetLevelsOfStory_One(4);
  P::SetPlayerName("Ana");
  store::SetDefaultStore(nullptr);
  EXPECT_EQ(P::GetCash(), 0);  // a fresh in-memory default
  store::SetDefaultStore(store::KeyValueStore::Open(file));
  EXPECT_EQ(P::GetCash(), 120);
  EXPECT_EQ(P::GetLevelsOfStory_One(), 4);
  EXPECT_EQ(P::GetPlayerName(), "Ana");
  store::SetDefaultStore(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace game
