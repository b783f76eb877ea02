#pragma once
// EventFile: the events of a JSON-lines file written by JsonLinesSink, read back.
//
// Reading never throws and never stops at a bad line: a line that is not one JSON object of the sink's
// format (a line cut short by a crash, a hand edit) is skipped, listed in `skipped` and logged as a
// warning naming the file, the line number and the fault. Blank lines are ignored without a word.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/analytics/Event.h"

namespace analytics {

struct EventFile {
  struct SkippedLine {
    std::size_t line = 0;  // 1-based
    std::string why;
  };

  bool found = false;  // false when the file does not exist or cannot be read (no event was ever saved)
  std::vector<Event> events;
  std::vector<SkippedLine> skipped;

  static EventFile Read(const std::filesystem::path& file);
};

}  // namespace analytics
