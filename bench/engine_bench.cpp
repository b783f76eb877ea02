// Engine frame costs: ticking many components, and resuming many waiting sequences.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Tick() override { angle += engine().time().deltaTime * 90.0f; }
};

// One frame of the engine with 10,000 started components ticking (spread over 1,000 objects).
void BM_FrameWithTickingComponents(benchmark::State& state) {
  engine::Engine eng;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count / 10; ++i) {
    engine::GameObject* o = eng.CreateObject("Spinner");
    for (int c = 0; c < 10; ++c)
      o->AddComponent<Spinner>();
  }
  eng.Frame(1.0f / 60);  // starts
  for (auto _ : state)
    eng.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["components"] = count;
}
BENCHMARK(BM_FrameWithTickingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::Component {
 public:
  int resumes = 0;
  engine::Sequence Loop() {
    for (;;) {
      ++resumes;
      co_await engine::WaitSeconds{0.0f};
    }
  }
};

// One frame in which 10,000 sequences each resume once and wait again.
void BM_ResumeWaitingSequences(benchmark::State& state) {
  engine::Engine eng;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* w = eng.CreateObject("Waiter")->AddComponent<Waiter>();
    w->StartSequence("loop", w->Loop());
  }
  eng.Frame(1.0f / 60);
  for (auto _ : state)
    eng.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 sequences waiting on long delays: the cost of a frame in which none is due.
void BM_FrameWithIdleWaits(benchmark::State& state) {
  engine::Engine eng;
  auto longWait = [](Waiter*) -> engine::Sequence { co_await engine::WaitSeconds{1e6f}; };
  for (int i = 0; i < 10000; ++i) {
    auto* w = eng.CreateObject("Waiter")->AddComponent<Waiter>();
    w->StartSequence("idle", longWait(w));
  }
  for (auto _ : state)
    eng.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameWithIdleWaits)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
