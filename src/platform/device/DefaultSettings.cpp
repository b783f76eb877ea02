/*
 * Holds one process-wide Settings on the heap, created on first read; each set swaps in a new
 * object and destroys the one earlier references name.
 */
#include "platform/device/DefaultSettings.h"

#include <memory>
#include <utility>

namespace device {
namespace {

std::unique_ptr<Settings>& Slot() {
  static std::unique_ptr<Settings> slot;
  return slot;
}

}  // namespace

const Settings& DefaultSettings() {
  std::unique_ptr<Settings>& slot = Slot();
  if (!slot) slot = std::make_unique<Settings>();
  return *slot;
}

void SetDefaultSettings(Settings settings) {
  Slot() = std::make_unique<Settings>(std::move(settings));
}

}  // namespace device
