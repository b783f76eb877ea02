/*
 * Turns ammunition counts into label text. The setters store their values and then call Write,
 * which compares them with what was last shown and touches the label only on a difference, so
 * calling them every frame is cheap.
 */
#include "platform/fps/AmmoReadout.h"

namespace fps {

void AmmoReadout::OnCreate() {
  if (!text) text.Reset(gameObject().GetComponent<ui::Text>());
  Write();
}

void AmmoReadout::SetAmmo(int loaded, int reserve) {
  magazineCount = loaded;
  reserveCount = reserve;
  Write();
}

void AmmoReadout::SetShowMagazines(bool show) {
  showMagazines = show;
  Write();
}

void AmmoReadout::SetTextEnabled(bool on) {
  if (text) text->SetEnabled(on);
}

bool AmmoReadout::textEnabled() const {
  return text && text->enabled();
}

void AmmoReadout::Write() {
  ui::Text* label = text.Get();
  // Returns before the shown values are recorded, so a label that is set later still gets its text
  // at the next Write.
  if (!label) return;
  int mode = showMagazines ? 1 : 0;
  // The magazine count matters only while it is displayed: with it hidden, going from 30 to 29
  // rebuilds nothing. shownMode_ starts at -1, which matches neither mode, so the first write goes
  // through.
  if (mode == shownMode_ && reserveCount == shownReserve_ &&
      (!showMagazines || magazineCount == shownMagazine_))
    return;
  shownMode_ = mode;
  shownReserve_ = reserveCount;
  shownMagazine_ = magazineCount;
  if (showMagazines)
    label->SetText(std::to_string(magazineCount) + " / " + std::to_string(reserveCount));
  else
    label->SetText(std::to_string(reserveCount));
}

void AmmoReadout::Describe(engine::TypeBuilder<AmmoReadout>& b) {
  b.Field("magazineCount", &AmmoReadout::magazineCount)
      .Field("reserveCount", &AmmoReadout::reserveCount)
      .Field("showMagazines", &AmmoReadout::showMagazines)
      .Field("text", &AmmoReadout::text);
  b.Op("SetAmmo", &AmmoReadout::SetAmmo)
      .Op("SetShowMagazines", &AmmoReadout::SetShowMagazines)
      .Op("SetTextEnabled", &AmmoReadout::SetTextEnabled);
}

LONGSHOT_REGISTER(AmmoReadout);

}  // namespace fps
