#pragma once
// Tips: a tip label that blanks itself each time it is shown. ShowTip() (run on activation) looks up the
// ui::Text on its own object, keeps it in `text` and sets it to a single space: never an empty string,
// which a label drawn with a background would collapse.
#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class Tips : public engine::Component {
 public:
  engine::Ref<ui::Text> text;

  void OnActivate() override { ShowTip(); }
  void ShowTip();

  static void Describe(engine::TypeBuilder<Tips>& b) {
    b.Field("text", &Tips::text);
    b.Op("ShowTip", &Tips::ShowTip);
  }
};

}  // namespace game
