#include "E2eSupport.h"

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

extern char** environ;

namespace e2e {

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "longshot-e2e-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The process's X server: started on first use, stopped at exit.
class Xvfb {
 public:
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::optional<std::string> Start(std::string& error) {
    if (display_) return display_;
    int fds[2];
    if (pipe(fds) != 0) {
      error = "no pipe for Xvfb";
      return std::nullopt;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x720x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = -1;
      error = "cannot start Xvfb (install xvfb: scripts/setup does)";
      return std::nullopt;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty()) {
      error = "Xvfb started but reported no display";
      return std::nullopt;
    }
    display_ = ":" + number;
    return display_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<std::string> display_;
};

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
  if (!options.inputScript.empty()) {
    const std::filesystem::path script = dir / "events.json";
    std::ofstream(script) << options.inputScript;
    env += "LONGSHOT_INPUT_SCRIPT=" + Quote(script.string()) + " ";
  }
  std::string command = env + "timeout 120 " + Quote(LONGSHOT_BINARY) + " --assets " +
                        Quote(options.assets.string()) + " --data-dir " + Quote((dir / "data").string()) +
                        " --screenshot " + Quote(result.screenshot.string()) + " --at-frame " +
                        std::to_string(options.atFrame);
  for (const std::string& a : options.extraArgs)
    command += " " + Quote(a);
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    result.output += buffer;
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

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
  return n ? sum / static_cast<float>(n) : sum;
}

std::optional<Picture> LoadPng(const std::filesystem::path& file) {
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
