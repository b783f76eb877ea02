#pragma once
// Running the real program in a window on a private X server (Xvfb, Mesa's software GL) and reading the
// screenshots it writes.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace e2e {

// The fixture content the window tests play (tests/e2e/assets).
std::filesystem::path FixtureAssets();

// An Xvfb server of 1280×720×24 for this test process; it stops when the process ends. Empty with a reason
// in `error` when Xvfb cannot start.
std::optional<std::string> Display(std::string& error);

struct RunOptions {
  std::filesystem::path assets = FixtureAssets();
  long long atFrame = 6;      // the frame of the screenshot
  std::string inputScript{};  // JSON of an event script (empty: none)
  std::vector<std::string> extraArgs{};
  // Integers stored in the run's progress store before it starts (a player's earlier settings).
  std::vector<std::pair<std::string, int>> storeInts{};
};
struct RunResult {
  std::filesystem::path dir;  // the run's own folder (data, screenshot, event script)
  int exitCode = -1;
  std::string output;  // stdout and stderr
  std::filesystem::path screenshot;
};
// Runs `longshot --assets FIXTURE --data-dir TMP --screenshot TMP/shot.png --at-frame N` on `display`.
RunResult RunWindow(const std::string& display, const RunOptions& options);

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;

  // Colour at a pixel (origin top-left), channels 0..1.
  math::Vec3 At(int x, int y) const;
  // Mean colour of the pixels in [x0, x1) × [y0, y1), clipped to the picture.
  math::Vec3 Mean(int x0, int y0, int x1, int y1) const;
  // How many pixels of that region satisfy `test`.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
};
std::optional<Picture> LoadPng(const std::filesystem::path& file);

inline float Luma(const math::Vec3& c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

}  // namespace e2e
