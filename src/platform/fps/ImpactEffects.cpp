#include "platform/fps/ImpactEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderModule.h"

namespace fps {

[[maybe_unused]] static const bool kSurfaceNames =
    engine::RegisterEnum<ImpactEffects::Surface>({{"Default", ImpactEffects::Surface::Default},
                                                  {"Flesh", ImpactEffects::Surface::Flesh},
                                                  {"Water", ImpactEffects::Surface::Water}});

LONGSHOT_REGISTER(ImpactEffects);

void ImpactEffects::Describe(engine::TypeBuilder<ImpactEffects>& b) {
  b.Field("bloodParticles", &ImpactEffects::bloodParticles)
      .Field("dustParticles", &ImpactEffects::dustParticles)
      .Field("sparkParticles", &ImpactEffects::sparkParticles)
      .Field("waterParticles", &ImpactEffects::waterParticles)
      .Field("explosionParticles", &ImpactEffects::explosionParticles)
      .Field("bloodCount", &ImpactEffects::bloodCount)
      .Field("dustCount", &ImpactEffects::dustCount)
      .Field("sparkCount", &ImpactEffects::sparkCount)
      .Field("waterCount", &ImpactEffects::waterCount)
      .Field("explosionCount", &ImpactEffects::explosionCount)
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

ImpactEffects* ImpactEffects::Find(engine::Engine& engine) {
  if (auto* found = engine.FindFirst<ImpactEffects>()) return found;
  return engine.FindFirst<ImpactEffects>(engine::FindMode::kIncludeInactive);
}

ImpactEffects::Surface ImpactEffects::SurfaceOf(const engine::GameObject& object) {
  if (object.CompareTag(kFleshTag)) return Surface::Flesh;
  if (object.CompareTag(kWaterTag)) return Surface::Water;
  return Surface::Default;
}

render::ParticleEmitter* ImpactEffects::MakeEmitter(const char* name, math::Color start, math::Color end,
                                                    float speed, float size, float lifetime, float gravity) {
  engine::GameObject* holder = engine().CreateObject(name, &gameObject());
  auto* emitter = holder->AddComponent<render::ParticleEmitter>();
  emitter->playOnAwake = false;
  emitter->isPlaying = false;
  emitter->emissionRate = 0;
  emitter->startColor = start;
  emitter->endColor = end;
  emitter->startSpeed = speed;
  emitter->startSize = size;
  emitter->endSize = size * 2;
  emitter->lifetime = lifetime;
  emitter->gravityModifier = gravity;
  emitter->coneAngle = 35;
  return emitter;
}

void ImpactEffects::OnCreate() {
  if (!bloodParticles)
    bloodParticles.Reset(
        MakeEmitter("Blood", {0.55f, 0.02f, 0.02f, 1}, {0.3f, 0, 0, 0}, 1.5f, 0.05f, 0.5f, 1));
  if (!dustParticles)
    dustParticles.Reset(
        MakeEmitter("Dust", {0.6f, 0.55f, 0.45f, 0.8f}, {0.6f, 0.55f, 0.45f, 0}, 0.8f, 0.08f, 1, 0.1f));
  if (!sparkParticles)
    sparkParticles.Reset(MakeEmitter("Sparks", {1, 0.85f, 0.4f, 1}, {1, 0.4f, 0.1f, 0}, 4, 0.02f, 0.25f, 1));
  if (!waterParticles)
    waterParticles.Reset(
        MakeEmitter("Splash", {0.8f, 0.9f, 1, 0.8f}, {0.8f, 0.9f, 1, 0}, 2.5f, 0.06f, 0.6f, 1));
  if (!explosionParticles) {
    explosionParticles.Reset(
        MakeEmitter("Explosion", {1, 0.6f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 0}, 6, 0.4f, 1.2f, -0.05f));
    explosionParticles->coneAngle = 180;
    explosionParticles->maxParticles = 400;
  }
}

void ImpactEffects::Burst(render::ParticleEmitter* emitter, const math::Vec3& point, const math::Vec3& normal,
                          int count) {
  if (!emitter || count <= 0) return;
  engine::Transform& place = emitter->transform();
  place.SetPosition(point);
  if (glm::length(normal) > 1e-4f) place.SetRotation(math::LookRotation(normal));
  emitter->Emit(count);
  if (auto* sound = emitter->gameObject().GetComponent<audio::AudioSource>())
    if (const audio::Clip* clip = sound->resolvedClip()) sound->PlayOneShot(clip);
}

void ImpactEffects::ImpactEffect(physics::Collider* collider, const math::Vec3& point, bool fromNpc,
                                 bool melee, const math::Vec3& normal) {
  const Surface surface = collider ? SurfaceOf(collider->gameObject()) : Surface::Default;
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
    case Surface::Default:
      Burst(dustParticles.Get(), point, normal, dustCount);
      if (!melee) Burst(sparkParticles.Get(), point, normal, sparkCount);
      break;
  }
}

engine::GameObject* ImpactEffects::BulletMarks(const physics::ColliderHit& hit, bool melee) {
  if (!hit.collider || hit.collider->isTrigger) return nullptr;
  engine::GameObject& surfaceObject = hit.gameObject();
  if (SurfaceOf(surfaceObject) != Surface::Default) return nullptr;
  const int index = melee ? meleeMarkPoolIndex : bulletMarkPoolIndex;
  if (index < 0) return nullptr;
  if (!objectPool) objectPool.Reset(PooledSpawner::Find(engine()));
  PooledSpawner* pool = objectPool.Get();
  if (!pool) return nullptr;
  const math::Vec3 normal = glm::length(hit.normal) > 1e-4f ? glm::normalize(hit.normal) : math::kUp;
  // The mark's forward points out of the surface.
  engine::GameObject* mark = pool->Spawn(index, hit.point + normal * markOffset, math::LookRotation(normal));
  if (!mark) return nullptr;
  mark->SetParent(&surfaceObject, true);
  ++marks;
  lastMark.Reset(mark);
  return mark;
}

void ImpactEffects::EmitTracer(const math::Vec3& direction, const math::Vec3& origin, float distance,
                               float swimDistance, bool fromPlayer) {
  if (glm::length(direction) < 1e-6f) return;
  const math::Vec3 unit = glm::normalize(direction);
  physics::PhysicsModule& phys = physics::Physics(engine());
  float reach = distance;
  if (swimDistance > 0) {
    phys.OverlapSphere(
        {.center = origin, .radius = 0.01f, .triggers = physics::QueryTriggerInteraction::kCollide},
        overlapScratch_);
    for (physics::Collider* c : overlapScratch_)
      if (c->isTrigger && c->gameObject().CompareTag(kWaterTag)) {
        reach = swimDistance;
        break;
      }
  }
  if (!(reach > 0)) return;
  if (auto hit = phys.Raycast({.origin = origin,
                               .direction = unit,
                               .maxDistance = reach,
                               .layerMask = static_cast<physics::LayerMask>(tracerMask),
                               .triggers = physics::QueryTriggerInteraction::kIgnore}))
    reach = hit->distance;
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
  ++explosions;
  Burst(explosionParticles.Get(), position, math::kUp, explosionCount);
}

void ImpactEffects::ExplodeHere() {
  ExplosionEffect(transform().position());
}

}  // namespace fps
