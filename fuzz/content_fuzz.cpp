// The content loader fuzzed: one input is read as a scene, a template and a data asset, against the
// shipped assets (templates and data that the input names are found there). Nothing is activated, so
// what is tested is reading, building and resolving, the part that outside files reach.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Registry.h"

namespace {

// A refusal must be one printable line.
void CheckMessage(std::string_view message) {
  if (message.empty()) fuzz::Broken("a refusal without a message");
  if (message.find('\n') != std::string_view::npos || message.find('\0') != std::string_view::npos)
    fuzz::Broken("a message that is not one printable line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string error;
  std::optional<engine::Json> json =
      engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!json) {
    CheckMessage(error);
    return 0;
  }
  engine::Engine eng;
  engine::Content& content = eng.content();
  content.SetAssetsDir(fuzz::AssetsDir());
  try {
    content.BuildSceneRoots(*json, "fuzz scene");
  } catch (const std::exception& e) {
    CheckMessage(e.what());
  }
  content.AddTemplate("FuzzInput", *json);
  if (const engine::Template* t = content.FindTemplate("FuzzInput")) {
    try {
      content.BuildTemplate(*t);
    } catch (const std::exception& e) {
      CheckMessage(e.what());
    }
  }
  content.AddData("FuzzInput", *json);
  if (const engine::TypeInfo* type = engine::Registry::Global().Find("GameData")) {
    try {
      content.FindData("FuzzInput", *type);
    } catch (const std::exception& e) {
      CheckMessage(e.what());
    }
  }
  return 0;
}
