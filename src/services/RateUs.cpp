/*
 * Resets the prompt to its first screen on activation and sends both ways of answering through
 * SetRatePref, so the same value is stored with or without the store page.
 */
#include "services/RateUs.h"

#include "foundations/PlayerPrefsManager.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"

namespace game {

// Both screens are set because a later activation would otherwise show the step last left.
void RateUs::OnActivate() {
  if (likeScreen) likeScreen->SetActive(true);
  if (rateScreen) rateScreen->SetActive(false);
}

void RateUs::RateUsButton() {
  SetRatePref();
  device::DefaultDevice().OpenUrl(device::DefaultSettings().RatingStoreAddress());
  gameObject().SetActive(false);
}

void RateUs::SetRatePref() {
  PlayerPrefsManager::SetRateGame(PlayerPrefsManager::kTrue);
}

void RateUs::Describe(engine::TypeBuilder<RateUs>& b) {
  b.Field("likeScreen", &RateUs::likeScreen).Field("rateScreen", &RateUs::rateScreen);
  b.Op("RateUsButton", &RateUs::RateUsButton).Op("SetRatePref", &RateUs::SetRatePref);
}

LONGSHOT_REGISTER(RateUs);

}  // namespace game
