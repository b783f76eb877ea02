// Registrations and the few lines of the header-only small services.
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "services/FontFix.h"
#include "services/PrivacyPolicy.h"

namespace game {

void FontFix::OnActivate() {
  if (auto* text = gameObject().GetComponent<ui::Text>()) text->font = theFont;
}

LONGSHOT_REGISTER(FontFix);
LONGSHOT_REGISTER(PrivacyPolicy);

}  // namespace game
