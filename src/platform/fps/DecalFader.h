#pragma once
// DecalFader: a bullet mark's life: shown for `lifetime` scaled seconds, faded out over `fadeTime`, then
// given back to its PooledSpawner.
//
// - Every activation (each spawn from the pool) restarts it fully visible; deactivation (being returned
//   early, as the game's mine does with marks stuck on it) stops the fade where it is.
// - The fade lowers the alpha of every material of `renderer` (the Renderer on the object when unset):
//   its "_TintColor" when it has one, else its "_Color", from the alpha it had at creation to 0.
// - Returning: Despawn through `spawner` when set (the pool that made it sets it), else the object is
//   deactivated in place.
//
// Content: {"type": "DecalFader", "lifetime": 10, "fadeTime": 2}
#include <cstdint>
#include <vector>

#include "platform/engine/Registry.h"

namespace render {
class Renderer;
}

namespace fps {

class PooledSpawner;

class DecalFader : public engine::Component {
 public:
  float lifetime = 10;
  float fadeTime = 2;
  engine::Ref<render::Renderer> renderer;
  engine::Ref<PooledSpawner> spawner;

  // --- reports ---------------------------------------------------------------------------------------------
  float alpha = 1;  // the fraction of the initial alpha shown now
  bool fading = false;

  // Gives the mark back now (to the pool, or deactivated in place).
  void ReturnToPool();

  void OnCreate() override;
  void OnActivate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<DecalFader>& b);

 private:
  void ApplyAlpha(float fraction);
  void Finish();

  std::vector<float> baseAlpha_;  // per material at creation
  // The life runs in Tick rather than in a sequence: a pool's worth of marks alive at once then needs no
  // sequence frames, which a steady frame would otherwise take from the heap whenever more marks than ever
  // before were showing.
  double shownSince_ = 0;
  std::uint64_t shownFrame_ = 0;
  float fadeLeft_ = 0;
};

}  // namespace fps
