#pragma once
// StoreNotice: when the progress store could not use its file at start (a full disk, no free descriptors,
// a lock), the player is told once, on screen, that progress is not being saved. A strip along the bottom
// of the immediate-mode GUI for `seconds` of unscaled time, over every scene, then gone for the run.
#include <string>

#include "platform/engine/Registry.h"

namespace headless {

class StoreNotice : public engine::Component {
 public:
  std::string text;
  float seconds = 8;

  // Puts a notice over every scene of `engine` when the default store says progress is not saved.
  static void ShowIfNotSaving(engine::Engine& engine);

  void OnGui(gui::Gui& gui) override;
  static void Describe(engine::TypeBuilder<StoreNotice>& b);

 private:
  double shownSince_ = -1;
};

}  // namespace headless
