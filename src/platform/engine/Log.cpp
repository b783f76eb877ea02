/*
 * Keeps recent diagnostic lines in a bounded queue and copies each one to stderr and an optional
 * file. The public calls here lock one mutex in a single shared state, so queue, counter and
 * outputs change together.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  std::uint64_t written = 0;
  bool echo = true;
  std::ofstream file;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::kInfo:
      return "";
    case LogLevel::kWarning:
      return "warning: ";
    case LogLevel::kError:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.emplace_back(text);
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  ++s.written;
  if (s.echo) {
    std::cerr << "[longshot] " << Prefix(level) << text << '\n';
  }
  if (s.file.is_open()) {
    s.file << Prefix(level) << text << '\n';
    // Flushed line by line, so the last lines before a crash are not left in the stream's buffer.
    s.file.flush();
  }
}

void Log::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file.open(file, std::ios::app);
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

std::uint64_t Log::Mark() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.written;
}

std::vector<std::string> Log::LinesSince(std::uint64_t mark) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  // Sequence number of the oldest kept line. With 20005 written and 20000 kept it is 5, so a mark
  // of 3 starts at 5.
  const std::uint64_t first = s.written - s.lines.size();
  for (std::uint64_t i = std::max(mark, first); i < s.written; ++i)
    out.push_back(s.lines[i - first]);
  return out;
}

std::vector<std::string> Log::Last(std::size_t count) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Clamped because the iterator below would otherwise move before the start of the queue.
  std::size_t n = std::min(count, s.lines.size());
  return {s.lines.end() - static_cast<std::ptrdiff_t>(n), s.lines.end()};
}

}  // namespace engine
