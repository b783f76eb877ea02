#pragma once
// RateUs: the two-step rating prompt on the level-complete screen: first "do you like the game?"
// (`likeScreen`), then the invitation to rate it (`rateScreen`). The scene binds the step between them.
//
// - On activation the prompt opens at its first step.
// - RateUsButton(): "RateGame" := 3 first (so the prompt never comes back, even when the page does not
//   open), then the store's page of this game opens in the browser, and the prompt closes.
// - SetRatePref(): "RateGame" := 3 without opening anything (the prompt's "no" and "later" answers).
#include "platform/engine/Registry.h"

namespace game {

class RateUs : public engine::Component {
 public:
  engine::Ref<engine::GameObject> likeScreen;
  engine::Ref<engine::GameObject> rateScreen;

  void OnActivate() override;
  void RateUsButton();
  void SetRatePref();

  static void Describe(engine::TypeBuilder<RateUs>& b);
};

}  // namespace game
