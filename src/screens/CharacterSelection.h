#pragma once
// CharacterSelection: the character selection screen of the menu scene. One of the playable characters
// stands on the showcase stage at a time, with its name plate, an orbiting camera the player turns by
// dragging and four stat bars; confirming stores the choice ("CurrentlySelectedPlayer") and returns to
// the screen that opened it. Built like the weapon selection (the camera step and the button hold of
// Showcase.h); where it differs:
//
// - Entry, on every activation: every model and name plate hidden, then the STORED character shown (the
//   weapon screen always opens on gun 1) with its bars and a fresh camera, the top bar refreshed, the
//   confirm button and the drag hint shown. Deactivation hides every model and plate.
// - Browsing stops at either end of `characters` (no wrap-around); each step plays the click, replaces the
//   camera and rewrites the bars. The bars know characters 0-3; any other index leaves them as they are.
// - SelectCharacter() stores the character and shows `previousScreen`; no scene loads.
// - Free coins ask the Audience Network first, then the engine ad service, then AdMob.
// - ForTurorial() runs the showcase: buttons held, "Hello <name> ! Here you can Select your Character."
//   typed, each character shown for 1.5 s of game time, then character 0 stays (the store is unchanged).
// A stored index outside the list shows no model; the screen does not correct it.
#include <vector>

#include "foundations/InfoDialoge.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/widgets/TypewriterText.h"
#include "screens/TopBarScript.h"

namespace game {

class CharacterSelection : public engine::Component {
 public:
  int currentCharacterIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> characters;
  std::vector<engine::Ref<engine::GameObject>> charNames;
  engine::TemplateRef charCamera;
  engine::Ref<engine::GameObject> charCameraIns;
  engine::Ref<engine::GameObject> charCameraViewPos;
  engine::Ref<engine::GameObject> cam;
  engine::Ref<ui::Image> accuracySlider, HealthSlider, damageSlider, armorSlider;
  engine::Ref<engine::GameObject> selectCharacterButton;
  engine::Ref<engine::GameObject> rotHand;
  engine::Ref<engine::GameObject> tutorialGuide;
  engine::Ref<widgets::TypewriterText> guideText;
  engine::Ref<TopBarScript> topBar;
  engine::Ref<audio::AudioSource> buttonAudioSource;
  engine::Ref<engine::GameObject> previousScreen;
  engine::Ref<engine::GameObject> charSelectionScreen;
  engine::Ref<InfoDialoge> infoDialoge;
  engine::Ref<engine::GameObject> needCashDialoge;

  static constexpr int kReward = 50;
  static constexpr float kShowcaseStep = 1.5f;

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override { HideAllCharacters(); }
  void Tick() override;

  void HideAllCharacters();
  void CharacterInitialization();
  void NextCharacter();
  void PreviousCharacter();
  void SelectCharacterByIndex(int i);
  void SetCharacterStats(int index);
  void SelectCharacter();
  void TakeMyReference(engine::GameObject* reference);
  void GoToPreviousScreen();
  void GetFreeCoins();
  void YesCharacterSelectionReward();
  void GoogleRewardPlayer();
  void NoCharacterSelectionReward();
  void ForTurorial();

  static void Describe(engine::TypeBuilder<CharacterSelection>& b);

 private:
  void Click();
  void Inform(const std::string& message);
  void Show(int index, bool shown);
  void CameraStep();
  engine::Sequence showcaseCHaracter();
};

}  // namespace game
