#pragma once
// The process-wide Device the game's components call (vibrate, open an address, quit).
//
// Until the program sets one, DefaultDevice() creates a recording Device (Launcher::kRecord) with the
// package identifier of DefaultSettings(): tests and headless runs never start a browser by accident. The
// desktop program installs a Device with Launcher::kSpawn.
#include <memory>

#include "platform/device/Device.h"

namespace device {

// The reference stays valid until the next SetDefaultDevice() or ResetDefaultDevice() call.
Device& DefaultDevice();
// Replaces the device; null drops it, so that the next DefaultDevice() call creates a fresh default one.
void SetDefaultDevice(std::unique_ptr<Device> device);
inline void ResetDefaultDevice() {
  SetDefaultDevice(nullptr);
}

}  // namespace device
