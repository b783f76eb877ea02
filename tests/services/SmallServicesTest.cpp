/*
 * Tests the rating prompt, the frame-rate display, the privacy text, the font setter and the
 * single PlayServices instance. Components that act on activation are added to an inactive object,
 * given their fields and then switched on, so they start with everything set. Preferences and the
 * default device outlive a single object, so the order in which a test writes and reads them
 * matters.
 */
#include "ServicesTestSupport.h"
#include "foundations/PlayerPrefsManager.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"
#include "platform/gui/Gui.h"
#include "platform/ui/Text.h"
#include "services/FPSDisplay.h"
#include "services/FontFix.h"
#include "services/PlayServices.h"
#include "services/PrivacyPolicy.h"
#include "services/RateUs.h"

namespace game {
namespace {

using SmallServicesTest = servicestest::ServicesTest;

TEST_F(SmallServicesTest, RatingStoresTheAnswerBeforeOpeningTheStorePage) {
  auto* prompt = eng.CreateObject("Rate");
  prompt->SetActive(false);
  auto* like = eng.CreateObject("Like", prompt);
  auto* rate = eng.CreateObject("RateStep", prompt);
  like->SetActive(false);
  auto* rateUs = prompt->AddComponent<RateUs>();
  rateUs->likeScreen = like;
  rateUs->rateScreen = rate;
  prompt->SetActive(true);
  EXPECT_TRUE(like->activeSelf()) << "the prompt opens at its first step";
  EXPECT_FALSE(rate->activeSelf());

  rateUs->RateUsButton();
  EXPECT_EQ(PlayerPrefsManager::GetRateGame(), 3);
  ASSERT_EQ(device::DefaultDevice().OpenedAddresses().size(), 1u);
  EXPECT_EQ(device::DefaultDevice().OpenedAddresses()[0], device::DefaultSettings().RatingStoreAddress());
  EXPECT_FALSE(prompt->activeSelf());
  // The opened address is recorded in the shared default device, so it is reset to keep later
  // tests from counting it.
  device::ResetDefaultDevice();
}

TEST(FPSDisplayTest, LabelAndStrip) {
  // 0.02 s is 20 ms and 1 / 0.02 = 50 fps; 1/60 s is 16.67 ms, shown with one decimal.
  EXPECT_EQ(FPSDisplay::Label(0.02f), "20.0 ms (50 fps)");
  EXPECT_EQ(FPSDisplay::Label(1.0f / 60), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::FontSize(1080), 32);
  EXPECT_EQ(FPSDisplay::Strip(2400, 1080), (gui::Rect{0, 0, 2400, 21}));
  EXPECT_EQ(FPSDisplay::FontSize(720), 21);
}

TEST_F(SmallServicesTest, FPSDisplaySmoothsUnscaledTimeAndShowsOnlyWithItsSwitch) {
  auto* off = Add<FPSDisplay>("Off");
  Frames(1);  // the switch is read before the first tick
  PlayerPrefsManager::SetShowFPS(3);
  auto* on = Add<FPSDisplay>("On");
  Frames(1);
  EXPECT_FALSE(off->enabled());
  ASSERT_TRUE(on->enabled());
  on->deltaTime = 1.0f / 60;
  eng.SetTimeScale(0);  // paused: it keeps measuring
  eng.Frame(0.1f);
  // Worked out: 0.016667 + (0.1 − 0.016667) × 0.1 = 0.025 s.
  EXPECT_NEAR(on->deltaTime, 1.0f / 60 + (0.1f - 1.0f / 60) * 0.1f, 1e-6f) << "a tenth of the difference";
  bool drawn = false;
  // Searches for the text between the label's two numbers, which does not depend on the measured
  // value.
  for (const auto& c : eng.Get<gui::GuiModule>().gui().Commands())
    if (c.text.find(" ms (") != std::string::npos) drawn = true;
  EXPECT_TRUE(drawn);
}

TEST_F(SmallServicesTest, PrivacyTextFontAndTheOnePlayServices) {
  auto* panel = eng.CreateObject("Privacy");
  panel->SetActive(false);
  auto* text = Add<ui::Text>("Body");
  auto* policy = panel->AddComponent<PrivacyPolicy>();
  policy->m_Text_privacyPolicy = text;
  policy->AgrementText = "We keep your progress on this device only.";
  panel->SetActive(true);
  EXPECT_EQ(text->text, policy->AgrementText);

  auto* label = eng.CreateObject("Label");
  label->SetActive(false);
  auto* labelText = label->AddComponent<ui::Text>();
  // The font name is set while the label is inactive, so it is there when activation applies it to
  // the text.
  label->AddComponent<FontFix>()->theFont = "Bold";
  label->SetActive(true);
  EXPECT_EQ(labelText->font, "Bold");

  auto* first = Add<PlayServices>("Services");
  EXPECT_EQ(PlayServices::instance.Get(), first);
  EXPECT_TRUE(eng.SurvivesLoads(first->gameObject()));
  auto* secondObj = eng.CreateObject("Services");
  // No frame runs before the check, so the copy has to remove itself while it is being added.
  secondObj->AddComponent<PlayServices>();
  EXPECT_FALSE(secondObj->Alive()) << "a later copy removes itself";
  EXPECT_EQ(PlayServices::instance.Get(), first);
}

}  // namespace
}  // namespace game
