// A level in steady play allocates nothing from the heap: the pools are full from the load, the engine's
// lists are sized with the objects they serve and every scratch list is kept. This program links the
// counting replacement of the global operator new (tests/support/CountingHeap), so everything the game
// and the libraries allocate through it is seen.
#include <gtest/gtest.h>
#include "BuildPaths.h"

#include "support/CountingHeap.h"
#include "support/FiringLevel.h"

namespace {

// Story one's first level with a crowd of 20 out of its markers, the player holding the SMG's trigger.
TEST(SteadyFrameTest, ALevelUnderFireAllocatesNothingOnceItsCrowdIsOut) {
  std::string error;
  auto level = support::FiringLevel::Start(LONGSHOT_ASSETS, 20, error);
  ASSERT_TRUE(level) << error;

  constexpr int kFrames = 900;
  const std::uint64_t before = heapcount::Allocations();
  for (int i = 0; i < kFrames; ++i)
    level->Frame();
  const std::uint64_t allocations = heapcount::Allocations() - before;
  EXPECT_EQ(allocations, 0u) << "over " << kFrames
                             << " steady frames; bench/play_bench with LONGSHOT_TRACE_ALLOCS=N prints where";
}

}  // namespace
