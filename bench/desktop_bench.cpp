// The window: the real program (the `longshot` next to this program) on its own Xvfb server with Mesa's
// software GL, at 1280×720, with no vsync.
//
// Frame rate: the game's own levels run at the quality levels 0 (the first-run default) and 5, on all of
// this program's cores and pinned to the first two of them (as on a two-core phone or CI machine). Start it
// under `taskset` to choose the cores: `taskset -c 4,5 build/desktop_bench` measures on those two alone.
// The machine's one-minute load average is reported beside each figure ("load"): on a shared machine a
// figure means little without it. The window holds a quality level's frame rate by rendering the 3D view
// lower: "view_height" is the height it had at the end of the run (720 is the window's own).
//
// Each frame-rate case runs the program twice, for kWarmFrames and for kWarmFrames + kFrames frames, and
// takes the difference of the two run times the program logs ("window: N frames in S s"): start-up, shader
// compilation and the first frames drop out, and what remains is kFrames steady frames.
//
// Start-up (the Boot cases): from the spawn of the program, as a fresh install starts, to the end of its
// first buffer swap, which the program logs itself ("window: first frame shown at S s on the monotonic
// clock"). Eleven starts; "median_ms" is their median.
//
// Peak memory (the PeakMemory cases): the program's peak resident set (the kernel's high-water mark, as
// GNU time's "Maximum resident set size" reads it) over a level's start and kPeakFrames frames of play,
// at the low and the high quality level. Five runs; "peak_MiB" is their median, "peak_MB" the same in
// millions of bytes.
//
//   build/desktop_bench                      all cases
//   build/desktop_bench --benchmark_filter=Boot
//   build/desktop_bench --benchmark_filter=PeakMemory
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/Xvfb.h"

extern char** environ;

namespace {

constexpr int kWarmFrames = 60;
constexpr int kFrames = 600;
constexpr int kStarts = 11;
constexpr int kPeakFrames = 600;
constexpr int kPeakRuns = 5;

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

// The one-minute load average, or -1 where the system does not say.
double LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return in ? load : -1;
}

// The cores this program may run on, as taskset's list ("4,5"); the two-core cases take the first two.
const std::vector<int>& OwnCores() {
  static const std::vector<int> cores = [] {
    std::vector<int> list;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
      for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) list.push_back(cpu);
    return list;
  }();
  return cores;
}

std::string TwoCores() {
  const auto& cores = OwnCores();
  if (cores.size() < 2) return cores.empty() ? "0" : std::to_string(cores[0]);
  return std::to_string(cores[0]) + "," + std::to_string(cores[1]);
}

std::string DataDir() {
  return (std::filesystem::temp_directory_path() / "longshot-desktop-bench").string();
}

// Seconds the window's frame loop took for `frames` frames, or nothing (with the program's output in
// `output`) when it did not run. `viewHeight` gets the 3D view's last render height.
std::optional<double> LoopSeconds(const std::string& args, int frames, std::string& output, int& viewHeight) {
  std::filesystem::remove_all(DataDir());  // every run starts as a first run
  const std::string command = "DISPLAY=" + *Display() +
                              " SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 vblank_mode=0 " + args +
                              " --data-dir '" + DataDir() + "' --frames " + std::to_string(frames) + " 2>&1";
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
        at && std::sscanf(at, "window: %llu frames in %lf s", &n, &s) == 2) {
      seconds = s;
      int w = 0, h = 0;
      if (const char* view = std::strstr(at, ", view ");
          view && std::sscanf(view, ", view %dx%d", &w, &h) == 2)
        viewHeight = h;
    }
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
  double viewHeight = 0;
  for (auto _ : state) {
    load += LoadAverage();
    std::string output;
    int warmHeight = 0, height = 0;
    const auto warm = LoopSeconds(args, kWarmFrames, output, warmHeight);
    const auto full = LoopSeconds(args, kWarmFrames + kFrames, output, height);
    viewHeight += height;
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
  state.counters["view_height"] = benchmark::Counter(viewHeight / static_cast<double>(state.iterations()));
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The program's environment: this program's, with the benchmark's display and software GL.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> environment = {"DISPLAY=" + *Display(), "SDL_AUDIODRIVER=dummy",
                                          "LIBGL_ALWAYS_SOFTWARE=1", "vblank_mode=0"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) environment.emplace_back(*e);
  return environment;
}

struct Spawned {
  bool started = false;
  std::string output;      // stdout and stderr together
  long peakKibibytes = 0;  // the child's peak resident set
};

// Runs the program with `args` on `cores` (a list of CPUs), without a shell, to its end. `spawned`, when
// given, is set to the monotonic time of the spawn.
Spawned Spawn(const std::vector<std::string>& args, const std::vector<int>& cores,
              double* spawned = nullptr) {
  Spawned result;
  const std::string program = Program().string();
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ProgramEnvironment();
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe(fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The child takes this program's affinity: narrow it for the spawn, then restore it.
  cpu_set_t own, wanted;
  sched_getaffinity(0, sizeof own, &own);
  CPU_ZERO(&wanted);
  for (int cpu : cores)
    CPU_SET(cpu, &wanted);
  sched_setaffinity(0, sizeof wanted, &wanted);
  pid_t pid = -1;
  if (spawned) *spawned = MonotonicSeconds();
  const int rc =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv.data()), envp.data());
  sched_setaffinity(0, sizeof own, &own);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    result.output = "cannot start " + program;
    return result;
  }
  result.started = true;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  result.peakKibibytes = usage.ru_maxrss;
  return result;
}

// Seconds from the spawn of the program (a first start: an empty data folder) to the end of its first
// buffer swap, on `cores` (a list of CPUs); nothing, with the program's output in `output`, when it did not
// get there. The program is spawned directly, without a shell, so that the figure is the program's own.
std::optional<double> SecondsToFirstSwap(const std::vector<int>& cores, std::string& output) {
  std::filesystem::remove_all(DataDir());
  const std::string assets = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
  double spawned = 0;
  Spawned run = Spawn({"--assets", assets, "--data-dir", DataDir(), "--size", "1280x720", "--frames", "1"},
                      cores, &spawned);
  output = std::move(run.output);
  if (!run.started) return std::nullopt;
  const std::size_t at = output.find("window: first frame shown at ");
  double shown = 0;
  if (at == std::string::npos ||
      std::sscanf(output.c_str() + at, "window: first frame shown at %lf", &shown) != 1)
    return std::nullopt;
  return shown - spawned;
}

// The peak resident set of story one's first level at `quality`: a first start straight into the level,
// kPeakFrames frames of play, on all of this program's cores.
void PeakMemory(benchmark::State& state, int quality) {
  if (!Display()) {
    state.SkipWithError("Xvfb does not start (install xvfb)");
    return;
  }
  const std::string assets = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
  std::vector<double> kibibytes;
  double load = 0;
  for (auto _ : state) {
    load += LoadAverage();
    std::filesystem::remove_all(DataDir());
    const double begun = MonotonicSeconds();
    const Spawned run =
        Spawn({"--assets", assets, "--data-dir", DataDir(), "--size", "1280x720", "--story", "1", "--level",
               "1", "--quality", std::to_string(quality), "--frames", std::to_string(kPeakFrames)},
              OwnCores());
    if (!run.started || run.output.find("window: ") == std::string::npos || run.peakKibibytes <= 0) {
      state.SkipWithError(("the level did not run: " + run.output).c_str());
      return;
    }
    state.SetIterationTime(MonotonicSeconds() - begun);
    kibibytes.push_back(static_cast<double>(run.peakKibibytes));
  }
  std::sort(kibibytes.begin(), kibibytes.end());
  const double median = kibibytes[kibibytes.size() / 2];
  state.counters["peak_MiB"] = benchmark::Counter(median / 1024);
  state.counters["peak_MB"] = benchmark::Counter(median * 1024 / 1e6);
  state.counters["load"] = benchmark::Counter(load / static_cast<double>(state.iterations()));
}

void BootFirstSwap(benchmark::State& state, bool twoCores) {
  if (!Display()) {
    state.SkipWithError("Xvfb does not start (install xvfb)");
    return;
  }
  std::vector<int> cores = OwnCores();
  if (twoCores && cores.size() > 2) cores.resize(2);
  std::vector<double> seconds;
  double load = 0;
  for (auto _ : state) {
    load += LoadAverage();
    std::string output;
    const auto s = SecondsToFirstSwap(cores, output);
    if (!s) {
      state.SkipWithError(("the boot screen was never shown: " + output).c_str());
      return;
    }
    state.SetIterationTime(*s);
    seconds.push_back(*s);
  }
  std::sort(seconds.begin(), seconds.end());
  state.counters["median_ms"] = benchmark::Counter(seconds[seconds.size() / 2] * 1e3);
  state.counters["load"] = benchmark::Counter(load / static_cast<double>(state.iterations()));
}

const std::string kSource = LONGSHOT_SOURCE_DIR;

// The program with `args`, on all of this program's cores or pinned to the first two.
std::string Game(const std::string& args, bool twoCores = false) {
  return std::string(twoCores ? "taskset -c " + TwoCores() + " " : "") + "'" + Program().string() + "' " +
         args;
}

}  // namespace

// The boot screen of a fresh install, from the spawn to the first swap.
BENCHMARK_CAPTURE(BootFirstSwap, Boot, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStarts);
BENCHMARK_CAPTURE(BootFirstSwap, Boot_TwoCores, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kStarts);

// Story one's first level: the peak resident set at the low and the high quality level.
BENCHMARK_CAPTURE(PeakMemory, StoryOneLevel1_Q0, 0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(kPeakRuns);
BENCHMARK_CAPTURE(PeakMemory, StoryOneLevel1_Q5, 5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(kPeakRuns);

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
