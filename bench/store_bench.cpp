// Latency of the progress store in its durable configuration (WAL, synchronous=FULL) on a real file in the
// system's temporary folder (set TMPDIR to measure another disk). The store holds as many keys as the game
// keeps. Besides Google Benchmark's time per call (mean of each repetition, then the median of those), each
// benchmark reports the median and the 99th percentile of single calls, timed one by one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 26;

// A store on a fresh file, filled like the game's after its first run; the folder goes away with it.
class BenchStore {
 public:
  BenchStore() {
    dir_ = fs::temp_directory_path() / ("longshot-store-bench-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(std::random_device{}()));
    store_ = store::KeyValueStore::Open(dir_ / "progress.db");
    for (int i = 0; i < kKeys; ++i)
      store_->SetInt(Key(i), i);
    store_->SetString("PlayerName", "Agent");
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  store::KeyValueStore& operator*() { return *store_; }
  static std::string Key(int i) { return "Key" + std::to_string(i); }

 private:
  fs::path dir_;
  std::unique_ptr<store::KeyValueStore> store_;
};

// Times each call of `call(i)` and reports the median and 99th percentile in microseconds.
template <typename Call>
void Timed(benchmark::State& state, Call call) {
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    call(i++);
    const auto end = Clock::now();
    if (micros.size() < micros.capacity())
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  if (micros.empty()) return;
  const auto at = [&](double q) {
    auto nth = micros.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(micros.size() - 1));
    std::nth_element(micros.begin(), nth, micros.end());
    return *nth;
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
}

void BM_SetInt(benchmark::State& state) {
  BenchStore s;
  Timed(state, [&](int i) { (*s).SetInt(BenchStore::Key(i % kKeys), i); });
}

void BM_SetString(benchmark::State& state) {
  BenchStore s;
  Timed(state, [&](int i) { (*s).SetString("PlayerName", i % 2 == 0 ? "Agent" : "Ana"); });
}

void BM_GetInt(benchmark::State& state) {
  BenchStore s;
  const std::string key = BenchStore::Key(7);
  Timed(state, [&](int) { benchmark::DoNotOptimize((*s).GetInt(key)); });
}

void BM_GetString(benchmark::State& state) {
  BenchStore s;
  Timed(state, [&](int) { benchmark::DoNotOptimize((*s).GetString("PlayerName")); });
}

void BM_GetMissing(benchmark::State& state) {
  BenchStore s;
  Timed(state, [&](int) { benchmark::DoNotOptimize((*s).GetInt("never-written")); });
}

#define STORE_BENCH(fn) \
  BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()

STORE_BENCH(BM_SetInt);
STORE_BENCH(BM_SetString);
STORE_BENCH(BM_GetInt);
STORE_BENCH(BM_GetString);
STORE_BENCH(BM_GetMissing);

}  // namespace

BENCHMARK_MAIN();
