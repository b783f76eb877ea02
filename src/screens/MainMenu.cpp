/*
 * Opens the menu on the screen chosen by a one-time stored value, then serves the button actions.
 * Activation settles the visible panel first and then refreshes the top bar, the name entry and
 * the settings. A reward comes later than the button press that asked for it: Tick polls the ad
 * service's flag and pays through YesMainMenuReward.
 */
#include "screens/MainMenu.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/input/InputModule.h"
#include "services/AdsManager.h"

namespace game {

using Prefs = PlayerPrefsManager;

void MainMenu::OnActivate() {
  // The menus are all widgets: the shooter's controls (the touch stick and buttons, the captured mouse)
  // stay off over the weapon showcase's 3D view; a level switches them on again.
  engine().Get<input::InputModule>().SetPlayerControls(false);
  const int next = Prefs::GetNext();
  // Zero matches neither test below, so the next activation opens the main panel unless a new
  // value has been stored by then.
  Prefs::SetNext(0);
  // One number cannot match both tests, so the three panels exclude each other: 2 shows the
  // levels, 0 or 7 the main panel.
  const bool gear = next == 3, levels = next == 2;
  SetShown(mainMenuScreen, !gear && !levels);
  SetShown(levelSelection, levels);
  SetShown(gearSelection, gear);
  if (topBar) topBar->Initialization();
  if (!Prefs::IsSet(Prefs::GetIsPlayerNameSet())) SetShown(nameDialouge, true);
  SetShown(exitButton, true);
  if (settings) settings->Initialization();
}

void MainMenu::Tick() {
  // Cleared before the payment, so one raise of the flag pays once.
  if (AdsManager* ads = AdsManager::instance.Get(); ads && ads->mainMenuReward.exchange(false))
    GoogleRewardPlayer();
}

void MainMenu::Click() {
  if (buttonAudioSource) buttonAudioSource->Play();
}

void MainMenu::Inform(const std::string& message) {
  if (infoDialoge)
    infoDialoge->ShowInformation(message);
  else
    engine::Log::Info("MainMenu: " + message);
}

void MainMenu::GetFreeCoins() {
  Click();
  AdsManager* ads = AdsManager::instance.Get();
  // A missing service and a refused video end in the same message; when the video is accepted,
  // nothing is paid here.
  if (!ads || !ads->ShowRewardedVideo(AdsManager::kMainMenu)) NoMainMenuReward();
}

void MainMenu::YesMainMenuReward() {
  Prefs::SetCash(kReward);
  Inform("You received coins 50 cash");
  if (topBar) topBar->Initialization();
}

void MainMenu::GoogleRewardPlayer() {
  YesMainMenuReward();
}

void MainMenu::NoMainMenuReward() {
  Inform("No video found! Try again later.");
}

void MainMenu::Exit() {
  Click();
  device::DefaultDevice().Quit();
}

void MainMenu::RateUs() {
  Click();
  device::DefaultDevice().OpenUrl(device::DefaultSettings().StoreDetailsAddress());
}

void MainMenu::Promotion(std::string s) {
  Click();
  device::DefaultDevice().OpenUrl(device::DefaultSettings().StoreDetailsAddress(s));
}

void MainMenu::MoreGames() {
  Click();
  device::DefaultDevice().OpenUrl(device::DefaultSettings().DeveloperPageAddress());
}

void MainMenu::FaceBook() {
  Click();
  device::DefaultDevice().OpenUrl(device::DefaultSettings().SocialPageAddress());
}

void MainMenu::ToggleObject(engine::GameObject* target) {
  Click();
  // Flips the present state, so two calls restore it; with a null target only the click is heard.
  if (target) target->SetActive(!target->activeSelf());
}

void MainMenu::OpenURL(std::string val) {
  Click();
  device::DefaultDevice().OpenUrl(val);
}

LONGSHOT_REGISTER(MainMenu);

}  // namespace game
