/*
 * Drives the weapon screen from `currentGunIndex`, which browsing, the showcase and SelectSkin use
 * to decide what stands on stage. Confirming stores that index and hands a scene name to
 * LoadTheLevel, which starts a coroutine that keeps the load in `ao` and redraws the progress once
 * per frame. `ao` doubles as the lock against a second load. Rewards arrive apart from the
 * request: GetFreeCoins starts the video, and Tick pays once the flag is up.
 */
#include "screens/GearSelection.h"

#include <array>

#include "foundations/PlayerPrefsManager.h"
#include "level/LoadProgress.h"
#include "level/Visibility.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "screens/Showcase.h"
#include "services/AdsManager.h"

namespace game {

using Prefs = PlayerPrefsManager;

namespace {

// Damage, accuracy, fire rate, range and ammo of the six guns, as the bars show them (display values
// only: how a gun behaves comes from its weapon component).
constexpr std::array<std::array<float, 5>, 6> kStats{{
    {0.7f, 0.7f, 0.4f, 0.5f, 0.5f},
    {0.5f, 0.65f, 0.7f, 0.6f, 0.5f},
    {0.65f, 0.7f, 0.85f, 0.65f, 0.7f},
    {0.8f, 0.5f, 1.0f, 0.65f, 0.7f},
    {0.65f, 0.7f, 0.9f, 0.75f, 1.0f},
    {1.0f, 0.8f, 1.0f, 0.5f, 0.3f},
}};

}  // namespace

void GearSelection::OnCreate() {
  gunSelectionScreen = &gameObject();
}

// Models may still be visible from the last visit, as this class does nothing on deactivation; the
// hide at the start of each entry clears them before gun 1 appears.
void GearSelection::OnActivate() {
  HideAllCharacters();
  CharacterInitialization();
  if (topBar) topBar->Initialization();
  SetShown(selectCharacterButton, true);
  SetShown(rotHand, true);
}

void GearSelection::Tick() {
  // Cleared before the payment, so one raise of the flag pays once.
  if (AdsManager* ads = AdsManager::instance.Get(); ads && ads->gunSelectionReward.exchange(false))
    GoogleRewardPlayer();
}

void GearSelection::Click() {
  if (buttonAudioSource) buttonAudioSource->Play();
}

void GearSelection::Inform(const std::string& message) {
  if (infoDialoge)
    infoDialoge->ShowInformation(message);
  else
    engine::Log::Info("GearSelection: " + message);
}

// An index past the end of one list still works on the other, so a gun without an info panel shows
// its model alone.
void GearSelection::ShowGun(int index, bool shown) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  if (i < guns.size()) SetShown(guns[i], shown);
  if (i < gunsInfo.size()) SetShown(gunsInfo[i], shown);
}

void GearSelection::HideAllCharacters() {
  for (auto& gun : guns)
    SetShown(gun, false);
  for (auto& info : gunsInfo)
    SetShown(info, false);
}

// Indices count from 0, so this is the second entry of `guns`. The stored gun is not read;
// confirming without browsing therefore stores 1.
void GearSelection::CharacterInitialization() {
  currentGunIndex = 1;
  SetCharacterStats(1);
  ShowGun(1, true);
  CameraStep();
}

void GearSelection::CameraStep() {
  ReplaceShowcaseCamera(engine(), cam, gunCamera, gunCameraIns, gunCameraViewPos);
}

// Hide, assign, show: the hide needs the old index. Choosing the current gun again is allowed and
// ends with it visible, but still clicks and restarts the camera.
void GearSelection::SelectCharacterByIndex(int i) {
  Click();
  ShowGun(currentGunIndex, false);
  currentGunIndex = i;
  ShowGun(currentGunIndex, true);
  CameraStep();
  SetCharacterStats(currentGunIndex);
  SetShown(selectCharacterButton, true);
}

// With six guns `last` is 5: a step from 4 gives 5, and a step from 5 stays at 5. An empty list
// gives -1, so the index does not move.
void GearSelection::NextCharacter() {
  const int last = static_cast<int>(guns.size()) - 1;
  SelectCharacterByIndex(currentGunIndex < last ? currentGunIndex + 1 : currentGunIndex);
}

void GearSelection::PreviousCharacter() {
  SelectCharacterByIndex(currentGunIndex > 0 ? currentGunIndex - 1 : currentGunIndex);
}

void GearSelection::SetCharacterStats(int gunID) {
  if (gunID < 0 || gunID >= static_cast<int>(kStats.size())) return;
  const auto& s = kStats[static_cast<std::size_t>(gunID)];
  // Must follow the column order of `kStats`; swapping two entries would put values on the wrong
  // bars without any error. Gun 5, for example, sets damage 1.0, accuracy 0.8, fire rate 1.0,
  // range 0.5 and ammo 0.3.
  const std::array<engine::Ref<ui::Image>*, 5> bars{&damageImg, &accuracyImg, &fireRateImg, &rangeImg,
                                                    &ammoImg};
  for (std::size_t k = 0; k < bars.size(); ++k)
    if (*bars[k]) (*bars[k])->SetFillAmount(s[k]);
}

void GearSelection::SelectSkin(int /*j*/) {
  HideAllCharacters();
  // Indexes `guns` directly instead of going through ShowGun, which would bring the info panel
  // back too, so it needs its own range check.
  if (currentGunIndex >= 0 && currentGunIndex < static_cast<int>(guns.size()))
    SetShown(guns[static_cast<std::size_t>(currentGunIndex)], true);
}

void GearSelection::SelectCharacter() {
  Click();
  // The gun is stored before any load starts, so the choice is already in the preferences when the
  // level's scene comes up.
  Prefs::SetCurrentlySelectedGun(currentGunIndex);
  const int map = Prefs::GetMap();
  if (map == 1)
    LoadTheLevel(storySceneName_One);
  else if (map == 2)
    LoadTheLevel(storySceneName_Two);
}

void GearSelection::LoadTheLevel(std::string a) {
  // One load at a time: a second tap on the confirm button while the first load runs books nothing more.
  if (ao && !ao->isDone) return;
  // The sequence runs up to its first wait inside this call, so `ao` is already set when a second
  // tap reaches the check above.
  StartSequence("LoadTheLevel", Loading_(std::move(a)));
}

// The scene name is taken by value: the coroutine outlives the call that started it, and a
// reference to the caller's string could dangle after the first wait.
engine::Sequence GearSelection::Loading_(std::string a) {
  ao = engine().LoadSceneAsync(a);
  // A load that could not start leaves the panel hidden and `ao` null, so the next confirm passes
  // the check in LoadTheLevel and can try again.
  if (!ao) co_return;
  ao->allowSceneActivation = false;
  SetShown(Loading, true);
  // Clears what an earlier load may have left on the panel before the first progress is drawn.
  if (loadingRadial) loadingRadial->SetFillAmount(0);
  if (loadingText) loadingText->SetText("");
  while (!ao->isDone) {
    ShowLoadProgress(*ao, loadingRadial, loadingText, "%");
    co_await engine::NextFrame{};
  }
}

void GearSelection::TakeMyReference(engine::GameObject* reference) {
  previousScreen = reference;
}

void GearSelection::GoToPreviousScreen() {
  SetShown(gunSelectionScreen, false);
  SetShown(previousScreen, true);
}

void GearSelection::GetFreeCoins() {
  Click();
  AdsManager* ads = AdsManager::instance.Get();
  // Success has no branch here because the coins come later through `gunSelectionReward`; only a
  // missing service or a refused request is answered at once.
  if (!ads || !ads->ShowRewardedVideo(AdsManager::kGunSelection)) NoGunSelectionReward();
}

// The cash is written before the top bar is initialised again, so a bar that reads it there gets
// the new amount. The message repeats the value of `kReward` as plain text, and the two must be
// changed together.
void GearSelection::YesGunSelectionReward() {
  Prefs::SetCash(kReward);
  Inform("You received coins 50 cash");
  SetShown(needCashDialoge, false);
  if (topBar) topBar->Initialization();
}

void GearSelection::GoogleRewardPlayer() {
  YesGunSelectionReward();
}

void GearSelection::NoGunSelectionReward() {
  SetShown(needCashDialoge, false);
  Inform("No video found! Try again later.");
}

void GearSelection::ForTurorial() {
  StartSequence("showcaseCHaracter", showcaseCHaracter());
}

engine::Sequence GearSelection::showcaseCHaracter() {
  std::vector<engine::Ref<ui::Button>> held = HoldButtons(engine());
  SetShown(tutorialGuide, true);
  if (guideText)
    guideText->StartTyping(Prefs::GetPlayerName() + " ! Here you can Grab your favourite Weapon");
  // Six guns at 1.5 s each make a 9 s tour. Each step goes through the normal browse call, so it
  // clicks and replaces the camera as a player's tap would.
  for (int index = 0; index < static_cast<int>(guns.size()); ++index) {
    SelectCharacterByIndex(index);
    co_await engine::WaitSeconds{kShowcaseStep};
  }
  SelectCharacterByIndex(0);
  SetShown(tutorialGuide, false);
  // Hiding the guide may already have ended the typing; stopping it again does no harm, and it
  // covers a text that is not under the guide.
  if (guideText) guideText->Stop();
  ReleaseButtons(held);
}

LONGSHOT_REGISTER(GearSelection);

}  // namespace game
