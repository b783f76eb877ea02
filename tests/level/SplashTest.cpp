// The boot: what a first start writes, what later starts keep, the developer erase switch, the consent
// answers, and the loading label of an asynchronous load.
#include <gtest/gtest.h>

#include <memory>

#include "foundations/PlayerPrefsManager.h"
#include "level/LoadProgress.h"
#include "level/Splash.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/Device.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using engine::Json;
using Prefs = game::PlayerPrefsManager;

// A boot scene with the consent panel and the loading screen (radial and label), and a menu scene that
// only says it was reached.
Json BootScene(bool deleteAll) {
  return Json::parse(R"({"objects": [
    {"name": "Boot", "components": [{"type": "Splash", "startDelay": 1, "deleteAllWhenStart": )" +
                     std::string(deleteAll ? "true" : "false") + R"(,
      "gdprPanel": "Consent", "loadingScreen": "Loading", "loadingRadial": "Loading/Radial#Image",
      "loadingText": "Loading/Label#Text"}]},
    {"name": "Consent", "active": false},
    {"name": "Loading", "active": false, "children": [
      {"name": "Radial", "components": [{"type": "Image"}]},
      {"name": "Label", "components": [{"type": "Text"}]}]}
  ]})");
}

class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    device::SetDefaultDevice(std::make_unique<device::Device>());
  }
  void TearDown() override {
    engine_.reset();
    device::ResetDefaultDevice();
    store::SetDefaultStore(nullptr);
  }
  // One app start: a fresh engine loading the boot scene.
  game::Splash& Start(bool deleteAll = false) {
    engine_ = std::make_unique<engine::Engine>();
    engine_->content().AddScene("Boot", BootScene(deleteAll));
    engine_->content().AddScene("Menus", Json::parse(R"({"objects": [{"name": "MenuRoot"}]})"));
    EXPECT_TRUE(engine_->LoadSceneNow("Boot")) << engine_->lastLoadError();
    return *engine_->FindFirst<game::Splash>();
  }
  bool Shown(const char* path) { return engine_->FindObject(path)->activeSelf(); }
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SplashTest, FirstStartWritesTheDefaultsAndAsksForConsent) {
  Start();
  EXPECT_EQ(Prefs::GetFirstRun(), 3);
  EXPECT_EQ(Prefs::GetCash(), 100);
  EXPECT_EQ(Prefs::GetPlayerName(), "Agent");
  EXPECT_EQ(Prefs::GetIsPlayerNameSet(), 3);
  EXPECT_EQ(Prefs::GetMap(), 1);
  EXPECT_EQ(Prefs::GetGameDifficulty(), 1);
  EXPECT_FLOAT_EQ(Prefs::GetSensitivity(), 2.5f);
  EXPECT_EQ(Prefs::GetFAR(), 160);
  EXPECT_EQ(Prefs::GetAutoFireMode(), 3);
  EXPECT_EQ(Prefs::GetIsGDPRSet(), 0);
  EXPECT_EQ(Prefs::GetNext(), 0);
  EXPECT_TRUE(Shown("Consent"));
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(device::DefaultDevice().ScreenNeverSleeps());
  // Waiting for an answer: no load starts however long the panel stays up.
  for (int i = 0; i < 120; ++i)
    engine_->Frame(1.0f / 30);
  EXPECT_EQ(engine_->activeSceneName(), "Boot");
}

TEST_F(SplashTest, AnAnswerIsStoredOnceAndLaterStartsKeepTheProgress) {
  Start().SeeLessReleventAds();
  EXPECT_EQ(Prefs::GetGDPRValue(), 1);
  EXPECT_EQ(Prefs::GetIsGDPRSet(), 3);
  EXPECT_FALSE(Shown("Consent"));
  EXPECT_TRUE(Shown("Loading"));
  Prefs::SetCash(400);  // progress made in the menus
  Prefs::SetSMap(2);
  Prefs::SetNext(3);

  Start();  // the next start goes straight to the loading screen
  EXPECT_FALSE(Shown("Consent"));
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_EQ(Prefs::GetCash(), 500);
  EXPECT_EQ(Prefs::GetMap(), 2);
  EXPECT_EQ(Prefs::GetNext(), 0);
  // The delay (1 s), then the load; the menu scene replaces the boot.
  for (int i = 0; i < 40 && engine_->activeSceneName() == "Boot"; ++i)
    engine_->Frame(0.05f);
  EXPECT_EQ(engine_->activeSceneName(), "Menus");
}

TEST_F(SplashTest, TheEraseSwitchStartsOverOnEveryStart) {
  Start().SeeReleventAds();
  Prefs::SetCash(400);
  Start(/*deleteAll=*/true);
  EXPECT_EQ(Prefs::GetCash(), 100);
  EXPECT_EQ(Prefs::GetIsGDPRSet(), 0);
  EXPECT_TRUE(Shown("Consent"));
}

TEST_F(SplashTest, ASecondContinueBooksNoSecondLoad) {
  game::Splash& splash = Start();
  splash.SeeReleventAds();
  splash.GDPRDone();  // a message dialog closed while the loading screen is up
  EXPECT_EQ(splash.RunningSequenceCount(), 1);
}

TEST(LoadProgressTest, WholePerCentCutTowardZeroAndTheFullMarkAtExactlyNineTenths) {
  engine::Engine engine;
  engine::GameObject* o = engine.CreateObject("Loading");
  auto* radial = o->AddComponent<ui::Image>();
  auto* label = o->AddComponent<ui::Text>();
  struct Case {
    float progress;
    const char* text;
    float fill;
    bool allowed;
  };
  for (const Case& c : {Case{0.45f, "45 %", 0.45f, false}, Case{0.899f, "89 %", 0.899f, false},
                        Case{0.9f, "100 %", 1.0f, true}, Case{0.95f, "95 %", 0.95f, false}}) {
    engine::AsyncLoad load;
    load.progress = c.progress;
    load.allowSceneActivation = false;
    game::ShowLoadProgress(load, radial, label, " %");
    EXPECT_EQ(label->text, c.text) << c.progress;
    EXPECT_FLOAT_EQ(radial->fillAmount, c.fill) << c.progress;
    EXPECT_EQ(load.allowSceneActivation, c.allowed) << c.progress;
  }
}

}  // namespace
