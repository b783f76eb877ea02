#pragma once
// NameManager: the player-name entry panel of the menu scene.
//
// - Initialization(), on every activation: the prompt's label emptied and shown, the stored name set as
//   the field's greyed placeholder, the field, the confirm button and the `required` notice hidden; the
//   prompt starts typing 0.1 s later (EnterNameMethod) and the field and button appear 2 s later
//   (ActiveButtons), both counted from the activation. A panel reopened before those calls came cancels
//   the old ones, so the field never appears early.
// - SetName() (the confirm button): an empty field vibrates the device, shows `required` and stores
//   nothing. Any other text is stored exactly as typed (no trimming: a name of spaces is a name) as
//   "PlayerName" with "IsPlayerNameSet" 3, the panel closes, and every top bar in the scene shows it. The
//   length limit is the input field's own characterLimit.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/widgets/TypewriterText.h"

namespace game {

class NameManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> namePanel;
  engine::Ref<widgets::TypewriterText> nameText;
  engine::Ref<engine::GameObject> nameInput;
  engine::Ref<engine::GameObject> okButton;
  engine::Ref<engine::GameObject> placeholderText;
  engine::Ref<engine::GameObject> required;
  std::string name;
  engine::Ref<audio::AudioSource> buttonAudioSource;

  static constexpr float kPromptDelay = 0.1f;
  static constexpr float kButtonsDelay = 2.0f;

  void OnActivate() override { Initialization(); }
  void Initialization();
  void EnterNameMethod();
  void ActiveButtons();
  void SetName();

  static void Describe(engine::TypeBuilder<NameManager>& b) {
    b.Field("namePanel", &NameManager::namePanel)
        .Field("nameText", &NameManager::nameText)
        .Field("nameInput", &NameManager::nameInput)
        .Field("okButton", &NameManager::okButton)
        .Field("placeholderText", &NameManager::placeholderText)
        .Field("required", &NameManager::required)
        .Field("name", &NameManager::name)
        .Field("buttonAudioSource", &NameManager::buttonAudioSource);
    b.Op("Initialization", &NameManager::Initialization)
        .Op("EnterNameMethod", &NameManager::EnterNameMethod)
        .Op("ActiveButtons", &NameManager::ActiveButtons)
        .Op("SetName", &NameManager::SetName);
  }
};

}  // namespace game
