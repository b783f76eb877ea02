// The scenario reader fuzzed: any text is a scenario whose every step checks, or bad input with a
// message. One headless session (the game's content, a temporary data folder) serves every input.
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "app/headless/ScenarioRunner.h"
#include "app/headless/Session.h"
#include "platform/engine/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<headless::Session> session = [] {
    engine::Log::SetEcho(false);
    headless::SessionOptions options;
    options.assets = fuzz::AssetsDir();
    return std::make_unique<headless::Session>(options);
  }();
  std::string error;
  std::optional<engine::Json> json =
      engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!json) {
    if (error.empty()) fuzz::Broken("a refused scenario without a message");
    return 0;
  }
  headless::ScenarioRunner runner(*session);
  try {
    runner.Validate(*json);
  } catch (const headless::BadInput& e) {
    const std::string_view message = e.what();
    if (message.empty() || message.find('\n') != std::string_view::npos ||
        message.find('\0') != std::string_view::npos)
      fuzz::Broken("a bad-input message that is not one printable line");
  }
  return 0;
}
