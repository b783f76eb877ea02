#pragma once
// The process-wide settings the game's components read (menus open their addresses, the ad services read
// their identifiers).
//
// The program loads assets/settings.json from its assets folder at start-up and hands it over with
// SetDefaultSettings(). Until then the settings are empty and every address is refused when opened; no
// path is built in, so the program runs from wherever it is installed. (The test programs hand over the
// checkout's settings before their tests run.)
#include "platform/device/Settings.h"

namespace device {

// The reference stays valid until the next SetDefaultSettings() call.
const Settings& DefaultSettings();
void SetDefaultSettings(Settings settings);

}  // namespace device
