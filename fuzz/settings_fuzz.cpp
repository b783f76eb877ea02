// The settings reader fuzzed: any text either gives settings or one printable line saying what is wrong.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/device/Settings.h"
#include "platform/engine/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string error;
  std::optional<engine::Json> json =
      engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (json) {
    error.clear();
    if (device::Settings::FromJson(std::move(*json), "fuzz settings", &error)) return 0;
  }
  if (error.empty()) fuzz::Broken("a refused settings file without a message");
  if (error.find('\n') != std::string::npos || error.find('\0') != std::string::npos)
    fuzz::Broken("a settings message that is not one printable line");
  return 0;
}
