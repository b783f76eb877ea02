// Cast and overlap cost of the physics world in a level-sized scene: 1,000 colliders (boxes, spheres and
// capsules on eight layers) over 200 m × 200 m. Reports the time per ray cast and per sphere overlap.
#include "platform/physics/World.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using math::Vec3;
using physics::BodyId;
using physics::LayerBit;
using physics::Shape;

constexpr int kColliders = 1000;
constexpr int kRays = 10000;
constexpr int kOverlaps = 1000;
constexpr float kHalfArea = 100;

// World and queries are generated together from one seeded generator, so each construction within
// a build gives the same scene. The draws are consumed in order: adding or removing one shifts
// every collider, ray and overlap generated after it, and the timings stop being comparable.
struct Scene {
  physics::World world;
  std::vector<physics::RayQuery> rays;
  std::vector<physics::OverlapQuery> overlaps;

  Scene() {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
    std::uniform_real_distribution<float> unit(0, 1);
    // The floor counts as the first of the kColliders bodies, which is why the loop starts at 1.
    // With a half height of 0.5 and its centre at -0.5, its top lies at y = 0.
    world.CreateBody({.shape = Shape::Box({kHalfArea, 0.5f, kHalfArea}), .position = {0, -0.5f, 0}});
    for (int i = 1; i < kColliders; ++i) {
      Shape shape = i % 3 == 0
                        ? Shape::Box({0.5f + 2 * unit(rng), 0.5f + 2 * unit(rng), 0.5f + 2 * unit(rng)})
                    : i % 3 == 1 ? Shape::Sphere(0.3f + unit(rng))
                                 : Shape::Capsule(0.4f, 1.8f);
      // Shape, layer and trigger flag all follow from the index: body 50 is a capsule (50 % 3 = 2)
      // on layer 2 (50 % 8) and a trigger.
      world.CreateBody({.shape = shape,
                        .position = {across(rng), 3 * unit(rng), across(rng)},
                        .rotation = math::Euler(0, 360 * unit(rng), 0),
                        .layer = i % 8,
                        .isTrigger = i % 50 == 0});
    }
    // Shots: eye height, level or slightly downward, up to 100 m, against layers 0, 1 and 5 (the rest
    // stand for the player and ignored layers).
    const physics::LayerMask shotMask = LayerBit(0) | LayerBit(1) | LayerBit(5);
    for (int i = 0; i < kRays; ++i) {
      float yaw = 6.2831853f * unit(rng);
      // The horizontal part has length 1 and the slope is at most 0.1, so the vector is left
      // unnormalized, at most about 1.005 long. From 1.6 m up, the steepest ray meets the floor
      // after 16 m; slopes under 0.016 stay above it for the full 100 m.
      Vec3 direction{std::sin(yaw), -0.1f * unit(rng), std::cos(yaw)};
      rays.push_back({.origin = {across(rng), 1.6f, across(rng)},
                      .direction = direction,
                      .maxDistance = 100,
                      .layerMask = shotMask});
    }
    // Mine blasts: 1.5 × a 3 m trigger radius, on the ground.
    for (int i = 0; i < kOverlaps; ++i)
      overlaps.push_back({.center = {across(rng), 0.1f, across(rng)}, .radius = 4.5f, .layerMask = shotMask});
    world.Step(1.0f / 50);
  }
};

// Built on the first call and shared by both query benchmarks, which call it before their timed
// loops so that construction is not measured.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_RaycastClosestMasked(benchmark::State& state) {
  Scene& scene = TheScene();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const physics::RayQuery& ray : scene.rays) {
      std::optional<physics::RaycastHit> hit = scene.world.Raycast(ray);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  // Rate times iterations, inverted, gives seconds per ray: a 20 ms iteration over 10,000 rays
  // reads as 2 µs.
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(kRays),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_RaycastClosestMasked)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
  Scene& scene = TheScene();
  // Declared outside the loop, so that creating and reserving the buffer is not timed.
  std::vector<BodyId> found;
  found.reserve(64);
  std::size_t total = 0;
  for (auto _ : state) {
    for (const physics::OverlapQuery& query : scene.overlaps) {
      total += scene.world.OverlapSphere(query, found);
      benchmark::DoNotOptimize(found.data());
    }
  }
  state.counters["per_overlap"] =
      benchmark::Counter(static_cast<double>(kOverlaps),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bodies_found"] =
      static_cast<double>(total) / (static_cast<double>(state.iterations()) * kOverlaps);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

// One fixed step of the same scene with 100 dynamic crates settling on the ground and 20 kinematic
// characters walking (trigger enters included).
void BM_StepWithMovers(benchmark::State& state) {
  // A world of its own, because stepping moves bodies and would change the scene the query
  // benchmarks share.
  physics::World world;
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> across(-kHalfArea, kHalfArea);
  world.CreateBody({.shape = Shape::Box({kHalfArea, 0.5f, kHalfArea}), .position = {0, -0.5f, 0}});
  // The crates start 1.6 m clear of the floor (centre at 2, half height 0.4), so the first timed
  // steps include their fall.
  for (int i = 0; i < 100; ++i)
    world.CreateBody({.shape = Shape::Box({0.4f, 0.4f, 0.4f}),
                      .position = {across(rng), 2, across(rng)},
                      .motion = physics::Motion::kDynamic});
  for (int i = 0; i < 50; ++i)
    world.CreateBody(
        {.shape = Shape::Sphere(3), .position = {across(rng), 0, across(rng)}, .isTrigger = true});
  std::vector<BodyId> movers;
  for (int i = 0; i < 20; ++i)
    movers.push_back(world.CreateBody({.shape = Shape::Capsule(0.4f, 1.8f),
                                       .center = {0, 0.9f, 0},
                                       .position = {across(rng), 0.05f, across(rng)},
                                       .motion = physics::Motion::kKinematic}));
  int frame = 0;
  for (auto _ : state) {
    // The x direction flips every 100 steps: 0.08 m a step carries a walker up to 8 m out, then
    // back, while z keeps advancing.
    float sign = (frame++ / 100) % 2 == 0 ? 1.0f : -1.0f;
    for (BodyId m : movers)
      world.MoveCharacter(m, {0.08f * sign, -0.02f, 0.04f});
    world.Step(1.0f / 50);
    benchmark::DoNotOptimize(world.TriggerEnters().size());
  }
}
BENCHMARK(BM_StepWithMovers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
