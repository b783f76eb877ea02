/*
 * Runs the character screen by keeping one index, `currentCharacterIndex`, in step with the
 * visible model, name plate, camera and bars. Entry loads the index from the preferences; browsing
 * and the showcase both change it through SelectCharacterByIndex, and only SelectCharacter writes
 * it back. Coins take a separate path: GetFreeCoins asks for a video and returns, and the payment
 * follows later, when Tick finds the reward flag raised. Hiding has to come before showing,
 * because the show step touches a single index and leaves other models as they are.
 */
#include "screens/CharacterSelection.h"

#include <array>

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"
#include "platform/engine/Log.h"
#include "screens/Showcase.h"
#include "services/AdsManager.h"

namespace game {

using Prefs = PlayerPrefsManager;

namespace {

// Accuracy, health, damage and armour of the four characters, as the bars show them (display values only).
constexpr std::array<std::array<float, 4>, 4> kStats{{
    {0.5f, 0.6f, 0.55f, 0.6f},
    {0.6f, 0.7f, 0.65f, 0.7f},
    {0.7f, 0.8f, 0.8f, 0.75f},
    {0.8f, 1.0f, 0.9f, 0.9f},
}};

}  // namespace

void CharacterSelection::OnCreate() {
  charSelectionScreen = &gameObject();
}

// The order matters: CharacterInitialization only turns things on, so a model left visible in the
// scene would stand beside the stored one without the hide first.
void CharacterSelection::OnActivate() {
  HideAllCharacters();
  CharacterInitialization();
  if (topBar) topBar->Initialization();
  SetShown(selectCharacterButton, true);
  SetShown(rotHand, true);
}

void CharacterSelection::Tick() {
  // Cleared before the payment, so one raise of the flag pays once.
  if (AdsManager* ads = AdsManager::instance.Get(); ads && ads->characterSelectionReward.exchange(false))
    GoogleRewardPlayer();
}

void CharacterSelection::Click() {
  if (buttonAudioSource) buttonAudioSource->Play();
}

void CharacterSelection::Inform(const std::string& message) {
  if (infoDialoge)
    infoDialoge->ShowInformation(message);
  else
    engine::Log::Info("CharacterSelection: " + message);
}

// Models and name plates are bounds-checked separately, so the lists may differ in length: with 4
// models and 3 plates, index 3 shows a model without a plate. Negative values must leave before
// the cast, which would turn -1 into a huge unsigned number.
void CharacterSelection::Show(int index, bool shown) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  if (i < characters.size()) SetShown(characters[i], shown);
  if (i < charNames.size()) SetShown(charNames[i], shown);
}

void CharacterSelection::HideAllCharacters() {
  for (auto& c : characters)
    SetShown(c, false);
  for (auto& n : charNames)
    SetShown(n, false);
}

void CharacterSelection::CameraStep() {
  ReplaceShowcaseCamera(engine(), cam, charCamera, charCameraIns, charCameraViewPos);
}

// Takes the stored index as the starting point for browsing and plays no click, unlike
// SelectCharacterByIndex. A stored 2 shows model 2 and fills the bars with 0.7, 0.8, 0.8 and 0.75.
void CharacterSelection::CharacterInitialization() {
  currentCharacterIndex = Prefs::GetCurrentlySelectedCharacter();
  Show(currentCharacterIndex, true);
  CameraStep();
  SetCharacterStats(currentCharacterIndex);
}

// The old model is hidden while `currentCharacterIndex` still names it; assigning first would
// leave it on stage. `i` is not checked: an index without a model leaves the stage empty and the
// bars unchanged, yet becomes the current one.
void CharacterSelection::SelectCharacterByIndex(int i) {
  Click();
  Show(currentCharacterIndex, false);
  currentCharacterIndex = i;
  Show(currentCharacterIndex, true);
  CameraStep();
  SetCharacterStats(currentCharacterIndex);
  SetShown(selectCharacterButton, true);
}

void CharacterSelection::NextCharacter() {
  // The size becomes an int before the subtraction, so an empty list gives -1 and the index stays
  // put; unsigned arithmetic would wrap to a huge value. With four characters `last` is 3, and a
  // step from 3 selects 3 again, click and new camera included.
  const int last = static_cast<int>(characters.size()) - 1;
  SelectCharacterByIndex(currentCharacterIndex < last ? currentCharacterIndex + 1 : currentCharacterIndex);
}

void CharacterSelection::PreviousCharacter() {
  SelectCharacterByIndex(currentCharacterIndex > 0 ? currentCharacterIndex - 1 : currentCharacterIndex);
}

// The limit is the row count of `kStats`, not the length of `characters`, so a fifth character
// needs a fifth row to get bars of its own.
void CharacterSelection::SetCharacterStats(int index) {
  if (index < 0 || index >= static_cast<int>(kStats.size())) return;
  const auto& s = kStats[static_cast<std::size_t>(index)];
  // The order here must match the columns of `kStats`, since bar k receives value k. The array
  // holds pointers to the member references, and a bar that is not set is skipped.
  const std::array<engine::Ref<ui::Image>*, 4> bars{&accuracySlider, &HealthSlider, &damageSlider,
                                                    &armorSlider};
  for (std::size_t k = 0; k < bars.size(); ++k)
    if (*bars[k]) (*bars[k])->SetFillAmount(s[k]);
}

// Stores before leaving, so the previous screen already finds the new choice when it is shown.
void CharacterSelection::SelectCharacter() {
  Click();
  Prefs::SetCurrentlySelectedCharacter(currentCharacterIndex);
  GoToPreviousScreen();
}

void CharacterSelection::TakeMyReference(engine::GameObject* reference) {
  previousScreen = reference;
}

void CharacterSelection::GoToPreviousScreen() {
  SetShown(charSelectionScreen, false);
  SetShown(previousScreen, true);
}

// Only the failure is handled here: with no ads service, or when the request returns false, the
// player is told at once. A true result pays nothing yet; the payment waits for the flag that Tick
// polls.
void CharacterSelection::GetFreeCoins() {
  Click();
  AdsManager* ads = AdsManager::instance.Get();
  if (!ads || !ads->ShowRewardedVideo(AdsManager::kCharacterSelection, AdsManager::kAudienceFirst))
    NoCharacterSelectionReward();
}

void CharacterSelection::YesCharacterSelectionReward() {
  Prefs::SetCash(kReward);
  // The amount is written out in the text, so a change of `kReward` needs the same change here.
  Inform("You received coins 50 cash");
  SetShown(needCashDialoge, false);
  if (topBar) topBar->Initialization();
}

void CharacterSelection::GoogleRewardPlayer() {
  YesCharacterSelectionReward();
}

void CharacterSelection::NoCharacterSelectionReward() {
  SetShown(needCashDialoge, false);
  Inform("No video found! Try again later.");
}

void CharacterSelection::ForTurorial() {
  StartSequence("showcaseCHaracter", showcaseCHaracter());
}

engine::Sequence CharacterSelection::showcaseCHaracter() {
  // `held` lives in the coroutine's frame across the waits, so the buttons released at the end are
  // the ones held here.
  std::vector<engine::Ref<ui::Button>> held = HoldButtons(engine());
  // The guide is shown before typing starts because StartTyping refuses to run on an inactive
  // object, which matters when the text sits under the guide.
  SetShown(tutorialGuide, true);
  if (guideText)
    guideText->StartTyping("Hello " + Prefs::GetPlayerName() + " ! Here you can Select your Character.");
  // Four characters take 4 x 1.5 = 6 s. At the default 20 characters per second, the line with an
  // eight-letter name has 52 characters and its last one appears after 51 / 20 = 2.55 s, well
  // within the tour.
  for (int index = 0; index < static_cast<int>(characters.size()); ++index) {
    SelectCharacterByIndex(index);
    co_await engine::WaitSeconds{kShowcaseStep};
  }
  // This also resets `currentCharacterIndex`, so a confirm straight after the tour stores
  // character 0.
  SelectCharacterByIndex(0);
  SetShown(tutorialGuide, false);
  if (guideText) guideText->Stop();
  ReleaseButtons(held);
}

void CharacterSelection::Describe(engine::TypeBuilder<CharacterSelection>& b) {
  using C = CharacterSelection;
  // The name strings are independent of the C++ identifiers: renaming a member does not rename its
  // field, and the odd spellings are part of the registered names.
  b.Field("currentCharacterIndex", &C::currentCharacterIndex)
      .Field("characters", &C::characters)
      .Field("charNames", &C::charNames)
      .Field("charCamera", &C::charCamera)
      .Field("charCameraIns", &C::charCameraIns)
      .Field("charCameraViewPos", &C::charCameraViewPos)
      .Field("cam", &C::cam)
      .Field("accuracySlider", &C::accuracySlider)
      .Field("HealthSlider", &C::HealthSlider)
      .Field("damageSlider", &C::damageSlider)
      .Field("armorSlider", &C::armorSlider)
      .Field("selectCharacterButton", &C::selectCharacterButton)
      .Field("rotHand", &C::rotHand)
      .Field("tutorialGuide", &C::tutorialGuide)
      .Field("guideText", &C::guideText)
      .Field("topBar", &C::topBar)
      .Field("buttonAudioSource", &C::buttonAudioSource)
      .Field("previousScreen", &C::previousScreen)
      .Field("charSelectionScreen", &C::charSelectionScreen)
      .Field("infoDialoge", &C::infoDialoge)
      .Field("needCashDialoge", &C::needCashDialoge);
  b.Op("HideAllCharacters", &C::HideAllCharacters)
      .Op("CharacterInitialization", &C::CharacterInitialization)
      .Op("NextCharacter", &C::NextCharacter)
      .Op("PreviousCharacter", &C::PreviousCharacter)
      .Op("SelectCharacterByIndex", &C::SelectCharacterByIndex)
      .Op("SetCharacterStats", &C::SetCharacterStats)
      .Op("SelectCharacter", &C::SelectCharacter)
      .Op("TakeMyReference", &C::TakeMyReference)
      .Op("GoToPreviousScreen", &C::GoToPreviousScreen)
      .Op("GetFreeCoins", &C::GetFreeCoins)
      .Op("YesCharacterSelectionReward", &C::YesCharacterSelectionReward)
      .Op("GoogleRewardPlayer", &C::GoogleRewardPlayer)
      .Op("NoCharacterSelectionReward", &C::NoCharacterSelectionReward)
      .Op("ForTurorial", &C::ForTurorial);
}

LONGSHOT_REGISTER(CharacterSelection);

}  // namespace game
