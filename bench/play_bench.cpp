// The cost of one frame of a level: story one, level 1, the player holding an SMG's trigger, with 10, 100
// and 400 enemies alive and their AI switched on.
//
// The enemies are spawned as the level spawns them: through the level's own areas, at their spawn
// markers, with the markers' patrol routes, switched on by the enemy population. Several enemies share a
// marker, so crowds form as they do in play; placing enemies on a spacious grid would under-report the
// character mover, whose cost grows with the neighbours each capsule sweeps past.
//
// Each case also counts the heap allocations of its steady frames ("allocs" and "bytes" a frame): this
// program replaces the global operator new, so every allocation of the game's code and of the libraries
// that allocate through it (the standard library, Bullet's C++ parts) is counted. With
// LONGSHOT_TRACE_ALLOCS=N set, the first N allocations of the steady frames print their call stacks
// (to stderr), to find where they come from.
#include <benchmark/benchmark.h>
#include "BuildPaths.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/headless/Session.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/Area.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"

// The replacements below pair malloc with free by design; GCC cannot see that they replace the standard
// pair and warns at every inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gAllocatedBytes{0};
std::atomic<int> gTraceLeft{0};  // stacks still to print, while the steady frames run

void Trace() {
  thread_local bool inside = false;
  if (inside || gTraceLeft.load(std::memory_order_relaxed) <= 0) return;
  inside = true;
  gTraceLeft.fetch_sub(1);
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  (void)!write(STDERR_FILENO, "----\n", 5);
  inside = false;
}

}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  gAllocatedBytes.fetch_add(size, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return operator new(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return operator new(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return operator new(size, align, std::nothrow);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

void BM_LevelFrameFiring(benchmark::State& state) {
  const int wanted = static_cast<int>(state.range(0));
  engine::Log::SetEcho(false);
  headless::SessionOptions options;
  options.assets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";
  auto session = std::make_unique<headless::Session>(options);
  using P = game::PlayerPrefsManager;
  P::SetSMap(1);
  P::SetCurrentLevelOfStoryOne(1);
  P::SetAutoFireMode(P::kFalse);
  P::SetFAR(200);
  P::SetCurrentlySelectedGun(3);  // the SMG: holding the trigger fires every frame it may
  engine::Engine& eng = session->engine();
  if (!eng.LoadSceneNow("StoryOne_Levels")) {
    state.SkipWithError(("StoryOne_Levels did not load: " + eng.lastLoadError()).c_str());
    return;
  }
  for (int i = 0; i < 300; ++i)
    session->Frame();  // the level's own enemies come to life
  auto* player = eng.FindFirst<fps::PlayerController>();
  if (player) player->invulnerable = true;
  std::vector<game::Area*> areas;
  for (game::Area* area : eng.FindAll<game::Area>())
    if (area->enemyTemplate && !area->spawnPositions.empty()) areas.push_back(area);
  if (areas.empty()) {
    state.SkipWithError("the level has no area that spawns enemies");
    return;
  }
  // Top up to the wanted count, one enemy at a time round the areas, as waves of the level would.
  int alive = static_cast<int>(eng.FindAll<fps::NpcAi>().size());
  for (std::size_t i = 0; alive < wanted; ++i, ++alive)
    areas[i % areas.size()]->SpawnEnemies(1);
  input::ScriptedInput fire;
  fire.fire = true;
  auto& in = eng.Get<input::InputModule>();
  in.SetScripted(fire);
  // Ten seconds of fire: past the population's activation delay and the first steps off the markers. The
  // pools (bullet marks, casings) are full from the level's load and the engine's lists are sized with the
  // objects, so these frames are not needed for them; they let the fight's first events pass (the first
  // reload, enemies' first deaths). The count still sees events that build objects, such as a crate in
  // the line of fire breaking into its debris (with 10 enemies one does, within the counted frames).
  for (int i = 0; i < 600; ++i)
    session->Frame();
  int trace = 0;
  if (const char* count = std::getenv("LONGSHOT_TRACE_ALLOCS")) trace = std::atoi(count);
  if (trace > 0) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder before the count starts
  }
  const std::uint64_t allocationsBefore = gAllocations.load();
  const std::uint64_t bytesBefore = gAllocatedBytes.load();
  gTraceLeft = trace;
  for (auto _ : state) {
    in.SetScripted(fire, input::ScriptedStart::kContinue);
    session->Frame();
  }
  gTraceLeft = 0;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(gAllocations.load() - allocationsBefore) / frames;
  state.counters["bytes"] = static_cast<double>(gAllocatedBytes.load() - bytesBefore) / frames;
  state.counters["enemies"] = static_cast<double>(eng.FindAll<fps::NpcAi>().size());
}
BENCHMARK(BM_LevelFrameFiring)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
