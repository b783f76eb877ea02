/*
 * Blanks the label on its own object, if there is one.
 */
#include "screens/Tips.h"

namespace game {

void Tips::ShowTip() {
  text = gameObject().GetComponent<ui::Text>();
  if (text) text->SetText(" ");
}

LONGSHOT_REGISTER(Tips);

}  // namespace game
