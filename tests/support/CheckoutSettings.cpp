// Hands the checkout's assets/settings.json to every test program before its tests run, as the game does
// with its own assets folder at start-up, so tests read the shipped addresses and identifiers. A broken
// file fails loudly here rather than as empty settings in some later assertion.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "platform/device/DefaultSettings.h"

namespace {

const bool kLoaded = [] {
  std::string error;
  auto settings = device::Settings::Load(std::filesystem::path(LONGSHOT_ASSETS) / "settings.json", &error);
  if (!settings) {
    std::fprintf(stderr, "test programs: %s\n", error.c_str());
    std::abort();
  }
  device::SetDefaultSettings(std::move(*settings));
  return true;
}();

}  // namespace
