// The cost of one frame of a level: story one, level 1, the player holding an SMG's trigger, with 10, 100
// and 400 enemies alive and their AI switched on.
//
// The enemies are spawned as the level spawns them: through the level's own areas, at their spawn
// markers, with the markers' patrol routes, switched on by the enemy population. Several enemies share a
// marker, so crowds form as they do in play; placing enemies on a spacious grid would under-report the
// character mover, whose cost grows with the neighbours each capsule sweeps past.
//
// Each case also counts the heap allocations of its steady frames ("allocs" and "bytes" a frame): this
// program links the counting replacement of the global operator new (tests/support/CountingHeap), so
// every allocation of the game's code and of the libraries that allocate through it (the standard
// library, Bullet's C++ parts) is counted. With LONGSHOT_TRACE_ALLOCS=N set, the first N allocations of
// the steady frames print their call stacks (to stderr), to find where they come from.
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <cstdlib>
#include <filesystem>

#include "support/CountingHeap.h"
#include "support/FiringLevel.h"

namespace {

void BM_LevelFrameFiring(benchmark::State& state) {
  std::string error;
  auto level = support::FiringLevel::Start(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets",
                                           static_cast<int>(state.range(0)), error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The count still sees events that build objects, such as a crate in the line of fire breaking into its
  // debris (with 10 enemies one does, within the counted frames).
  int trace = 0;
  if (const char* count = std::getenv("LONGSHOT_TRACE_ALLOCS")) trace = std::atoi(count);
  const std::uint64_t allocationsBefore = heapcount::Allocations();
  const std::uint64_t bytesBefore = heapcount::Bytes();
  heapcount::TraceNext(trace);
  for (auto _ : state)
    level->Frame();
  heapcount::TraceNext(0);
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(heapcount::Allocations() - allocationsBefore) / frames;
  state.counters["bytes"] = static_cast<double>(heapcount::Bytes() - bytesBefore) / frames;
  state.counters["enemies"] = static_cast<double>(level->engine().FindAll<fps::NpcAi>().size());
}
BENCHMARK(BM_LevelFrameFiring)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
