#pragma once
// MainMenu: the root controller of the menu scene and the actions of the main menu's buttons.
//
// Entry, each time its object becomes active: reads the hand-off value "Next" and writes 0 back (it is
// used once), then leaves exactly one of three screens shown: 3 the weapon selection, 2 the level
// selection, anything else the main menu panel. Then the top bar is refreshed, the name entry opens when
// no name is stored ("IsPlayerNameSet" not 3), the exit button is shown whatever the scene had set, and
// the settings screen reads the stored settings (Initialization).
//
// Every button action begins with the click. Addresses come from the settings file (assets/settings.json)
// and open through the device service, which only ever hands http(s) addresses to the browser.
// ShowAchievements() and ShowLeaderboard() do nothing at all, not even the click: the game has no
// services account to show.
//
// Free coins ask the rewarded-video service for a video for the main menu; the engine ad service reports
// back through YesMainMenuReward / NoMainMenuReward, the other two networks by the service's
// `mainMenuReward` flag, which Tick() clears before it pays, so each raise pays once.
#include <string>

#include "foundations/InfoDialoge.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "screens/GearSelection.h"
#include "screens/TopBarScript.h"
#include "services/Settings.h"

namespace game {

class MainMenu : public engine::Component {
 public:
  engine::Ref<audio::AudioSource> buttonAudioSource;
  engine::Ref<InfoDialoge> infoDialoge;
  engine::Ref<engine::GameObject> mainMenuScreen;
  engine::Ref<engine::GameObject> levelSelection;
  engine::Ref<GearSelection> gearSelection;
  engine::Ref<TopBarScript> topBar;
  // The settings panel: its switches show the stored settings at every activation of the menu.
  engine::Ref<Settings> settings;
  engine::Ref<engine::GameObject> nameDialouge;
  engine::Ref<engine::GameObject> exitButton;

  // The cash a free-coins video pays.
  static constexpr int kReward = 50;

  void OnActivate() override;
  void Tick() override;

  void GetFreeCoins();
  void YesMainMenuReward();
  void GoogleRewardPlayer();
  void NoMainMenuReward();
  void Exit();
  void RateUs();
  void Promotion(std::string s);
  void MoreGames();
  void FaceBook();
  void ToggleObject(engine::GameObject* target);
  void OpenURL(std::string val);
  void ShowAchievements() {}
  void ShowLeaderboard() {}

  static void Describe(engine::TypeBuilder<MainMenu>& b) {
    b.Field("buttonAudioSource", &MainMenu::buttonAudioSource)
        .Field("infoDialoge", &MainMenu::infoDialoge)
        .Field("mainMenuScreen", &MainMenu::mainMenuScreen)
        .Field("levelSelection", &MainMenu::levelSelection)
        .Field("gearSelection", &MainMenu::gearSelection)
        .Field("topBar", &MainMenu::topBar)
        .Field("settings", &MainMenu::settings)
        .Field("nameDialouge", &MainMenu::nameDialouge)
        .Field("exitButton", &MainMenu::exitButton);
    b.Op("GetFreeCoins", &MainMenu::GetFreeCoins)
        .Op("YesMainMenuReward", &MainMenu::YesMainMenuReward)
        .Op("GoogleRewardPlayer", &MainMenu::GoogleRewardPlayer)
        .Op("NoMainMenuReward", &MainMenu::NoMainMenuReward)
        .Op("Exit", &MainMenu::Exit)
        .Op("RateUs", &MainMenu::RateUs)
        .Op("Promotion", &MainMenu::Promotion)
        .Op("MoreGames", &MainMenu::MoreGames)
        .Op("FaceBook", &MainMenu::FaceBook)
        .Op("ToggleObject", &MainMenu::ToggleObject)
        .Op("OpenURL", &MainMenu::OpenURL)
        .Op("ShowAchievements", &MainMenu::ShowAchievements)
        .Op("ShowLeaderboard", &MainMenu::ShowLeaderboard);
  }

 private:
  void Click();
  void Inform(const std::string& message);
};

}  // namespace game
