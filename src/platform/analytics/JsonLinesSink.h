#pragma once
// JsonLinesSink: appends each event as one JSON object on one line to a file — normally analytics.jsonl
// in the data folder — so that a crash loses at most the event being written and the file stays readable
// line by line (EventFile::Read).
//
// Contract:
// - Line format: {"event": name, "params": {name: text, ...}, "time": "2024-05-01T12:34:56.789Z"}. Text
//   that is not valid UTF-8 is written with U+FFFD in place of the bad bytes (a JSON file must be UTF-8).
// - The file (and its folder) is created on the first event, not at construction, so a run that sends no
//   event leaves no file. Existing content is kept: every run appends.
// - Each event is flushed before Deliver() returns.
// - Faults are never fatal: the first failure to open or write is logged once as an error naming the file
//   and the cause; the sink then drops every further event silently for the rest of its life (the game
//   plays on; only the analytics record is incomplete).
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/analytics/EventSink.h"

namespace analytics {

class JsonLinesSink : public EventSink {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit JsonLinesSink(std::filesystem::path file);
  // The sink on `dataFolder`/analytics.jsonl.
  static JsonLinesSink InDataFolder(const std::filesystem::path& dataFolder);

  void Deliver(const Event& event) override;

  const std::filesystem::path& File() const { return file_; }
  // True once a fault was logged and events are being dropped.
  bool Failed() const { return failed_; }

 private:
  void Fail(std::string_view what);

  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace analytics
