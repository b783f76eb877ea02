/*
 * Opens the file on the first delivery, then writes and flushes one line per event. Every fault
 * goes through Fail(), whose flag makes later deliveries return at once.
 */
#include "platform/analytics/JsonLinesSink.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace analytics {

JsonLinesSink::JsonLinesSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesSink JsonLinesSink::InDataFolder(const std::filesystem::path& dataFolder) {
  return JsonLinesSink(dataFolder / kFileName);
}

void JsonLinesSink::Fail(std::string_view what) {
  failed_ = true;
  out_.close();
  engine::Log::Error("analytics: " + std::string(what) +
                     "; analytics events of this run are not saved (check that the data folder is writable "
                     "and the disk has room)");
}

void JsonLinesSink::Deliver(const Event& event) {
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
      Fail("cannot create the folder of '" + file_.string() + "': " + ec.message());
      return;
    }
    // Cleared so that the message cannot name an error left by an earlier call.
    errno = 0;
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
      Fail("cannot open '" + file_.string() + "': " + (errno ? std::strerror(errno) : "unknown error"));
      return;
    }
  }
  // Without the replace handler, dump() throws on invalid UTF-8. Line breaks inside texts are
  // escaped, so an event stays on one line.
  const std::string line = ToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out_ << line << '\n';
  out_.flush();
  // Tested after the flush, so this covers both the write and the flush.
  if (!out_) Fail("cannot write to '" + file_.string() + "'");
}

}  // namespace analytics
