// What hostile content costs the loader: a huge component type name (refused before any "did you mean"
// search, which grows with the name), and nesting (refused past the limit before the library builds it;
// below it, reading a scene costs about the depth times the pointer length).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace {

std::string Nested(int depth) {
  std::string s = "{\"objects\": [";
  for (int i = 0; i < depth; ++i)
    s += "{\"name\": \"x\", \"children\": [";
  s += "{\"name\": \"leaf\"}";
  for (int i = 0; i < depth; ++i)
    s += "]}";
  return s + "]}";
}

// A component type name of N bytes, refused.
void BM_LongTypeNameRefused(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng;
  const std::string text = "{\"objects\": [{\"name\": \"L\", \"components\": [{\"type\": \"" +
                           std::string(static_cast<std::size_t>(state.range(0)), 'A') + "\"}]}]}";
  const engine::Json scene = *engine::ParseJson(text, nullptr);
  for (auto _ : state) {
    try {
      eng.content().BuildSceneRoots(scene, "bench");
    } catch (const std::exception& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LongTypeNameRefused)->Arg(256)->Arg(2'000'000)->Unit(benchmark::kMicrosecond);

// Parsing and building a scene nested N levels deep (N past the limit: the refusal alone).
void BM_NestedScene(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine eng;
  const std::string text = Nested(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    auto scene = engine::ParseJson(text, &error);
    if (scene) benchmark::DoNotOptimize(eng.content().BuildSceneRoots(*scene, "bench"));
    benchmark::DoNotOptimize(error);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_NestedScene)->Arg(16)->Arg(120)->Arg(20'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
