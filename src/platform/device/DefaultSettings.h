#pragma once
// The process-wide settings the game's components read (menus open their addresses, the ad services read
// their identifiers).
//
// The program loads assets/settings.json from its assets folder at start-up and hands it over with
// SetDefaultSettings(). Until then — in tests and tools that never set any — DefaultSettings() loads the
// source tree's assets/settings.json on first use; if that fails (logged), the settings are empty and
// every address is refused when opened.
#include "platform/device/Settings.h"

namespace device {

// The reference stays valid until the next SetDefaultSettings() call.
const Settings& DefaultSettings();
void SetDefaultSettings(Settings settings);

}  // namespace device
