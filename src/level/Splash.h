#pragma once
// Splash: the boot scene's controller. On every start it resets the time scale, keeps the screen awake,
// writes the first-run defaults when the store has none ("FirstRun2" not 3), asks once for the
// ad-personalisation consent, creates the rewarded-video service from its template, writes the hand-off
// value "Next" := 0 and loads the next scene of the build behind a loading screen (radial and " %").
//
// - The start steps run on creation. With consent stored ("IsGDPRSet" 3) GDPRDone() follows at once;
//   otherwise the consent panel is shown, the loading screen hidden, and one of the two answers continues.
// - GDPRDone() is also what a message dialog's close calls while this component is in the scene. It creates
//   the service only when none lives yet, and starts the delay-then-load only once: a second call (a dialog
//   closed during the loading screen) would otherwise book a second load of the menu scene and a second
//   service.
// - Method(): the loading screen with an empty radial and label, `startDelay` scaled seconds, then
//   LoadTheLevel(active scene's build index + 1).
// - LoadTheLevel(a): the asynchronous load of build index `a`, shown every frame (see LoadProgress.h).
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class Splash : public engine::Component {
 public:
  bool deleteAllWhenStart = false;
  int startDelay = 3;
  static constexpr int kDefaultStartingScore = 100;
  int startingScore = kDefaultStartingScore;
  engine::TemplateRef adsManager;
  engine::Ref<engine::GameObject> gdprPanel;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<ui::Image> loadingRadial;
  engine::Ref<ui::Text> loadingText;
  // The load in progress (not content).
  std::shared_ptr<engine::AsyncLoad> ao;

  // The values a fresh install starts with, written over an erased store; `startingScore` is the cash.
  // Also used by a window started straight into a level on an empty store, so that it plays as after a
  // fresh install.
  static void WriteFirstRunDefaults(engine::Engine& engine, int startingScore);

  void OnCreate() override;
  void SeeReleventAds();
  void SeeLessReleventAds();
  void GDPRDone();
  void Method();
  void LoadTheLevel(int a);

  static void Describe(engine::TypeBuilder<Splash>& b) {
    b.Field("deleteAllWhenStart", &Splash::deleteAllWhenStart)
        .Field("startDelay", &Splash::startDelay)
        .Field("startingScore", &Splash::startingScore)
        .Field("adsManager", &Splash::adsManager)
        .Field("gdprPanel", &Splash::gdprPanel)
        .Field("loadingScreen", &Splash::loadingScreen)
        .Field("loadingRadial", &Splash::loadingRadial)
        .Field("loadingText", &Splash::loadingText);
    b.Op("SeeReleventAds", &Splash::SeeReleventAds)
        .Op("SeeLessReleventAds", &Splash::SeeLessReleventAds)
        .Op("GDPRDone", &Splash::GDPRDone)
        .Op("Method", &Splash::Method)
        .Op("LoadTheLevel", &Splash::LoadTheLevel);
  }

 private:
  engine::Sequence Delay();
  engine::Sequence Loading(int a);
  bool continued_ = false;
  engine::GameObject* service_ = nullptr;
};

}  // namespace game
