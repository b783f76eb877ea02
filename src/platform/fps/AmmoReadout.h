#pragma once
// AmmoReadout: the ammunition label of the HUD (and its shadow copy). The weapon in hand writes its
// counts every frame; the label text ("30 / 120" with magazines shown, else "120") is rebuilt only when
// a shown value changes. The PlayerController adds one to its ammo text objects that lack one.
//
// Content: {"type": "AmmoReadout", "text": "Canvas/Ammo#Text"}
#include <string>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace fps {

class AmmoReadout : public engine::Component {
 public:
  int magazineCount = 0;
  int reserveCount = 0;
  bool showMagazines = true;
  // The label; defaults to the ui::Text on this object.
  engine::Ref<ui::Text> text;

  void SetAmmo(int loaded, int reserve);
  void SetShowMagazines(bool show);
  // Shows or hides the label (its Text component's enabled state).
  void SetTextEnabled(bool on);
  bool textEnabled() const;

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<AmmoReadout>& b);

 private:
  void Write();
  int shownMagazine_ = -1;
  int shownReserve_ = -1;
  int shownMode_ = -1;
};

}  // namespace fps
