// What a clip costs to synthesize on its first play (the window makes clips lazily, so a slow one is a
// hitch on the frame that first plays it), with its level beside the time: peak and RMS in dBFS of the
// clip itself (before the source's volume and the mixer's pan), the RMS over the samples within 60 dB of
// the peak, so that a long quiet tail does not hide how loud a sound is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/ClipLibrary.h"

namespace {

double Dbfs(double value) {
  return value > 0.0 ? 20.0 * std::log10(value) : -120.0;
}

void BM_SynthesizeClip(benchmark::State& state) {
  const std::string name(audio::ClipLibrary::kNames[static_cast<std::size_t>(state.range(0))]);
  state.SetLabel(name);
  double peak = 0.0, square = 0.0;
  std::size_t loud = 0;
  for (auto _ : state) {
    audio::ClipLibrary library;  // a fresh library: every iteration synthesizes
    const audio::Clip* clip = library.Find(name);
    library.Make(*clip);
    benchmark::DoNotOptimize(clip->samples.data());
    state.PauseTiming();
    peak = square = 0.0;
    loud = 0;
    for (float s : clip->samples)
      peak = std::max(peak, static_cast<double>(std::abs(s)));
    for (float s : clip->samples)
      if (std::abs(s) >= peak * 0.001) {
        square += static_cast<double>(s) * s;
        ++loud;
      }
    state.ResumeTiming();
  }
  state.counters["peak_dBFS"] = Dbfs(peak);
  state.counters["rms_dBFS"] = Dbfs(loud ? std::sqrt(square / static_cast<double>(loud)) : 0.0);
}
BENCHMARK(BM_SynthesizeClip)
    ->DenseRange(0, static_cast<int>(audio::ClipLibrary::kNames.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
