#pragma once
// GearSelection: the weapon selection screen, the last before a level. One gun at a time stands on the
// showcase stage as a 3D model, seen by an orbiting camera the player turns by dragging, with its info
// panel and five stat bars; confirming stores the gun and loads the chosen story's gameplay scene.
//
// - Entry, on every activation: every model and info panel hidden, gun 1 shown (whatever gun is stored),
//   its bars set, a fresh camera, the top bar refreshed, the confirm button and the drag hint shown.
// - The camera step, on entry and every browse step: the last camera instance is destroyed and a new one
//   made from `gunCamera` at `gunCameraIns`'s placement, orbiting `gunCameraViewPos`; so every change of
//   gun starts the orbit again from the template's view, and exactly one instance lives.
// - Browsing stops at either end of `guns` (no wrap-around). SetCharacterStats knows the six guns of the
//   game (indices 0-5); for any other index the bars keep what they show.
// - SelectSkin(j) shows only the current model (its info panel stays hidden until the next browse step);
//   `j` is not interpreted.
// - SelectCharacter() stores the gun as "CurrentlySelectedGun", then loads story one's or story two's
//   scene by "Map"; with another "Map" the gun is stored and the screen stays.
// - LoadTheLevel(a) is the level selection's loading sequence on this screen's own panel (with "%").
// - ForTurorial() runs the showcase: every active button stops reacting, the guide types the player's
//   name and a line, each gun shows for 1.5 s of game time, then gun 0 stays and those buttons react
//   again.
// - Free coins: as on the main menu, for the weapon selection (flag `gunSelectionReward`).
#include <memory>
#include <string>
#include <vector>

#include "foundations/InfoDialoge.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/widgets/TypewriterText.h"
#include "screens/TopBarScript.h"

namespace game {

class GearSelection : public engine::Component {
 public:
  int currentGunIndex = 0;
  std::vector<engine::Ref<engine::GameObject>> guns;
  std::vector<engine::Ref<engine::GameObject>> gunsInfo;
  engine::TemplateRef gunCamera;
  engine::Ref<engine::GameObject> gunCameraIns;
  engine::Ref<engine::GameObject> gunCameraViewPos;
  engine::Ref<engine::GameObject> cam;
  engine::Ref<ui::Image> damageImg;
  engine::Ref<ui::Image> accuracyImg;
  engine::Ref<ui::Image> fireRateImg;
  engine::Ref<ui::Image> rangeImg;
  engine::Ref<ui::Image> ammoImg;
  engine::Ref<engine::GameObject> selectCharacterButton;
  engine::Ref<engine::GameObject> rotHand;
  engine::Ref<engine::GameObject> tutorialGuide;
  engine::Ref<widgets::TypewriterText> guideText;
  engine::Ref<TopBarScript> topBar;
  engine::Ref<audio::AudioSource> buttonAudioSource;
  engine::Ref<InfoDialoge> infoDialoge;
  engine::Ref<engine::GameObject> previousScreen;
  engine::Ref<engine::GameObject> gunSelectionScreen;
  engine::Ref<engine::GameObject> needCashDialoge;
  std::string storySceneName_One = "StoryOne_Levels";
  std::string storySceneName_Two = "StoryTwo_Levels";
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<ui::Image> loadingRadial;
  engine::Ref<ui::Text> loadingText;
  std::shared_ptr<engine::AsyncLoad> ao;  // not content

  static constexpr int kReward = 50;
  static constexpr float kShowcaseStep = 1.5f;

  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

  void HideAllCharacters();
  void CharacterInitialization();
  void NextCharacter();
  void PreviousCharacter();
  void SelectCharacterByIndex(int i);
  void SetCharacterStats(int gunID);
  void SelectSkin(int j);
  void SelectCharacter();
  void LoadTheLevel(std::string a);
  void TakeMyReference(engine::GameObject* reference);
  void GoToPreviousScreen();
  void GetFreeCoins();
  void YesGunSelectionReward();
  void GoogleRewardPlayer();
  void NoGunSelectionReward();
  void ForTurorial();

  static void Describe(engine::TypeBuilder<GearSelection>& b) {
    b.Field("currentGunIndex", &GearSelection::currentGunIndex)
        .Field("guns", &GearSelection::guns)
        .Field("gunsInfo", &GearSelection::gunsInfo)
        .Field("gunCamera", &GearSelection::gunCamera)
        .Field("gunCameraIns", &GearSelection::gunCameraIns)
        .Field("gunCameraViewPos", &GearSelection::gunCameraViewPos)
        .Field("cam", &GearSelection::cam)
        .Field("damageImg", &GearSelection::damageImg)
        .Field("accuracyImg", &GearSelection::accuracyImg)
        .Field("fireRateImg", &GearSelection::fireRateImg)
        .Field("rangeImg", &GearSelection::rangeImg)
        .Field("ammoImg", &GearSelection::ammoImg)
        .Field("selectCharacterButton", &GearSelection::selectCharacterButton)
        .Field("rotHand", &GearSelection::rotHand)
        .Field("tutorialGuide", &GearSelection::tutorialGuide)
        .Field("guideText", &GearSelection::guideText)
        .Field("topBar", &GearSelection::topBar)
        .Field("buttonAudioSource", &GearSelection::buttonAudioSource)
        .Field("infoDialoge", &GearSelection::infoDialoge)
        .Field("previousScreen", &GearSelection::previousScreen)
        .Field("gunSelectionScreen", &GearSelection::gunSelectionScreen)
        .Field("needCashDialoge", &GearSelection::needCashDialoge)
        .Field("storySceneName_One", &GearSelection::storySceneName_One)
        .Field("storySceneName_Two", &GearSelection::storySceneName_Two)
        .Field("Loading", &GearSelection::Loading)
        .Field("loadingRadial", &GearSelection::loadingRadial)
        .Field("loadingText", &GearSelection::loadingText);
    b.Op("HideAllCharacters", &GearSelection::HideAllCharacters)
        .Op("CharacterInitialization", &GearSelection::CharacterInitialization)
        .Op("NextCharacter", &GearSelection::NextCharacter)
        .Op("PreviousCharacter", &GearSelection::PreviousCharacter)
        .Op("SelectCharacterByIndex", &GearSelection::SelectCharacterByIndex)
        .Op("SetCharacterStats", &GearSelection::SetCharacterStats)
        .Op("SelectSkin", &GearSelection::SelectSkin)
        .Op("SelectCharacter", &GearSelection::SelectCharacter)
        .Op("LoadTheLevel", &GearSelection::LoadTheLevel)
        .Op("TakeMyReference", &GearSelection::TakeMyReference)
        .Op("GoToPreviousScreen", &GearSelection::GoToPreviousScreen)
        .Op("GetFreeCoins", &GearSelection::GetFreeCoins)
        .Op("YesGunSelectionReward", &GearSelection::YesGunSelectionReward)
        .Op("GoogleRewardPlayer", &GearSelection::GoogleRewardPlayer)
        .Op("NoGunSelectionReward", &GearSelection::NoGunSelectionReward)
        .Op("ForTurorial", &GearSelection::ForTurorial);
  }

 private:
  void Click();
  void Inform(const std::string& message);
  void ShowGun(int index, bool shown);
  void CameraStep();
  engine::Sequence Loading_(std::string a);
  engine::Sequence showcaseCHaracter();
};

}  // namespace game
