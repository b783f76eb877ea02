/*
 * Takes the game from boot to the next scene: it prepares the store, settles the consent question,
 * creates the ad service and then loads behind a progress display. OnCreate and both consent
 * answers meet in GDPRDone(), which starts Method(). From there two sequences follow each other,
 * Delay() for the wait and Loading() for the load itself.
 */
#include "level/Splash.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/LoadProgress.h"
#include "level/Visibility.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/Device.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"

namespace game {

using Prefs = PlayerPrefsManager;

void Splash::WriteFirstRunDefaults(engine::Engine& engine, int startingScore) {
  // Erasing comes first, since it would otherwise wipe the defaults written below.
  Prefs::DeleteAllData();
  Prefs::SetFirstRun(Prefs::kTrue);
  // Leaves consent unanswered, so on a first run OnCreate() goes on to show the consent panel.
  Prefs::SetIsGDPRSet(0);
  Prefs::SetAmbientSound(Prefs::kTrue);
  Prefs::SetAmbientMusic(Prefs::kTrue);
  Prefs::SetQuality(0);
  Prefs::SetGameDifficulty(1);
  // The quality is stored above and also applied to the renderer here, so it takes effect in this
  // session.
  engine.Get<render::RenderModule>().quality.SetLevel(render::Quality::kLow);
  Prefs::SetPlayerName("Agent");
  Prefs::SetIsPlayerNameSet(Prefs::kTrue);
  Prefs::SetLevelsOfStory_One(1);
  Prefs::SetLevelsOfStory_Two(1);
  Prefs::SetSMap(1);
  Prefs::SetTutorials(0);
  Prefs::SetCurrentlySelectedGun(0);
  Prefs::SetCurrentlySelectedCharacter(0);
  Prefs::SetSensitivity(2.5f);
  Prefs::SetFAR(Prefs::kFirstRunFAR);
  Prefs::SetAutoFireMode(Prefs::kTrue);
  Prefs::SetCash(startingScore);
}

void Splash::OnCreate() {
  engine().SetTimeScale(1);
  // Runs before the first-run test, so that an erased store is refilled with defaults in the same
  // start.
  if (deleteAllWhenStart) Prefs::DeleteAllData();
  device::DefaultDevice().SetScreenNeverSleeps(true);
  if (Prefs::GetFirstRun() == 0) WriteFirstRunDefaults(engine(), startingScore);
  if (Prefs::IsSet(Prefs::GetIsGDPRSet())) {
    GDPRDone();
  } else {
    SetShown(gdprPanel, true);
    SetShown(loadingScreen, false);
  }
  Prefs::SetNext(0);
}

void Splash::SeeReleventAds() {
  // The stored answer is 0 here and 1 for less relevant ads; IsGDPRSet separately records that an
  // answer was given.
  Prefs::SetGDPRValue(0);
  Prefs::SetIsGDPRSet(Prefs::kTrue);
  GDPRDone();
}

void Splash::SeeLessReleventAds() {
  Prefs::SetGDPRValue(1);
  Prefs::SetIsGDPRSet(Prefs::kTrue);
  GDPRDone();
}

void Splash::GDPRDone() {
  SetShown(gdprPanel, false);
  // An empty template skips the service but not the load. If creation fails, service_ stays null
  // and a later call tries again.
  if (!service_ && adsManager) {
    service_ = engine().Instantiate(adsManager);
    // The one object that outlives the boot scene: every later scene reaches it through its instance.
    if (service_)
      engine().DontDestroyOnLoad(service_);
    else
      engine::Log::Error("Splash: the rewarded-video service '" + adsManager.name + "' was not created");
  }
  SetShown(loadingScreen, true);
  if (continued_) return;
  continued_ = true;
  Method();
}

void Splash::Method() {
  StartSequence("Method", Delay());
}

engine::Sequence Splash::Delay() {
  if (loadingRadial) loadingRadial->SetFillAmount(0);
  if (loadingText) loadingText->SetText("");
  SetShown(loadingScreen, true);
  co_await engine::WaitSeconds{static_cast<float>(startDelay)};
  // The next scene is found by position in the build: from index 0 this loads index 1, so the
  // build order matters.
  LoadTheLevel(engine().activeSceneIndex() + 1);
}

void Splash::LoadTheLevel(int a) {
  StartSequence("LoadTheLevel", Loading(a));
}

engine::Sequence Splash::Loading(int a) {
  ao = engine().LoadSceneAsync(a);
  if (!ao) co_return;  // an unknown index is logged by the engine and changes nothing
  ao->allowSceneActivation = false;
  // Redraws the progress once per frame until the load reports that it is done.
  while (!ao->isDone) {
    ShowLoadProgress(*ao, loadingRadial, loadingText, " %");
    co_await engine::NextFrame{};
  }
}

LONGSHOT_REGISTER(Splash);

}  // namespace game
