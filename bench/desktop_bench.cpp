// Frame rate of the window: the real program (the `longshot` next to this program) on its own Xvfb server
// with Mesa's software GL, at 1280×720, with no vsync.
//
// The game's own levels run at the quality levels 0 (the first-run default) and 5, on all cores and
// pinned to two (`taskset -c 0,1`, as on a two-core phone or CI machine). The machine's one-minute load
// average is reported beside each figure ("load"): on a shared machine a figure means little without it.
//
// Each case runs the program twice, for kWarmFrames and for kWarmFrames + kFrames frames, and takes the
// difference of the two run times the program logs ("window: N frames in S s"): start-up, shader
// compilation and the first frames drop out, and what remains is kFrames steady frames.
//
//   build/desktop_bench                      all cases
//   build/desktop_bench --benchmark_filter=Cubes
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "e2e/Xvfb.h"

namespace {

constexpr int kWarmFrames = 60;
constexpr int kFrames = 600;

// The benchmark's own X server, started once.
const std::optional<std::string>& Display() {
  static e2e::Xvfb server;
  static std::string error;
  static const std::optional<std::string> display = server.Start(error);
  return display;
}

std::filesystem::path Program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "longshot";
}

// Seconds the window's frame loop took for `frames` frames, or nothing (with the program's output in
// `output`) when it did not run.
// The one-minute load average, or -1 where the system does not say.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return in ? load : -1;
}

std::optional<double> LoopSeconds(const std::string& args, int frames, std::string& output) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "longshot-desktop-bench";
  std::filesystem::remove_all(data);  // every run starts as a first run
  const std::string command =
      "DISPLAY=" + *Display() + " SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 " + args +
      " --data-dir '" + data.string() + "' --frames " + std::to_string(frames) + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  output.clear();
  std::optional<double> seconds;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    output += line;
    unsigned long long n = 0;
    double s = 0;
    if (const char* at = std::strstr(line, "window: ");
        at && std::sscanf(at, "window: %llu frames in %lf s", &n, &s) == 2)
      seconds = s;
  }
  pclose(pipe);
  return seconds;
}

void WindowFrames(benchmark::State& state, const std::string& args) {
  if (!Display()) {
    state.SkipWithError("Xvfb does not start (install xvfb)");
    return;
  }
  double frameSeconds = 0;
  double load = 0;
  for (auto _ : state) {
    load += LoadAverage();
    std::string output;
    const auto warm = LoopSeconds(args, kWarmFrames, output);
    const auto full = LoopSeconds(args, kWarmFrames + kFrames, output);
    if (!warm || !full) {
      state.SkipWithError(("the window did not run: " + output).c_str());
      return;
    }
    const double steady = std::max(1e-6, *full - *warm);
    state.SetIterationTime(steady / kFrames);  // one iteration's time: a frame
    frameSeconds += steady / kFrames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / frameSeconds);
  state.counters["load"] = benchmark::Counter(load / static_cast<double>(state.iterations()));
}

const std::string kSource = LONGSHOT_SOURCE_DIR;

// The program with `args`, on all cores or pinned to the first two.
std::string Game(const std::string& args, bool twoCores = false) {
  return std::string(twoCores ? "taskset -c 0,1 " : "") + "'" + Program().string() + "' " + args;
}

}  // namespace

// 200 lit cubes with sun shadows, four point lights, two smoke plumes with fog, and HUD texts.
BENCHMARK_CAPTURE(WindowFrames, Cubes200, Game("--assets '" + kSource + "/bench/desktop_assets'"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The e2e fixture's scene: a few shapes, a smoke plume, the HUD and the touch controls.
BENCHMARK_CAPTURE(WindowFrames, Fixture, Game("--assets '" + kSource + "/tests/e2e/assets'"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The e2e fixture's level: a player with the framework's controllers, a minimap and a view model.
BENCHMARK_CAPTURE(WindowFrames, FixtureLevel,
                  Game("--assets '" + kSource + "/tests/e2e/assets' --story 1 --level 1"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The game's own first level of each story: the whole environment, enemies patrolling, the HUD; at the
// low and the high quality level, on all cores and on two.
#define LONGSHOT_LEVEL_CASE(name, story, quality, twoCores)                                                 \
  BENCHMARK_CAPTURE(                                                                                        \
      WindowFrames, name,                                                                                   \
      Game("--assets '" + kSource + "/assets' --story " #story " --level 1 --quality " #quality, twoCores)) \
      ->UseManualTime()                                                                                     \
      ->Unit(benchmark::kMillisecond)                                                                       \
      ->Iterations(3)
LONGSHOT_LEVEL_CASE(StoryOneLevel1_Q0_TwoCores, 1, 0, true);
LONGSHOT_LEVEL_CASE(StoryOneLevel1_Q5_TwoCores, 1, 5, true);
LONGSHOT_LEVEL_CASE(StoryTwoLevel1_Q0_TwoCores, 2, 0, true);
LONGSHOT_LEVEL_CASE(StoryTwoLevel1_Q5_TwoCores, 2, 5, true);
LONGSHOT_LEVEL_CASE(StoryOneLevel1_Q0, 1, 0, false);
LONGSHOT_LEVEL_CASE(StoryOneLevel1_Q5, 1, 5, false);
LONGSHOT_LEVEL_CASE(StoryTwoLevel1_Q5, 2, 5, false);

BENCHMARK_MAIN();
