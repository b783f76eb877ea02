/*
 * Asks for the player's name in timed steps and stores the answer. Initialization resets the panel
 * and schedules the prompt and then the input; SetName either refuses an empty field and leaves
 * the panel open, or stores the name and closes it.
 */
#include "screens/NameManager.h"

#include "foundations/PlayerPrefsManager.h"
#include "level/Visibility.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "screens/TopBarScript.h"

namespace game {

using Prefs = PlayerPrefsManager;

void NameManager::Initialization() {
  if (nameText) {
    SetShown(nameText, true);
    if (ui::Text* label = nameText->label()) label->SetText("");
  }
  if (placeholderText)
    if (auto* label = placeholderText->GetComponent<ui::Text>()) label->SetText(Prefs::GetPlayerName());
  SetShown(nameInput, false);
  SetShown(okButton, false);
  SetShown(required, false);
  // Both pending calls go before new ones are made: reopened after 1.5 s, the old ActiveButtons
  // would otherwise fire 0.5 s into the new wait.
  CancelInvoke("EnterNameMethod");
  CancelInvoke("ActiveButtons");
  Invoke("EnterNameMethod", kPromptDelay);
  Invoke("ActiveButtons", kButtonsDelay);
}

void NameManager::EnterNameMethod() {
  if (nameText) nameText->StartTyping("Enter your name......!");
}

void NameManager::ActiveButtons() {
  SetShown(nameInput, true);
  SetShown(okButton, true);
}

void NameManager::SetName() {
  if (buttonAudioSource) buttonAudioSource->Play();
  // A missing input object or field component counts as empty text and takes the refusal below.
  const ui::InputField* field = nameInput ? nameInput->GetComponent<ui::InputField>() : nullptr;
  const std::string typed = field ? field->text : std::string();
  if (typed.empty()) {
    device::DefaultDevice().Vibrate();
    SetShown(required, true);
    return;
  }
  name = typed;
  Prefs::SetPlayerName(name);
  Prefs::SetIsPlayerNameSet(Prefs::kTrue);
  SetShown(namePanel, false);
  SetShown(required, false);
  // The bars read the name from the store, so this must follow SetPlayerName.
  for (TopBarScript* bar : engine().FindAll<TopBarScript>(engine::FindMode::kIncludeInactive))
    bar->Initialization();
}

LONGSHOT_REGISTER(NameManager);

}  // namespace game
