/*
 * Turns hits, shots and blasts into particles, sounds, marks and tracer lines. The surface struck
 * is read from the object's tag, then from its material, and a box drawn over the spot without a
 * collider can replace that answer; the surface then picks the emitters, counts and tints.
 * OnCreate fills the emitter slots the scene left empty, and Burst moves the one emitter of a kind
 * to each new hit. ImpactEffect, BulletMarks, EmitTracer and ExplosionEffect do not call one
 * another, so a caller combines the ones it needs. They share the report counters and the pool
 * reference kept by this component.
 */
#include "platform/fps/ImpactEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace fps {

// The registration runs as this constant is initialised; its value is not read afterwards, hence
// maybe_unused.
[[maybe_unused]] static const bool kSurfaceNames =
    engine::RegisterEnum<ImpactEffects::Surface>({{"Default", ImpactEffects::Surface::Default},
                                                  {"Flesh", ImpactEffects::Surface::Flesh},
                                                  {"Water", ImpactEffects::Surface::Water},
                                                  {"Brick", ImpactEffects::Surface::Brick},
                                                  {"Plaster", ImpactEffects::Surface::Plaster},
                                                  {"Concrete", ImpactEffects::Surface::Concrete},
                                                  {"Asphalt", ImpactEffects::Surface::Asphalt},
                                                  {"Tiles", ImpactEffects::Surface::Tiles},
                                                  {"Sand", ImpactEffects::Surface::Sand},
                                                  {"Grass", ImpactEffects::Surface::Grass},
                                                  {"Metal", ImpactEffects::Surface::Metal},
                                                  {"Wood", ImpactEffects::Surface::Wood},
                                                  {"Glass", ImpactEffects::Surface::Glass}});

namespace {

using Surface = ImpactEffects::Surface;

// The painted surfaces of the renderer, by name.
constexpr std::pair<std::string_view, Surface> kTextures[] = {
    {"brick", Surface::Brick},     {"plaster", Surface::Plaster}, {"concrete", Surface::Concrete},
    {"asphalt", Surface::Asphalt}, {"tiles", Surface::Tiles},     {"sand", Surface::Sand},
    {"grass", Surface::Grass},     {"metal", Surface::Metal},     {"corrugated", Surface::Metal},
    {"wood", Surface::Wood},       {"window", Surface::Glass}};

// Words in the names of plain-coloured materials (crates of planks, barrels, car paint), first match wins.
constexpr std::pair<std::string_view, Surface> kMaterialWords[] = {
    {"glass", Surface::Glass},     {"plank", Surface::Wood},      {"wood", Surface::Wood},
    {"crate", Surface::Wood},      {"barrel", Surface::Metal},    {"tank", Surface::Metal},
    {"metal", Surface::Metal},     {"steel", Surface::Metal},     {"rust", Surface::Metal},
    {"container", Surface::Metal}, {"paint", Surface::Metal},     {"brick", Surface::Brick},
    {"sand", Surface::Sand},       {"plaster", Surface::Plaster}, {"concrete", Surface::Concrete},
    {"roof", Surface::Concrete},   {"tile", Surface::Tiles},      {"asphalt", Surface::Asphalt}};

// Lowers the haystack only, so the words in the table must be written in lower case: "Rusty
// Barrel" contains "rust", but a table word "Rust" would never match.
bool Contains(std::string_view haystack, std::string_view word) {
  return std::search(haystack.begin(), haystack.end(), word.begin(), word.end(), [](char a, char b) {
           // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII
           // byte in a name can be.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         }) != haystack.end();
}

// Looks at the object itself, not its children. Null means no renderer or no material, which
// leaves the surface at Default and the colour unset.
const render::Material* FirstMaterial(const engine::GameObject& object) {
  const auto* renderer = object.GetComponent<render::Renderer>();
  return renderer ? renderer->material() : nullptr;
}

// A texture must match a table entry exactly and beats any word in the name.
Surface SurfaceOfMaterial(const render::Material& material) {
  for (const auto& [texture, surface] : kTextures)
    if (material.texture == texture) return surface;
  // Table order decides between several words: "Metal Crate" is Wood, because "crate" stands
  // before "metal".
  for (const auto& [word, surface] : kMaterialWords)
    if (Contains(material.name, word)) return surface;
  return Surface::Default;
}

// A box drawn without a collider of its own (a pane, paving, a street) that holds `point` within a few
// centimetres of its faces; the thinnest such box when several do.
const engine::GameObject* OverlayAt(const render::RenderModule& render, const math::Vec3& point) {
  // Allowed beyond every face, since the hit point lies on the collider behind or beneath the box
  // and not on the box itself.
  constexpr float kSlack = 0.1f;  // metres
  const engine::GameObject* best = nullptr;
  float bestThickness = 0;
  // Walks every renderer for each hit that asks, so the cheap tests come first and the transform
  // and component lookups last.
  for (const render::Renderer* r : render.renderers()) {
    const render::Material* m = r->material();
    if (r->mesh != render::MeshKind::Cube || !m || m->texture.empty()) continue;
    const engine::GameObject& o = r->gameObject();
    // A mirrored object has a negative scale; the sizes compared below must be positive.
    const math::Vec3 scale = glm::abs(o.transform().lossyScale());
    const float thickness = std::min({scale.x, scale.y, scale.z});
    // On equal thickness the box found first stays, and a box that cannot win is dropped before
    // its transform is inverted.
    if (best && thickness >= bestThickness) continue;
    const math::Vec3 local = o.transform().InverseTransformPoint(point);
    bool holds = true;
    // The cube spans -0.5 to 0.5 in its own space, so the slack in metres is divided by the scale.
    // A pane 0.02 thick gets a limit of 0.5 + 5 = 5.5, which is 0.11 m from its middle: half its
    // thickness plus the slack. The floor of 1e-3 avoids dividing by zero for a flat box.
    for (int axis = 0; axis < 3 && holds; ++axis)
      holds = std::abs(local[axis]) <= 0.5f + kSlack / std::max(scale[axis], 1e-3f);
    // A box with a collider can be struck in its own right, so it is not taken as an overlay.
    if (!holds || o.GetComponent<physics::Collider>()) continue;
    best = &o;
    bestThickness = thickness;
  }
  return best;
}

// A t of 0 gives a and 1 gives b. Alpha is always 1, so the colour of a see-through pane does not
// make its dust or shards see-through.
math::Color Mix(const math::Color& a, const math::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Dust is the surface ground fine: paler and greyer than the surface it came from.
constexpr math::Color kDustGrey{0.82f, 0.8f, 0.76f, 1};
// Used for the Default surface, and as the base colour when the hit found no material.
constexpr math::Color kPlainDust{0.6f, 0.55f, 0.45f, 1};
// Grass throws up soil, so its dust and most of its chips ignore the colour of the material.
constexpr math::Color kEarth{0.42f, 0.34f, 0.24f, 1};
constexpr math::Color kSootDust{0.35f, 0.34f, 0.33f, 1};
// As a tint it leaves the sparks their own colours; as the second colour of Mix it lightens
// splinters and shards.
constexpr math::Color kWhite{1, 1, 1, 1};

}  // namespace

LONGSHOT_REGISTER(ImpactEffects);

void ImpactEffects::Describe(engine::TypeBuilder<ImpactEffects>& b) {
  b.Field("bloodParticles", &ImpactEffects::bloodParticles)
      .Field("dustParticles", &ImpactEffects::dustParticles)
      .Field("sparkParticles", &ImpactEffects::sparkParticles)
      .Field("waterParticles", &ImpactEffects::waterParticles)
      .Field("explosionParticles", &ImpactEffects::explosionParticles)
      .Field("chipParticles", &ImpactEffects::chipParticles)
      .Field("splinterParticles", &ImpactEffects::splinterParticles)
      .Field("shardParticles", &ImpactEffects::shardParticles)
      .Field("bloodCount", &ImpactEffects::bloodCount)
      .Field("dustCount", &ImpactEffects::dustCount)
      .Field("sparkCount", &ImpactEffects::sparkCount)
      .Field("waterCount", &ImpactEffects::waterCount)
      .Field("explosionCount", &ImpactEffects::explosionCount)
      .Field("chipCount", &ImpactEffects::chipCount)
      .Field("splinterCount", &ImpactEffects::splinterCount)
      .Field("shardCount", &ImpactEffects::shardCount)
      .Field("objectPool", &ImpactEffects::objectPool)
      .Field("bulletMarkPoolIndex", &ImpactEffects::bulletMarkPoolIndex)
      .Field("meleeMarkPoolIndex", &ImpactEffects::meleeMarkPoolIndex)
      .Field("markOffset", &ImpactEffects::markOffset)
      .Field("tracerMask", &ImpactEffects::tracerMask)
      .Field("tracerWidth", &ImpactEffects::tracerWidth)
      .Field("tracerLifetime", &ImpactEffects::tracerLifetime)
      .Field("playerTracerColor", &ImpactEffects::playerTracerColor)
      .Field("npcTracerColor", &ImpactEffects::npcTracerColor)
      .Field("impacts", &ImpactEffects::impacts)
      .Field("marks", &ImpactEffects::marks)
      .Field("tracers", &ImpactEffects::tracers)
      .Field("explosions", &ImpactEffects::explosions)
      .Field("lastSurface", &ImpactEffects::lastSurface)
      .Field("lastImpactPoint", &ImpactEffects::lastImpactPoint)
      .Field("lastMark", &ImpactEffects::lastMark);
  b.Op("ExplodeHere", &ImpactEffects::ExplodeHere);
}

// An active service is preferred and an inactive one is the fallback. The result is null when the
// scene has neither, so callers must test it.
ImpactEffects* ImpactEffects::Find(engine::Engine& engine) {
  if (auto* found = engine.FindFirst<ImpactEffects>()) return found;
  return engine.FindFirst<ImpactEffects>(engine::FindMode::kIncludeInactive);
}

// Tags win over materials, so a tagged character is Flesh whatever its material is called.
ImpactEffects::Surface ImpactEffects::SurfaceOf(const engine::GameObject& object) {
  if (object.CompareTag(kFleshTag)) return Surface::Flesh;
  if (object.CompareTag(kWaterTag)) return Surface::Water;
  const render::Material* material = FirstMaterial(object);
  return material ? SurfaceOfMaterial(*material) : Surface::Default;
}

ImpactEffects::Look ImpactEffects::LookAt(const engine::GameObject& object, const math::Vec3& point) const {
  Look look{.surface = SurfaceOf(object), .color = {}};
  // Flesh and water return before the overlay search, so a thin box near the point cannot turn
  // them into something else. Their colour stays unset.
  if (look.surface == Surface::Flesh || look.surface == Surface::Water) return look;
  // A shot at a concrete wall with a collider-less window pane at that spot strikes the wall's
  // collider but should look like glass.
  const engine::GameObject* seen = OverlayAt(engine().Get<render::RenderModule>(), point);
  if (seen) look.surface = SurfaceOf(*seen);
  // Taken from the same object as the surface, so that the debris matches what is seen there.
  if (const render::Material* material = FirstMaterial(seen ? *seen : object))
    look.color = material->GetColor(render::Material::kMainColor);
  return look;
}

namespace {

// The plain look of an emitter the service makes itself when the scene leaves it unset. A size grows to
// `endSize` (twice `size` when 0) over a particle's life.
struct PlainEmitter {
  // A pointer to member lets this constant table name a slot without an instance; OnCreate applies
  // it to its own component.
  engine::Ref<render::ParticleEmitter> ImpactEffects::*slot;
  const char* name;
  math::Color start, end;
  float speed, size, lifetime, gravity;
  float speedSpread = 0;
  float endSize = 0;
  float coneAngle = 35;
  int maxParticles = 0;  // 0: the emitter's own default
};

// Dust, chips, splinters and shards are white: they take the colour of the surface at each hit (Emit's
// tint).
const PlainEmitter kPlainEmitters[] = {
    {.slot = &ImpactEffects::bloodParticles,
     .name = "Blood",
     .start = {0.55f, 0.02f, 0.02f, 1},
     .end = {0.3f, 0, 0, 0},
     .speed = 1.5f,
     .size = 0.05f,
     .lifetime = 0.5f,
     .gravity = 1},
    {.slot = &ImpactEffects::dustParticles,
     .name = "Dust",
     .start = {1, 1, 1, 0.85f},
     .end = {1, 1, 1, 0},
     .speed = 0.9f,
     .size = 0.14f,
     .lifetime = 1.1f,
     .gravity = 0.05f,
     .speedSpread = 0.7f,
     .endSize = 0.55f,
     .coneAngle = 45},
    // Bits of the wall: small, fast, thrown wide, falling hard and keeping their colour to the ground.
    {.slot = &ImpactEffects::chipParticles,
     .name = "Chips",
     .start = {1, 1, 1, 1},
     .end = {0.75f, 0.75f, 0.75f, 1},
     .speed = 4.5f,
     .size = 0.04f,
     .lifetime = 0.7f,
     .gravity = 1.4f,
     .speedSpread = 0.6f,
     .endSize = 0.03f,
     .coneAngle = 55},
    {.slot = &ImpactEffects::splinterParticles,
     .name = "Splinters",
     .start = {1, 0.95f, 0.85f, 1},
     .end = {0.8f, 0.75f, 0.65f, 1},
     .speed = 5.5f,
     .size = 0.04f,
     .lifetime = 0.8f,
     .gravity = 1.2f,
     .speedSpread = 0.7f,
     .endSize = 0.035f,
     .coneAngle = 40},
    // Glass: many bright glints that scatter and drop.
    {.slot = &ImpactEffects::shardParticles,
     .name = "Shards",
     .start = {0.9f, 0.97f, 1, 1},
     .end = {0.75f, 0.9f, 1, 0.2f},
     .speed = 5,
     .size = 0.03f,
     .lifetime = 0.9f,
     .gravity = 1.6f,
     .speedSpread = 0.8f,
     .endSize = 0.02f,
     .coneAngle = 70},
    {.slot = &ImpactEffects::sparkParticles,
     .name = "Sparks",
     .start = {1, 0.9f, 0.5f, 1},
     .end = {1, 0.4f, 0.1f, 0},
     .speed = 5,
     .size = 0.03f,
     .lifetime = 0.3f,
     .gravity = 1,
     .speedSpread = 0.5f,
     .endSize = 0.015f},
    {.slot = &ImpactEffects::waterParticles,
     .name = "Splash",
     .start = {0.8f, 0.9f, 1, 0.8f},
     .end = {0.8f, 0.9f, 1, 0},
     .speed = 2.5f,
     .size = 0.06f,
     .lifetime = 0.6f,
     .gravity = 1},
    {.slot = &ImpactEffects::explosionParticles,
     .name = "Explosion",
     .start = {1, 0.6f, 0.2f, 1},
     .end = {0.2f, 0.2f, 0.2f, 0},
     .speed = 6,
     .size = 0.4f,
     .lifetime = 1.2f,
     .gravity = -0.05f,
     .coneAngle = 180,
     .maxParticles = 400},
};

}  // namespace

void ImpactEffects::OnCreate() {
  for (const PlainEmitter& look : kPlainEmitters) {
    engine::Ref<render::ParticleEmitter>& slot = this->*look.slot;
    // An emitter set by the scene is kept as it is; the table only fills gaps.
    if (slot) continue;
    // Set up before it is activated, so that its store is reserved to its own cap.
    engine::GameObject* holder = engine().CreateObject(look.name, &gameObject());
    holder->SetActive(false);
    auto* emitter = holder->AddComponent<render::ParticleEmitter>();
    // These settings keep the emitter from producing anything by itself; its particles come from
    // the Emit call in Burst.
    emitter->playOnAwake = false;
    emitter->isPlaying = false;
    emitter->emissionRate = 0;
    emitter->startColor = look.start;
    emitter->endColor = look.end;
    emitter->startSpeed = look.speed;
    emitter->speedSpread = look.speedSpread;
    emitter->startSize = look.size;
    // Blood leaves endSize at 0 and grows from 0.05 to 0.1, while Chips give 0.03 and shrink from
    // 0.04.
    emitter->endSize = look.endSize > 0 ? look.endSize : look.size * 2;
    emitter->lifetime = look.lifetime;
    emitter->gravityModifier = look.gravity;
    emitter->coneAngle = look.coneAngle;
    if (look.maxParticles > 0) emitter->maxParticles = look.maxParticles;
    holder->SetActive(true);
    // Filled last, with the emitter already set up and active, so later bursts can use the slot
    // directly.
    slot.Reset(emitter);
  }
}

void ImpactEffects::Burst(render::ParticleEmitter* emitter, const math::Vec3& point, const math::Vec3& normal,
                          int count, const math::Color& tint, float scale) {
  // A count of 0 drops the sound as well as the particles. Callers rely on this test when integer
  // division brings a small count down to 0.
  if (!emitter || count <= 0) return;
  engine::Transform& place = emitter->transform();
  place.SetPosition(point);
  // A normal of no length gives no direction to look in, so the emitter then keeps the rotation of
  // its previous burst.
  if (glm::length(normal) > 1e-4f) place.SetRotation(math::LookRotation(normal));
  emitter->Emit(count, tint, scale);
  // The sound belongs to the emitter, so a hit that bursts two kinds can play two clips.
  if (auto* sound = emitter->gameObject().GetComponent<audio::AudioSource>())
    if (const audio::Clip* clip = sound->resolvedClip()) sound->PlayOneShot(clip);
}

void ImpactEffects::ImpactEffect(physics::Collider* collider, const math::Vec3& point, bool fromNpc,
                                 bool melee, const math::Vec3& normal) {
  const Look look = collider ? LookAt(collider->gameObject(), point) : Look{};
  const Surface surface = look.surface;
  // The reports are updated before the surface is acted on, so they also record a hit that shows
  // nothing, such as flesh struck by an NPC.
  ++impacts;
  lastSurface = surface;
  lastImpactPoint = point;
  switch (surface) {
    case Surface::Flesh:
      if (!fromNpc) Burst(bloodParticles.Get(), point, normal, bloodCount);
      break;
    case Surface::Water:
      Burst(waterParticles.Get(), point, normal, waterCount);
      break;
    default:
      // Every surface but flesh and water goes this way, including Default and a hit without a
      // collider that carries neither.
      WorldImpact(look, point, normal, melee);
      break;
  }
}

void ImpactEffects::WorldImpact(const Look& look, const math::Vec3& point, const math::Vec3& normal,
                                bool melee) {
  const Surface surface = look.surface;
  const math::Color own = look.color.value_or(kPlainDust);
  // Goes 35% of the way to grey: a red of 0.6 becomes 0.6 + 0.22 × 0.35 = 0.677.
  const math::Color dust = Mix(own, kDustGrey, 0.35f);
  const bool bullet = !melee;
  float scale = 1;
  if (const render::Camera* camera = render::Camera::main(engine()); camera && !camera->orthographic) {
    // Half the extent of the view at the hit's distance: 20 m away with a field of view of 60
    // degrees it is 20 × 0.577, about 11.5 m. Dividing by kReadWidth enlarges far bursts so they
    // can still be made out, and a zoomed-in camera, with its smaller angle, needs less. The clamp
    // keeps near bursts at their normal size and caps far ones. Without a camera, or with an
    // orthographic one, the scale stays 1.
    const float width = glm::length(point - camera->transform().position()) *
                        std::tan(camera->fieldOfView * 0.5f * math::kDegToRad);
    scale = std::clamp(width / kReadWidth, 1.0f, kMaxReadScale);
  }
  const auto burst = [&](const engine::Ref<render::ParticleEmitter>& emitter, int count,
                         const math::Color& tint) {
    Burst(emitter.Get(), point, normal, count, tint, scale);
  };
  switch (surface) {
    case Surface::Brick:
    case Surface::Plaster:
    case Surface::Concrete:
    case Surface::Asphalt:
    case Surface::Tiles:
      // Melee hits stop at the dust; the flying debris in each case is kept for bullets.
      burst(dustParticles, dustCount, dust);
      if (bullet) burst(chipParticles, chipCount, own);
      break;
    case Surface::Sand:
      // Half as much dust again, in whole particles: a count of 10 gives 15.
      burst(dustParticles, dustCount + dustCount / 2, dust);
      if (bullet) burst(chipParticles, chipCount * 2, own);
      break;
    case Surface::Grass:
      burst(dustParticles, dustCount, kEarth);
      if (bullet) {
        // Two bursts from one emitter, mostly soil with some bits in the surface's own colour: a
        // chipCount of 12 gives 6 and 4.
        burst(chipParticles, chipCount / 2, kEarth);
        burst(chipParticles, chipCount / 3, own);
      }
      break;
    case Surface::Metal:
      // Metal gives off little dust and twice the sparks of the default case.
      burst(dustParticles, dustCount / 2, kSootDust);
      if (bullet) burst(sparkParticles, sparkCount * 2, kWhite);
      break;
    case Surface::Wood:
      burst(dustParticles, dustCount / 2, Mix(own, kDustGrey, 0.5f));
      if (bullet) burst(splinterParticles, splinterCount, Mix(own, kWhite, 0.25f));
      break;
    case Surface::Glass:
      burst(dustParticles, dustCount / 3, kDustGrey);
      // Mostly white, so that even dark glass breaks into bright shards with a hint of its colour.
      if (bullet) burst(shardParticles, shardCount, Mix(own, kWhite, 0.7f));
      break;
    default:
      burst(dustParticles, dustCount, kPlainDust);
      if (bullet) burst(sparkParticles, sparkCount, kWhite);
      break;
  }
}

// Returns the mark it placed, or null when the hit takes none or the pool gives none, so callers
// must test the result.
engine::GameObject* ImpactEffects::BulletMarks(const physics::ColliderHit& hit, bool melee) {
  if (!hit.collider || hit.collider->isTrigger) return nullptr;
  engine::GameObject& surfaceObject = hit.gameObject();
  // Asks for the struck object's own surface, not the overlay's, since that object is the one the
  // mark is attached to.
  if (const Surface s = SurfaceOf(surfaceObject); s == Surface::Flesh || s == Surface::Water) return nullptr;
  const int index = melee ? meleeMarkPoolIndex : bulletMarkPoolIndex;
  // A negative index switches that kind of mark off.
  if (index < 0) return nullptr;
  // Looked up on first need and then kept; while no pool is found, each later hit searches again.
  if (!objectPool) objectPool.Reset(PooledSpawner::Find(engine()));
  PooledSpawner* pool = objectPool.Get();
  if (!pool) return nullptr;
  // LookRotation needs a real direction, so a missing normal falls back to up. The offset along it
  // keeps the mark from lying in the same plane as the surface, where the two would flicker.
  const math::Vec3 normal = glm::length(hit.normal) > 1e-4f ? glm::normalize(hit.normal) : math::kUp;
  // The mark's forward points out of the surface.
  engine::GameObject* mark = pool->Spawn(index, hit.point + normal * markOffset, math::LookRotation(normal));
  if (!mark) return nullptr;
  // The index is used here only after Spawn has returned a mark for it. The pool's cap is the room
  // asked for among the surface's children, or 16 when the cap is not positive, and this is done
  // before the mark is attached.
  const int cap = pool->pools[static_cast<std::size_t>(index)].maxCount;
  surfaceObject.MakeRoomForChildren(static_cast<std::size_t>(cap > 0 ? cap : 16));
  // As a child of the surface the mark moves along with it, as on a door or a crate.
  mark->SetParent(&surfaceObject, true);
  ++marks;
  lastMark.Reset(mark);
  return mark;
}

void ImpactEffects::EmitTracer(const math::Vec3& direction, const math::Vec3& origin, float distance,
                               float swimDistance, bool fromPlayer) {
  // A direction of almost no length cannot be normalised.
  if (glm::length(direction) < 1e-6f) return;
  const math::Vec3 unit = glm::normalize(direction);
  physics::PhysicsModule& phys = physics::Physics(engine());
  float reach = distance;
  // A swimDistance of 0 or less skips the water test. The test is made at the origin, so a shot
  // fired from dry land into water keeps its full distance.
  if (swimDistance > 0) {
    // Triggers must be included here, because the water looked for is a trigger volume; the ray
    // cast below leaves them out.
    phys.OverlapSphere(
        {.center = origin, .radius = 0.01f, .triggers = physics::QueryTriggerInteraction::kCollide},
        overlapScratch_);
    for (physics::Collider* c : overlapScratch_)
      if (c->isTrigger && c->gameObject().CompareTag(kWaterTag)) {
        reach = swimDistance;
        break;
      }
  }
  // Written as a negation so that a NaN distance is dropped too.
  if (!(reach > 0)) return;
  // The line ends at the first thing struck: with a reach of 100 and a wall at 12 it is 12 long. A
  // miss leaves the full reach.
  if (auto hit = phys.Raycast({.origin = origin,
                               .direction = unit,
                               .maxDistance = reach,
                               .layerMask = static_cast<physics::LayerMask>(tracerMask),
                               .triggers = physics::QueryTriggerInteraction::kIgnore}))
    reach = hit->distance;
  // The end point depends on unit having length 1; with the raw direction the line would be
  // stretched by its length.
  engine().Get<render::RenderModule>().AddTracer(render::Tracer{
      .start = origin,
      .end = origin + unit * reach,
      .width = tracerWidth,
      .color = fromPlayer ? playerTracerColor : npcTracerColor,
      .lifetime = tracerLifetime,
  });
  ++tracers;
}

void ImpactEffects::ExplosionEffect(const math::Vec3& position) {
  // Counted even when Burst has no emitter or a count of 0 and shows nothing.
  ++explosions;
  Burst(explosionParticles.Get(), position, math::kUp, explosionCount);
}

// Takes no arguments so that it can be registered as an op in Describe.
void ImpactEffects::ExplodeHere() {
  ExplosionEffect(transform().position());
}

}  // namespace fps
