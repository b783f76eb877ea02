#pragma once
// ImpactEffects: the scene's effects service for hits, bullet marks, tracers and explosions. The player's
// weapon, the NPC attackers, explosive objects and the game's mines ask it; it chooses what shows.
//
// - ImpactEffect(collider, point, fromNpc, melee, normal): by the surface hit (SurfaceAt): "Flesh"
//   bleeds (the blood emitter), "Water" splashes, and the world answers in its own material. Dust in the
//   colour of what was hit, paler (a surface's colour is its mean), on every world hit; for a bullet
//   (not melee) also what that material throws off:
//     brick, concrete, plaster, tiles, asphalt   chips in the surface's colour
//     sand                                        a spray of grains
//     grass                                       earth-coloured dust and a few green bits
//     metal (and corrugated sheet)                sparks, and little dark dust
//     wood                                        splinters
//     glass (a window)                            glittering shards
//     anything else                               dust and sparks
//   A world hit far from the main camera is shown larger (up to kMaxReadScale times), as much as its
//   distance and the camera's field of view shrink it, so a hit reads without a scope at 50 m.
//   Each chosen emitter is moved to the point, turned along the normal and emits its count at once
//   (particles live in world space, so the next impact does not drag them along); an AudioSource on the
//   emitter's object plays its clip once. NPC impacts on flesh (the player's body) show nothing: the
//   player's pain overlay tells that hit.
// - BulletMarks(hit, melee): a mark from `objectPool`'s pool `bulletMarkPoolIndex` (`meleeMarkPoolIndex`
//   for a melee hit; -1 leaves none) at the hit point lifted `markOffset` along the normal, facing out
//   of the surface, and hung under the hit object so it moves (and is returned) with it. Flesh, water
//   and trigger volumes get no mark.
// - EmitTracer(direction, origin, distance, swimDistance, fromPlayer): a tracer from `origin` along
//   `direction` to the first solid hit on `tracerMask`, at most `distance` metres (`swimDistance` when
//   the origin is inside a trigger tagged "Water" and swimDistance > 0), through the RenderModule.
// - ExplosionEffect(position): the explosion emitter there (and its sound).
// Emitters left unset are made at creation as children of the service with a plain look, so a scene
// without authored effects still shows them.
//
// Content: {"type": "ImpactEffects", "objectPool": "Pool#PooledSpawner", "bulletMarkPoolIndex": 0}
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"

namespace physics {
class Collider;
struct ColliderHit;
}  // namespace physics
namespace render {
class ParticleEmitter;
}

namespace fps {

class PooledSpawner;

class ImpactEffects : public engine::Component {
 public:
  enum class Surface {
    Default,
    Flesh,
    Water,
    Brick,
    Plaster,
    Concrete,
    Asphalt,
    Tiles,
    Sand,
    Grass,
    Metal,
    Wood,
    Glass
  };

  static constexpr const char* kFleshTag = "Flesh";
  static constexpr const char* kWaterTag = "Water";
  // The view width (distance × tan of half the field of view, metres) up to which debris keeps its own
  // size, and the most it is enlarged beyond it.
  static constexpr float kReadWidth = 3.0f;
  static constexpr float kMaxReadScale = 5.0f;

  engine::Ref<render::ParticleEmitter> bloodParticles;
  engine::Ref<render::ParticleEmitter> dustParticles;
  engine::Ref<render::ParticleEmitter> sparkParticles;
  engine::Ref<render::ParticleEmitter> waterParticles;
  engine::Ref<render::ParticleEmitter> explosionParticles;
  engine::Ref<render::ParticleEmitter> chipParticles;
  engine::Ref<render::ParticleEmitter> splinterParticles;
  engine::Ref<render::ParticleEmitter> shardParticles;
  int bloodCount = 12;
  int dustCount = 8;
  int sparkCount = 6;
  int waterCount = 10;
  int explosionCount = 60;
  int chipCount = 10;
  int splinterCount = 8;
  int shardCount = 14;

  engine::Ref<PooledSpawner> objectPool;  // the scene's first PooledSpawner when unset
  int bulletMarkPoolIndex = 0;
  int meleeMarkPoolIndex = -1;
  float markOffset = 0.01f;

  int tracerMask = static_cast<int>(physics::kAllLayers);
  float tracerWidth = 0.02f;
  float tracerLifetime = 0.05f;
  math::Color playerTracerColor{1, 0.9f, 0.6f, 1};
  math::Color npcTracerColor{1, 0.5f, 0.3f, 1};

  // --- reports ---------------------------------------------------------------------------------------------
  int impacts = 0;
  int marks = 0;
  int tracers = 0;
  int explosions = 0;
  Surface lastSurface = Surface::Default;
  math::Vec3 lastImpactPoint{0, 0, 0};
  engine::Ref<engine::GameObject> lastMark;

  void ImpactEffect(physics::Collider* collider, const math::Vec3& point, bool fromNpc, bool melee,
                    const math::Vec3& normal);
  // Returns the mark placed, or nullptr.
  engine::GameObject* BulletMarks(const physics::ColliderHit& hit, bool melee);
  void EmitTracer(const math::Vec3& direction, const math::Vec3& origin, float distance, float swimDistance,
                  bool fromPlayer);
  void ExplosionEffect(const math::Vec3& position);
  // Bindable form of ExplosionEffect at the service's own position (content and tests).
  void ExplodeHere();

  // The surface of an object by its tag ("Flesh", "Water") and then by its look: the painted surface of
  // its renderer's first material, else words in that material's name ("Planks", "RedBarrel", "Glass").
  static Surface SurfaceOf(const engine::GameObject& object);
  // What the player sees at `point` on `object`: its surface and colour (the first material's main colour,
  // which for a painted surface is its mean; none without a renderer). Things drawn over a solid without
  // colliders of their own (a window pane on a wall, paving and streets on the ground) are what is seen
  // where they cover the point, within a few centimetres.
  struct Look {
    Surface surface = Surface::Default;
    std::optional<math::Color> color;
  };
  Look LookAt(const engine::GameObject& object, const math::Vec3& point) const;
  // The scene's first ImpactEffects (active ones first), or nullptr.
  static ImpactEffects* Find(engine::Engine& engine);

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<ImpactEffects>& b);

 private:
  void Burst(render::ParticleEmitter* emitter, const math::Vec3& point, const math::Vec3& normal, int count,
             const math::Color& tint = {}, float scale = 1);
  void WorldImpact(const Look& look, const math::Vec3& point, const math::Vec3& normal, bool melee);

  std::vector<physics::Collider*> overlapScratch_;
};

}  // namespace fps
