// A level in steady play allocates nothing from the heap: the pools are full from the load, the engine's
// lists are sized with the objects they serve and every scratch list is kept. This program replaces the
// global operator new to count, so everything the game and the libraries allocate through it is seen.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/headless/Session.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/Area.h"
#include "platform/engine/Log.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/PlayerController.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"

// The replacements pair malloc with free by design; GCC cannot see that they replace the standard pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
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

// Story one's first level with a crowd switched on, the player holding the SMG's trigger: bullet marks,
// casings, tracers, blood and dust every frame, enemies chasing and shooting back.
TEST(SteadyFrameTest, ALevelUnderFireAllocatesNothingOnceItsCrowdIsOut) {
  engine::Log::SetEcho(false);
  headless::SessionOptions options;
  options.assets = LONGSHOT_ASSETS;
  auto session = std::make_unique<headless::Session>(options);
  using P = game::PlayerPrefsManager;
  P::SetSMap(1);
  P::SetCurrentLevelOfStoryOne(1);
  P::SetAutoFireMode(P::kFalse);
  P::SetFAR(200);
  P::SetCurrentlySelectedGun(3);  // the SMG
  engine::Engine& eng = session->engine();
  ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels")) << eng.lastLoadError();
  for (int i = 0; i < 300; ++i)
    session->Frame();  // the level's own enemies come to life
  auto* player = eng.FindFirst<fps::PlayerController>();
  ASSERT_NE(player, nullptr);
  player->invulnerable = true;
  std::vector<game::Area*> areas;
  for (game::Area* area : eng.FindAll<game::Area>())
    if (area->enemyTemplate && !area->spawnPositions.empty()) areas.push_back(area);
  ASSERT_FALSE(areas.empty());
  // Topped up one at a time round the areas, as the level's waves spawn them.
  int alive = static_cast<int>(eng.FindAll<fps::NpcAi>().size());
  for (std::size_t i = 0; alive < 20; ++i, ++alive)
    areas[i % areas.size()]->SpawnEnemies(1);
  input::ScriptedInput fire;
  fire.fire = true;
  auto& in = eng.Get<input::InputModule>();
  in.SetScripted(fire);
  // Ten seconds of fire: the crowd is switched on and out of its markers, and the fight's first events
  // are past (a first reload, an enemy's first shot and death). The pools do not wait for them: they are
  // full from the load.
  for (int i = 0; i < 600; ++i)
    session->Frame();

  constexpr int kFrames = 900;
  const std::uint64_t before = gAllocations.load();
  for (int i = 0; i < kFrames; ++i) {
    in.SetScripted(fire, input::ScriptedStart::kContinue);
    session->Frame();
  }
  const std::uint64_t allocations = gAllocations.load() - before;
  EXPECT_EQ(allocations, 0u) << "over " << kFrames
                             << " steady frames; bench/play_bench with LONGSHOT_TRACE_ALLOCS=N prints where";
}

}  // namespace
