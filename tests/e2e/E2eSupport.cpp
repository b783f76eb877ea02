/*
 * Runs the built program as a child process and hands back its output, exit code and screenshot.
 * Display gives the X display that RunWindow passes on in the command's environment. RunWindow
 * prepares a new folder with the store and input script, then blocks until the command ends;
 * LoadPng turns the resulting screenshot into a Picture for colour checks. The folder is left on
 * disk, so removing it is up to the caller.
 */
#include "E2eSupport.h"
#include "BuildPaths.h"

#include "Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/store/KeyValueStore.h"

extern char** environ;

namespace e2e {

namespace {

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "longshot-e2e-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so pattern then holds the real folder; on
  // failure the path is empty.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

std::filesystem::path FixtureAssets() {
  return std::filesystem::path(LONGSHOT_SOURCE_DIR) / "tests" / "e2e" / "assets";
}

std::optional<std::string> Display(std::string& error) {
  static Xvfb server;
  return server.Start(error);
}

RunResult RunWindow(const std::string& display, const RunOptions& options) {
  RunResult result;
  const std::filesystem::path dir = MakeTempDir();
  result.dir = dir;
  result.screenshot = dir / "shot.png";
  // In a sanitizer build the window process keeps its address and undefined-behaviour checks, but not the
  // leak check at exit: what it would report are the system's GL driver and D-Bus allocations (the driver is
  // unloaded by then, so they cannot even be suppressed by name). Our own code's leaks are caught by the unit
  // and headless tests.
  std::string env =
      "DISPLAY=" + display + " SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 ";
  if (!options.storeInts.empty()) {
    std::filesystem::create_directories(dir / "data");
    // The handle ends with this block, before the program opens the same file.
    auto store = store::KeyValueStore::Open(dir / "data" / "progress.db");
    for (const auto& [key, value] : options.storeInts)
      store->SetInt(key, value);
  }
  if (!options.inputScript.empty()) {
    const std::filesystem::path script = dir / "events.json";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(script) << options.inputScript;
    env += "LONGSHOT_INPUT_SCRIPT=" + Quote(script.string()) + " ";
  }
  // A hung run is ended after 120 s, and timeout's own code 124 then becomes the exitCode.
  std::string command = env + "timeout 120 " + Quote(LONGSHOT_BINARY) + " --assets " +
                        Quote(options.assets.string()) + " --data-dir " + Quote((dir / "data").string()) +
                        " --screenshot " + Quote(result.screenshot.string()) + " --at-frame " +
                        std::to_string(options.atFrame);
  for (const std::string& a : options.extraArgs)
    command += " " + Quote(a);
  // popen reads only stdout, so stderr is merged into it.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    result.output += buffer;
  const int status = pclose(pipe);
  // -1 stands for a command that did not exit normally, the same value as when popen fails.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Four bytes per pixel, row by row; x and y must lie inside the picture. At width 1280, pixel (2,
// 1) starts at byte (1280 + 2) * 4 = 5128.
math::Vec3 Picture::At(int x, int y) const {
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
}

math::Vec3 Picture::Mean(int x0, int y0, int x1, int y1) const {
  math::Vec3 sum{0, 0, 0};
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      sum += At(x, y);
      ++n;
    }
  // A region wholly outside the picture has no pixels and gives black instead of a division by
  // zero.
  return n ? sum / static_cast<float>(n) : sum;
}

std::optional<Picture> LoadPng(const std::filesystem::path& file) {
  // The final argument 4 makes stb_image deliver RGBA whatever the file holds, which the size
  // below relies on; channels receives the file's own count.
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &channels, 4),
                                                       stbi_image_free);
  if (!data) return std::nullopt;
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(data.get(), data.get() + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  return p;
}

}  // namespace e2e
