#pragma once
// The program's command line (see the README for the user's view):
//
//   longshot                                   window, starting at Boot
//   longshot --headless --autoplay [--story N --level N] [--frames N]
//   longshot --headless --scenario FILE.json   JSON report on stdout; exit 0 ok, 1 failed, 2 bad input
//   longshot validate [ASSETS_DIR]             content checks; exit 0 clean, 1 faults found
//   common: --assets DIR --data-dir DIR --seed N --dt SECONDS --screenshot FILE --at-frame N
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace headless {

struct CommandLine {
  bool headless = false;
  bool autoplay = false;
  bool validate = false;
  std::filesystem::path validateDir;
  std::optional<std::filesystem::path> scenario;
  std::optional<int> story;
  std::optional<int> level;
  std::optional<long long> frames;
  std::filesystem::path assets;
  std::optional<std::filesystem::path> dataDir;
  std::uint32_t seed = 1;
  float dt = 1.0f / 60.0f;
  // --dt was given: the window then steps game time by `dt` every frame instead of by the real time, so
  // a scripted run (the end-to-end tests) plays the same frames however fast the machine draws.
  bool fixedStep = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<long long> atFrame;
  bool fullscreen = false;
  std::optional<std::pair<int, int>> size;
  std::optional<int> quality;  // the window's rendering quality level for this run, over the stored one
};

// Parses argv. Returns the exit code to stop with (0 for --help, 2 for bad arguments) or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

// Runs the headless modes (scenario, autoplay, validate). `window` runs the desktop front end when the
// program has one (nullptr otherwise).
int Main(int argc, char** argv, const std::function<int(const CommandLine&)>& window);
// Main without its last-resort catch.
int Dispatch(int argc, char** argv, const std::function<int(const CommandLine&)>& window);

int RunValidate(const std::filesystem::path& assets);
int RunScenario(const CommandLine& cl);
int RunAutoplayCommand(const CommandLine& cl);

}  // namespace headless
