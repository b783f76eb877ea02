/*
 * Reads the file line by line, parses each line as JSON and hands the result to EventFromJson(). A
 * line failing either step joins `skipped` with its reason, and reading goes on.
 */
#include "platform/analytics/EventFile.h"

#include <fstream>

#include "platform/engine/Log.h"

namespace analytics {

EventFile EventFile::Read(const std::filesystem::path& file) {
  EventFile out;
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return out;
  out.found = true;
  std::string line;
  std::size_t number = 0;
  while (std::getline(in, line)) {
    // Blank lines count too, so that reported numbers agree with a text editor.
    ++number;
    // The file is opened as binary, so a Windows line ending leaves its '\r' here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string why;
    const nlohmann::json value = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
      why = "not valid JSON";
    } else if (std::optional<Event> event = EventFromJson(value, &why)) {
      out.events.push_back(std::move(*event));
      continue;
    }
    engine::Log::Warning("analytics: " + file.string() + ": line " + std::to_string(number) +
                         " skipped: " + why);
    out.skipped.push_back({.line = number, .why = std::move(why)});
  }
  return out;
}

}  // namespace analytics
