/*
 * Walks a new player through two screens by locking the panel's buttons and freeing one per step.
 * The OnSelect methods only advance tutCounter; the next step appears when Init runs again on the
 * panel's return. From 0, choosing the character gives 1, choosing the weapon gives 2, and the
 * next Init then unlocks everything and stores the tutorial as done, after which Init and both
 * OnSelect methods do nothing.
 */
#include "screens/Tutorial.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"

namespace game {

using Prefs = PlayerPrefsManager;

namespace {

bool Done() {
  return Prefs::IsSet(Prefs::GetTutorials());
}

void Interactable(const engine::Ref<ui::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

void Tutorial::Init() {
  if (!Done()) ShowTutorial(tutCounter);
}

void Tutorial::ShowTutorial(int counter) {
  switch (counter) {
    case 0:
      // Locking comes first, since the step's own button may be in allButtons and would otherwise
      // be locked again.
      DeactiveAllButtons();
      Interactable(characterButton, true);
      SetShown(characterButtonExtra, true);
      SetShown(characterNotify, true);
      SetShown(weaponNotify, false);
      break;
    case 1:
      DeactiveAllButtons();
      Interactable(weaponButton, true);
      SetShown(characterButtonExtra, false);  // the finished step's highlight goes with it
      SetShown(weaponButtonExtra, true);
      SetShown(characterNotify, false);
      SetShown(weaponNotify, true);
      break;
    case 2:
      // Runs before the highlights are hidden, because it shows all of extrasToHide and would
      // bring back a highlight listed there.
      ActiveAllButtons();
      SetShown(characterButtonExtra, false);
      SetShown(weaponButtonExtra, false);
      SetShown(characterNotify, false);
      SetShown(weaponNotify, false);
      // Stored only on this step, so a player who leaves the scene earlier starts again from step
      // 0.
      Prefs::SetTutorials(Prefs::kTrue);
      break;
    default:
      break;
  }
}

void Tutorial::DeactiveAllButtons() {
  for (auto& button : allButtons)
    Interactable(button, false);
  for (auto& extra : extrasToHide)
    SetShown(extra, false);
}

void Tutorial::ActiveAllButtons() {
  for (auto& button : allButtons)
    Interactable(button, true);
  for (auto& extra : extrasToHide)
    SetShown(extra, true);
}

void Tutorial::OnSelectCharacters() {
  if (Done()) return;
  if (charSel) charSel->ForTurorial();
  // Counts even when no screen is bound, so the tutorial still moves on to the weapon step.
  ++tutCounter;
}

void Tutorial::OnSelectGears() {
  if (Done()) return;
  if (gearSel) gearSel->ForTurorial();
  ++tutCounter;
}

void Tutorial::Describe(engine::TypeBuilder<Tutorial>& b) {
  using T = Tutorial;
  b.Field("tutCounter", &T::tutCounter)
      .Field("allButtons", &T::allButtons)
      .Field("extrasToHide", &T::extrasToHide)
      .Field("charSel", &T::charSel)
      .Field("characterButton", &T::characterButton)
      .Field("characterButtonExtra", &T::characterButtonExtra)
      .Field("characterNotify", &T::characterNotify)
      .Field("gearSel", &T::gearSel)
      .Field("weaponButton", &T::weaponButton)
      .Field("weaponButtonExtra", &T::weaponButtonExtra)
      .Field("weaponNotify", &T::weaponNotify)
      .Field("initOnActivate", &T::initOnActivate);
  b.Op("Init", &T::Init)
      .Op("ShowTutorial", &T::ShowTutorial)
      .Op("DeactiveAllButtons", &T::DeactiveAllButtons)
      .Op("ActiveAllButtons", &T::ActiveAllButtons)
      .Op("OnSelectCharacters", &T::OnSelectCharacters)
      .Op("OnSelectGears", &T::OnSelectGears);
}

LONGSHOT_REGISTER(Tutorial);

}  // namespace game
