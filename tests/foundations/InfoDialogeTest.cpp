#include "foundations/InfoDialoge.h"

#include <gtest/gtest.h>

#include "foundations/OnOffManager.h"
#include "platform/engine/Engine.h"

namespace game {

// The boot screen lives above the foundations; the dialog finds it by its registered name.
class Splash : public engine::Component {
 public:
  int done = 0;
  void GDPRDone() { ++done; }
  static void Describe(engine::TypeBuilder<Splash>& b) { b.Op("GDPRDone", &Splash::GDPRDone); }
};
// Registration makes the type known under the name Splash, with GDPRDone as an operation that can
// be found by name.
LONGSHOT_REGISTER(Splash);

namespace {

class InfoDialogeTest : public ::testing::Test {
 protected:
  // Objects are wired by hand instead of loaded from a scene. The menu starts inactive, so Open()
  // turns true only once a message is shown, while panels A, B and C stay active until a close
  // hides them.
  InfoDialogeTest() {
    auto* root = engine.CreateObject("Dialog");
    dialog = root->AddComponent<InfoDialoge>();
    auto* menu = engine.CreateObject("Panel", root);
    dialog->infoDialogeMenu = menu;
    dialog->infoText = engine.CreateObject("Text", menu)->AddComponent<ui::Text>();
    menu->SetActive(false);
    for (auto* name : {"A", "B", "C"})
      panels.push_back(engine.CreateObject(name));
  }
  bool Shown(int i) const { return panels[static_cast<std::size_t>(i)]->activeSelf(); }
  bool Open() const { return dialog->infoDialogeMenu->activeSelf(); }

  engine::Engine engine;
  InfoDialoge* dialog = nullptr;
  std::vector<engine::GameObject*> panels;
};

TEST_F(InfoDialogeTest, ACloseHidesThePanelItWasGivenOnce) {
  dialog->ShowInformation("Doubled the reward", panels[0]);
  EXPECT_TRUE(Open());
  EXPECT_EQ(dialog->infoText->text, "Doubled the reward");
  dialog->HideDialoges();
  EXPECT_FALSE(Open());
  EXPECT_FALSE(Shown(0));
  // Switched on again so that a second hide would show: if the close still remembered the panel,
  // it would go inactive here.
  panels[0]->SetActive(true);
  dialog->HideDialoges();  // nothing remembered any more
  EXPECT_TRUE(Shown(0));
}

TEST_F(InfoDialogeTest, AListIsHiddenInFullAndForgotten) {
  std::vector<engine::Ref<engine::GameObject>> list{panels[0], panels[1], panels[2]};
  dialog->ShowInformation("Level Completed !", list);
  dialog->HideDialoges();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(Shown(i)) << i;
  EXPECT_TRUE(dialog->extraDialogesToHide.empty());
  EXPECT_EQ(list.size(), 3u);  // the caller's own list is left alone
}

// The second message replaces the text but not the remembered panel, so the one close afterwards
// still hides the panel given with the first.
TEST_F(InfoDialogeTest, AOneArgumentMessageKeepsWhatAnUnclosedOneRemembered) {
  dialog->ShowInformation("first", panels[1]);
  dialog->ShowInformation("second");
  EXPECT_EQ(dialog->infoText->text, "second");
  EXPECT_TRUE(Shown(1));
  dialog->HideDialoges();
  EXPECT_FALSE(Shown(1));
}

TEST_F(InfoDialogeTest, BindingsReachEveryFormAndACloseContinuesTheBoot) {
  const engine::TypeInfo* type = dialog->Type();
  ASSERT_NE(type, nullptr);
  // Arguments arrive as a list of variants, so the object must be wrapped in the engine's Ref
  // type, as a binding would pass it.
  std::vector<engine::Arg> args{std::string("bound"), engine::Ref<engine::GameObject>(panels[2])};
  type->FindOperation("ShowInformationAndHide")->invoke(*dialog, args);
  EXPECT_EQ(dialog->infoText->text, "bound");
  ASSERT_NE(type->FindOperation("ShowInformation"), nullptr);

  type->FindOperation("HideDialoges")->invoke(*dialog, {});
  EXPECT_FALSE(Shown(2));  // no boot screen here: the close does only its own steps

  // With a Splash now in the engine, the same close reaches it exactly once, even though no
  // message was open.
  auto* splash = engine.CreateObject("Boot")->AddComponent<Splash>();
  dialog->HideDialoges();
  EXPECT_EQ(splash->done, 1);
}

TEST(OnOffManagerTest, ButtonsAndAnimationEventsShowAndHide) {
  engine::Engine engine;
  auto* switches = engine.CreateObject("Switches")->AddComponent<OnOffManager>();
  auto* target = engine.CreateObject("Target");
  switches->SetFasle(target);
  EXPECT_FALSE(target->activeSelf());
  switches->SetActive(target);
  EXPECT_TRUE(target->activeSelf());
  switches->SetFasle(nullptr);  // an unset binding argument is harmless
  target->AddComponent<HideOwnObject>()->HideThis();
  EXPECT_FALSE(target->activeSelf());
}

}  // namespace
}  // namespace game
