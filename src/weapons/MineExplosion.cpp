/*
 * Runs a land mine from placement to removal, with the same component on the mine's body and on
 * its trigger child; `isRadiusCollider` tells the two apart. The trigger passes a step on to its
 * parent, while the body owns the sound, the renderers and the box collider and does the work.
 * Both ways in, OnTriggerEnter and ApplyDamage, set `detonated` before they start the Detonate
 * sequence, which runs Blast and then DealDamage. Those two leave `audioPlayed` and `damageDealt_`
 * set, and DetectDestroyed polls both before it clears the mine away.
 */
#include "weapons/MineExplosion.h"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

#include "level/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/DecalFader.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/Projectile.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace game {

namespace {

// Length of the settling cast below the mine.
constexpr float kGroundCastDistance = 2;
// Arrows dropped by a removed mine can be picked up by this tag.
constexpr const char* kUsableTag = "Usable";

}  // namespace

void MineExplosion::OnActivate() {
  // The trigger object runs this too and need not have children, so the count is tested before
  // child 0 is taken.
  if (gameObject().childCount() > 0) gameObject().child(0)->SetActive(true);
}

void MineExplosion::OnStart() {
  TakeEffectsService();
  myTransform.Reset(&gameObject());
  if (!isRadiusCollider) {
    // A body without an AudioSource still works: later uses test `source_`, and SoundPlaying then
    // reports silence, so the clean-up does not wait for a sound.
    source_.Reset(gameObject().GetComponent<audio::AudioSource>());
    if (!source_)
      engine::Log::Warning("MineExplosion " + gameObject().Path() +
                           ": the mine body has no AudioSource; its beep and explosion stay silent");
    if (auto* sphere = gameObject().GetComponentInChildren<physics::SphereCollider>()) {
      // The sphere's reach in the world, so a scaled mine blasts as far as its trigger reaches.
      const math::Vec3 scale = glm::abs(sphere->transform().lossyScale());
      // The largest axis counts: a sphere of radius 2 under a world scale of (1, 1, 3) gives 6.
      // The abs above makes a mirrored axis of -3 count as 3.
      radius = sphere->radius * std::max({scale.x, scale.y, scale.z});
    } else {
      engine::Log::Warning(
          "MineExplosion " + gameObject().Path() +
          ": no trigger SphereCollider on the mine or its children; its blast reaches nothing "
          "beyond its own place (add the trigger child)");
    }
    // Only the body settles. The trigger is its child and moves along with it.
    AlignToGround();
  }
  // With the default chance of 1 no draw is greater, so the mine stays; with 0.25 a draw of 0.6
  // removes it. Body and trigger draw separately, so a chance meant for the whole mine belongs on
  // the body.
  if (engine().random().Value() > randomSpawnChance) engine().Destroy(&gameObject());
}

void MineExplosion::TakeEffectsService() {
  if (WeaponEffectsComponent) return;
  // The player's effects service: the framework's player carries none of its own, so it uses the
  // scene's, and so does the mine.
  fps::ImpactEffects* effects = nullptr;
  // Each link of this chain may be missing, for instance with no main camera or no player on the
  // rig; `effects` then stays null and the scene-wide search below decides.
  if (render::Camera* camera = render::Camera::main(engine()))
    if (auto* rig = camera->gameObject().GetComponent<fps::CameraRig>())
      if (engine::GameObject* player = rig->playerObj.Get())
        if (player->GetComponent<fps::PlayerController>())
          effects = player->GetComponentInChildren<fps::ImpactEffects>(true);
  if (!effects) effects = fps::ImpactEffects::Find(engine());
  WeaponEffectsComponent.Reset(effects);
}

// The origin and the down axis are read before the transform changes, so the cast follows the
// authored tilt: a mine authored on its side looks for ground sideways.
void MineExplosion::AlignToGround() {
  engine::Transform& t = transform();
  const math::Vec3 origin = t.position();
  const math::Vec3 down = -t.up();
  auto ground =
      physics::Physics(engine()).Raycast({.origin = origin,
                                          .direction = down,
                                          .maxDistance = kGroundCastDistance,
                                          .layerMask = static_cast<physics::LayerMask>(initPosMask)});
  // Written on a miss as well, so a repeated call that finds no ground clears the earlier result
  // while the mine keeps its place.
  hitInit = ground ? MineCastHit::From(*ground) : MineCastHit{};
  if (!ground) return;
  // This replaces the whole rotation instead of adding to it. On flat ground the result is no
  // rotation at all, whatever heading the mine was authored with.
  t.SetRotation(glm::rotation(math::kUp, glm::normalize(ground->normal)));
  t.SetPosition(ground->point);
}

void MineExplosion::OnTriggerEnter(physics::Collider& other) {
  // Other trigger volumes are ignored, so the overlapping trigger spheres of two neighbouring
  // mines do not set each other off.
  if (!isRadiusCollider || other.isTrigger || detonated) return;
  const int layer = other.gameObject().layer();
  // A crate with a Rigidbody sets the mine off from any layer; a static wall on the world layer
  // does not.
  if (layer != physics::kPlayer && layer != physics::kEnemy && !other.attachedRigidbody()) return;
  engine::GameObject* parent = gameObject().parent();
  MineExplosion* body = parent ? parent->GetComponent<MineExplosion>() : nullptr;
  if (!body) {
    engine::Log::Error("MineExplosion " + gameObject().Path() +
                       ": a mine trigger must be a child of the mine body's MineExplosion");
    return;
  }
  // Set before the body is consulted, so further entries into this trigger return at the first
  // test.
  detonated = true;
  // Already set off by damage in this very step: the blast is under way.
  if (body->detonated) return;
  // Must be set before StartDetonate, because Detonate reads it to choose between beep first and
  // blast first.
  body->triggered = true;
  body->detonated = true;
  if (auto* sphere = gameObject().GetComponent<physics::SphereCollider>()) sphere->SetEnabled(false);
  body->StartDetonate();
}

void MineExplosion::ApplyDamage(float /*damage*/) {
  if (isRadiusCollider || detonated) return;
  // Set before the sequence starts, which ends chain reactions: when mine A sets off mine B and
  // B's blast reaches back to A, A returns at the test above. `triggered` stays false, which
  // selects the immediate blast.
  detonated = true;
  if (auto* sphere = gameObject().GetComponentInChildren<physics::SphereCollider>())
    sphere->SetEnabled(false);
  StartDetonate();
  StartDetectDestroyed();
}

engine::Sequence MineExplosion::Detonate() {
  if (triggered) {
    if (!beepFx.empty() && source_) {
      source_->clip = beepFx;
      source_->Play();
    }
    co_await engine::WaitSeconds{damageDelay};
  }
  Blast();
  if (!triggered) co_await engine::WaitSeconds{damageDelay};
  DealDamage();
}

void MineExplosion::Blast() {
  engine::Engine& eng = engine();
  if (WeaponEffectsComponent) WeaponEffectsComponent->ExplosionEffect(transform().position());
  if (render::Renderer* lid = myMesh2.Get())
    if (auto* animator = lid->gameObject().GetComponent<anim::Animator>()) animator->SetEnabled(false);
  if (myMesh) myMesh->SetEnabled(false);
  if (myMesh2) myMesh2->SetEnabled(false);
  if (EnemyManager::instance) EnemyManager::instance->EnemyDead(&gameObject());
  if (source_) {
    // The pitch follows slow motion: at a time scale of 0.5 it is drawn from 0.375 to 0.5. The
    // clip set next replaces the beep on the same source.
    const float scale = eng.time().timeScale;
    source_->clip = explosionFX;
    source_->pitch = eng.random().Range(0.75f * scale, scale);
    source_->Play();
  }
  // Set even without an AudioSource; otherwise DetectDestroyed would never let a silent mine go.
  audioPlayed = true;
}

void MineExplosion::DealDamage() {
  engine::Engine& eng = engine();
  physics::PhysicsModule& phys = physics::Physics(eng);
  const math::Vec3 centre = transform().position();
  const auto mask = static_cast<physics::LayerMask>(blastMask);
  physics::BoxCollider* own = BodyCollider();
  engine::GameObject& self = gameObject();

  // A local list: damage below sets off other mines and explosives, which query again.
  std::vector<physics::Collider*> found;
  found.swap(overlap_);
  // With a radius of 4 this gathers colliders within 6, while the push below is given a reach of
  // 4, so the outer ring is for damage.
  phys.OverlapSphere({.center = centre, .radius = radius * kReachFactor, .layerMask = mask}, found);
  // Damage dealt in the loop can lead to this mine's own destruction, so the reference is tested
  // before each collider and again before the box is switched off.
  const engine::Ref<engine::GameObject> alive(&self);
  for (physics::Collider* collider : found) {
    if (!alive) break;
    // Gone in an earlier taker's reaction (a barrel that blew up, a crate that broke).
    if (!collider->Alive() || !collider->gameObject().Alive()) continue;
    engine::GameObject& taker = collider->gameObject();
    if (&taker == &self) continue;
    // The line runs from the taker to the mine and its first hit must be the mine's own box. A
    // wall on the mask in between is hit first and shields the taker. Without a box on the body,
    // nothing is damaged.
    auto line = phys.Linecast({.from = taker.transform().position(), .to = centre, .layerMask = mask});
    // Overwritten for each collider tested, so afterwards it holds the last cast, which may be one
    // that was blocked.
    hit = line ? MineCastHit::From(*line) : MineCastHit{};
    if (!line || !own || line->collider != own) continue;
    DamageByLayer(taker);
    // An impulse scaled by mass gives light and heavy bodies the same speed: 15 × 2 kg and 15 × 80
    // kg both come to 15 m/s before any falloff.
    if (auto* body = taker.GetComponent<physics::Rigidbody>())
      body->AddExplosionForce(blastForce * body->mass, centre, radius, kUpwardsModifier,
                              physics::ForceMode::kImpulse);
  }
  found.clear();
  overlap_.swap(found);
  // Always, also when the overlap found nothing: a hidden mine must not stop shots or bodies.
  if (alive && own) own->SetEnabled(false);
  damageDealt_ = true;
}

void MineExplosion::DamageByLayer(engine::GameObject& taker) {
  const math::Vec3 centre = transform().position();
  using fps::DamageKind;
  using fps::DamageReceiver;
  switch (taker.layer()) {
    case physics::kEnemy: {
      const fps::DamageInfo blast{.amount = explosionDamage,
                                  .direction = {0, 0, 0},
                                  .attackerPosition = centre,
                                  .attacker = nullptr,
                                  .fromPlayer = false,
                                  .explosion = true,
                                  .body = nullptr,
                                  .bodyForce = 0};
      // Two separate tests, not a chain: an object that answers as both character and body part
      // gets both calls.
      if (auto* character = DamageReceiver::Find(taker, DamageKind::Character)) character->ApplyDamage(blast);
      if (auto* zone = DamageReceiver::Find(taker, DamageKind::BodyPart)) zone->ApplyDamage(blast);
      break;
    }
    case physics::kPlayer:
      if (auto* player = taker.GetComponent<fps::PlayerController>())
        player->ApplyDamage(explosionDamage, centre, fps::DamageCause::Blast);
      break;
    case physics::kWorld:
      // Here the first match wins. A mine found this way ignores the call if it is a trigger or
      // has already detonated.
      if (auto* breakable = DamageReceiver::Find(taker, DamageKind::Breakable))
        breakable->ApplyDamage(explosionDamage);
      else if (auto* explosive = DamageReceiver::Find(taker, DamageKind::Explosive))
        explosive->ApplyDamage(explosionDamage);
      else if (auto* mine = taker.GetComponent<MineExplosion>())
        mine->ApplyDamage(explosionDamage);
      else if (auto* fruit = DamageReceiver::Find(taker, DamageKind::FallingFruit))
        fruit->ApplyDamage(explosionDamage);
      break;
    // Objects on other masked layers take no damage here, but DealDamage still pushes their
    // Rigidbody.
    default:
      break;
  }
}

bool MineExplosion::SoundPlaying() const {
  return source_ && source_->isPlaying();
}

engine::Sequence MineExplosion::DetectDestroyed() {
  for (;;) {
    co_await engine::WaitSeconds{kDestroyCheckInterval};
    // If the delay and the sound are both over after 1.8 s, the tests at 0.5, 1.0 and 1.5 s fail
    // and the one at 2.0 s ends the loop.
    if (!isRadiusCollider && audioPlayed && damageDealt_ && !SoundPlaying()) break;
  }
  // Must come before Destroy, which would take marks and arrows along as children of the mine.
  ReturnMarksAndDropArrows();
  engine().Destroy(&gameObject());
}

void MineExplosion::ReturnMarksAndDropArrows() {
  engine::Engine& eng = engine();
  engine::GameObject& self = gameObject();
  fps::PooledSpawner* scenePool = nullptr;
  if (WeaponEffectsComponent) scenePool = WeaponEffectsComponent->objectPool.Get();
  if (!scenePool) scenePool = fps::PooledSpawner::Find(eng);
  for (fps::DecalFader* mark : self.GetComponentsInChildren<fps::DecalFader>(true)) {
    engine::GameObject& markObject = mark->gameObject();
    // The pool that made the mark, else the scene's.
    fps::PooledSpawner* pool = mark->spawner ? mark->spawner.Get() : scenePool;
    // With no pool to be found, the mark stays a child and goes with the mine.
    if (pool) markObject.SetParent(&pool->gameObject());
    markObject.SetActive(false);
  }
  for (fps::Projectile* arrow : self.GetComponentsInChildren<fps::Projectile>(true)) {
    engine::GameObject& arrowObject = arrow->gameObject();
    // Moved to the top of the scene, so the arrow outlives the mine.
    arrowObject.SetParent(nullptr);
    if (auto* body = arrowObject.GetComponent<physics::Rigidbody>()) body->isKinematic = false;
    if (auto* box = arrowObject.GetComponent<physics::BoxCollider>()) box->isTrigger = false;
    arrowObject.SetTag(kUsableTag);
    arrow->falling = true;
  }
}

physics::BoxCollider* MineExplosion::BodyCollider() const {
  return gameObject().GetComponent<physics::BoxCollider>();
}

void MineExplosion::Describe(engine::TypeBuilder<MineExplosion>& b) {
  b.Field("WeaponEffectsComponent", &MineExplosion::WeaponEffectsComponent)
      .Field("explosionDamage", &MineExplosion::explosionDamage)
      .Field("damageDelay", &MineExplosion::damageDelay)
      .Field("blastForce", &MineExplosion::blastForce)
      .Field("explosionFX", &MineExplosion::explosionFX)
      .Field("beepFx", &MineExplosion::beepFx)
      .Field("radius", &MineExplosion::radius)
      .Field("isRadiusCollider", &MineExplosion::isRadiusCollider)
      .Field("blastMask", &MineExplosion::blastMask)
      .Field("initPosMask", &MineExplosion::initPosMask)
      .Field("myTransform", &MineExplosion::myTransform)
      .Field("audioPlayed", &MineExplosion::audioPlayed)
      .Field("triggered", &MineExplosion::triggered)
      .Field("detonated", &MineExplosion::detonated)
      .Field("inPosition", &MineExplosion::inPosition)
      .Field("hit", &MineExplosion::hit)
      .Field("hitInit", &MineExplosion::hitInit)
      .Field("explodePos", &MineExplosion::explodePos)
      .Field("myMesh", &MineExplosion::myMesh)
      .Field("myMesh2", &MineExplosion::myMesh2)
      .Field("randomSpawnChance", &MineExplosion::randomSpawnChance);
  b.Op("ApplyDamage", &MineExplosion::ApplyDamage)
      .Op("Detonate", &MineExplosion::StartDetonate)
      .Op("DetectDestroyed", &MineExplosion::StartDetectDestroyed)
      .Op("AlignToGround", &MineExplosion::AlignToGround);
  // After the LevelManager (-10), which spawns the player these components look up before their first tick.
  b.ExecutionOrder(10);
}

LONGSHOT_REGISTER(MineCastHit);
LONGSHOT_REGISTER(MineExplosion);

}  // namespace game
