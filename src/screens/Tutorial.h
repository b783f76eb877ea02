#pragma once
// Tutorial: leads a first-time player from the main menu panel to the character screen and then to the
// weapon screen, locking every other button of the panel, and starts each screen's showcase.
//
// - Init() (run on every activation of the panel it sits on, so that it runs again when the player comes
//   back from a showcase): while "SwipeTut" is not 3, ShowTutorial(tutCounter).
// - ShowTutorial(0): every button of `allButtons` locked and `extrasToHide` hidden, only the character
//   button usable, its highlight and notice shown. (1): the same for the weapon button. (2): everything
//   unlocked and shown, both notices hidden, "SwipeTut" := 3. Any other step changes nothing. A step's
//   highlight goes when the next step shows (it marks the button of that step only).
// - OnSelectCharacters() / OnSelectGears() (bound beside the buttons' own actions, after the screen is
//   shown): while the tutorial is not done, start that screen's showcase and count one step on.
// `tutCounter` starts at 0 with every load of the menu scene and is not stored.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"
#include "screens/CharacterSelection.h"
#include "screens/GearSelection.h"

namespace game {

class Tutorial : public engine::Component {
 public:
  int tutCounter = 0;
  std::vector<engine::Ref<ui::Button>> allButtons;
  std::vector<engine::Ref<engine::GameObject>> extrasToHide;
  engine::Ref<CharacterSelection> charSel;
  engine::Ref<ui::Button> characterButton;
  engine::Ref<engine::GameObject> characterButtonExtra;
  engine::Ref<engine::GameObject> characterNotify;
  engine::Ref<GearSelection> gearSel;
  engine::Ref<ui::Button> weaponButton;
  engine::Ref<engine::GameObject> weaponButtonExtra;
  engine::Ref<engine::GameObject> weaponNotify;
  // Init() on every activation of this object (the scene's wiring of the panel).
  bool initOnActivate = true;

  void OnActivate() override {
    if (initOnActivate) Init();
  }

  void Init();
  void ShowTutorial(int counter);
  void DeactiveAllButtons();
  void ActiveAllButtons();
  void OnSelectCharacters();
  void OnSelectGears();

  static void Describe(engine::TypeBuilder<Tutorial>& b);
};

}  // namespace game
