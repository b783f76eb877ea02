#pragma once
// TopBarScript: the front-end screens' top bar, the player's name and cash as the store holds them.
//
// Initialization() writes the stored "Cash" as a plain decimal number into `cashText` and the stored
// "PlayerName" into `nameText`; it runs on activation, and the screens call it after anything that may
// change either value (a reward, a new name). It holds no state of its own. The label keeps the whole
// name; a name too wide for its box is cut with an ellipsis by the drawing, not here.
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class TopBarScript : public engine::Component {
 public:
  engine::Ref<ui::Text> nameText;
  engine::Ref<ui::Text> cashText;

  void OnActivate() override { Initialization(); }
  void Initialization();

  static void Describe(engine::TypeBuilder<TopBarScript>& b) {
    b.Field("nameText", &TopBarScript::nameText).Field("cashText", &TopBarScript::cashText);
    b.Op("Initialization", &TopBarScript::Initialization);
  }
};

}  // namespace game
