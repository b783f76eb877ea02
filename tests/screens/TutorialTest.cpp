#include "screens/Tutorial.h"

#include <gtest/gtest.h>

#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/Engine.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace game {
namespace {

using Prefs = PlayerPrefsManager;

// A panel with two other buttons, a decoration, the character and weapon buttons with their highlights and
// notices; no screens behind them (the showcases are the screens' own, tested with them).
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    auto* panel = eng.CreateObject("Panel");
    panel->SetActive(false);
    tut = panel->AddComponent<Tutorial>();
    tut->initOnActivate = false;
    for (int i = 0; i < 2; ++i) {
      others.push_back(eng.CreateObject("Other", panel)->AddComponent<ui::Button>());
      tut->allButtons.emplace_back(others.back());
    }
    tut->characterButton = eng.CreateObject("Character", panel)->AddComponent<ui::Button>();
    tut->weaponButton = eng.CreateObject("Weapon", panel)->AddComponent<ui::Button>();
    tut->allButtons.emplace_back(tut->characterButton.Get());
    tut->allButtons.emplace_back(tut->weaponButton.Get());
    badge = eng.CreateObject("Badge", panel);
    tut->extrasToHide.emplace_back(badge);
    for (auto* ref :
         {&tut->characterButtonExtra, &tut->characterNotify, &tut->weaponButtonExtra, &tut->weaponNotify}) {
      *ref = eng.CreateObject("Extra", panel);
      (*ref)->SetActive(false);
    }
    panel->SetActive(true);
  }
  void TearDown() override { store::SetDefaultStore(nullptr); }

  bool Usable(const engine::Ref<ui::Button>& b) const { return b->interactable; }

  engine::Engine eng;
  Tutorial* tut = nullptr;
  std::vector<ui::Button*> others;
  engine::GameObject* badge = nullptr;
};

TEST_F(TutorialTest, StepsLockAllButTheirButtonAndTheLastOneFinishes) {
  tut->Init();
  EXPECT_TRUE(Usable(tut->characterButton));
  EXPECT_FALSE(Usable(tut->weaponButton));
  EXPECT_FALSE(others[0]->interactable);
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_TRUE(tut->characterNotify->activeSelf());

  tut->OnSelectCharacters();
  EXPECT_EQ(tut->tutCounter, 1);
  EXPECT_TRUE(tut->characterNotify->activeSelf()) << "only Init shows the next step";
  tut->Init();
  EXPECT_FALSE(Usable(tut->characterButton));
  EXPECT_TRUE(Usable(tut->weaponButton));
  EXPECT_FALSE(tut->characterNotify->activeSelf());
  EXPECT_TRUE(tut->weaponNotify->activeSelf());

  tut->OnSelectGears();
  tut->Init();
  EXPECT_TRUE(others[0]->interactable && Usable(tut->characterButton) && Usable(tut->weaponButton));
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(tut->weaponNotify->activeSelf());
  EXPECT_EQ(Prefs::GetTutorials(), 3);
}

TEST_F(TutorialTest, DoneOrUnknownStepsChangeNothing) {
  // An unknown step: nothing locked, the flag untouched.
  tut->ShowTutorial(3);
  EXPECT_TRUE(others[0]->interactable);
  EXPECT_FALSE(Prefs::IsSet(Prefs::GetTutorials()));

  // Two presses of the character button move the counter past 2 before Init saw 2: never finished here.
  tut->OnSelectCharacters();
  tut->OnSelectCharacters();
  tut->OnSelectCharacters();
  tut->Init();
  EXPECT_FALSE(Prefs::IsSet(Prefs::GetTutorials()));

  // Done: Init leaves the panel as it is and the buttons start no step.
  Prefs::SetTutorials(3);
  others[0]->interactable = false;
  tut->tutCounter = 0;
  tut->Init();
  tut->OnSelectCharacters();
  EXPECT_FALSE(others[0]->interactable);
  EXPECT_EQ(tut->tutCounter, 0);
}

}  // namespace
}  // namespace game
