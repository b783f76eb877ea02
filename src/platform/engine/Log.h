#pragma once
// The engine log: every diagnostic line of the game goes here and nowhere else.
//
// Contract:
// - Safe to call from any thread (the ad SDK thread writes here too); lines are whole, never interleaved.
// - Each line goes to stderr (unless muted) and, once SetFile() was called, is appended to that file.
// - The most recent kKeptLines lines are kept in memory with a running sequence number, so the headless
//   runner can match "lines logged since the scenario began" and report the last 200.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { kInfo, kWarning, kError };

class Log {
 public:
  static constexpr std::size_t kKeptLines = 20000;

  static void Info(std::string_view text) { Write(LogLevel::kInfo, text); }
  static void Warning(std::string_view text) { Write(LogLevel::kWarning, text); }
  static void Error(std::string_view text) { Write(LogLevel::kError, text); }
  static void Write(LogLevel level, std::string_view text);

  // Appends every following line to `file` (created with its folder if missing). An empty path stops it.
  static void SetFile(const std::filesystem::path& file);
  // Mutes or restores the copy on stderr (tests and the JSON-reporting runner keep stdout clean anyway).
  static void SetEcho(bool echo);

  // Number of lines written since the process started; pass it to LinesSince() later.
  static std::uint64_t Mark();
  // The kept lines written after `mark` (oldest first), text only, without the level prefix.
  static std::vector<std::string> LinesSince(std::uint64_t mark);
  // The last `count` kept lines.
  static std::vector<std::string> Last(std::size_t count);
};

}  // namespace engine
