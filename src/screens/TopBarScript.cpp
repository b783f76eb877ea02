/*
 * Copies the stored cash and player name into the bar's labels, skipping a label that is not
 * bound.
 */
#include "screens/TopBarScript.h"

#include <string>

#include "foundations/PlayerPrefsManager.h"

namespace game {

void TopBarScript::Initialization() {
  if (cashText) cashText->SetText(std::to_string(PlayerPrefsManager::GetCash()));
  if (nameText) nameText->SetText(PlayerPrefsManager::GetPlayerName());
}

LONGSHOT_REGISTER(TopBarScript);

}  // namespace game
