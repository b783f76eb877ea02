#include "platform/device/DefaultDevice.h"

#include <utility>

#include "platform/device/DefaultSettings.h"
#include "platform/engine/Log.h"

namespace device {
namespace {

std::unique_ptr<Device>& Slot() {
  // The log is touched before the slot exists, so that it is destroyed after the slot at exit: a reaper
  // thread of the default device may log until the device is destroyed.
  static const bool logFirst = (engine::Log::Mark(), true);
  (void)logFirst;
  static std::unique_ptr<Device> slot;
  return slot;
}

}  // namespace

Device& DefaultDevice() {
  std::unique_ptr<Device>& slot = Slot();
  if (!slot) {
    slot =
        std::make_unique<Device>(Device::Config{.packageIdentifier = DefaultSettings().PackageIdentifier()});
  }
  return *slot;
}

void SetDefaultDevice(std::unique_ptr<Device> device) {
  Slot() = std::move(device);
}

}  // namespace device
