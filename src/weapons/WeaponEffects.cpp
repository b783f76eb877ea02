// WeaponBehavior: the firing effects — muzzle flash (with its light and muzzle smoke), barrel smoke after
// sustained fire, a tracer per cast pellet and an ejected shell per shot. Each is a timed sequence whose
// first step runs inside the shot that starts it; in third-person view each first waits, frame by frame,
// while muzzActive is false (MuzzFlash, SpawnShell and EmitTracers also stop waiting once a reload runs).
// Shells, barrel smoke and muzzle smoke run only at the quality level that switches them on.
//
// First-person offsets are measured from the camera: right, up and forward are the camera's axes, look is
// weaponLookDirection. Effect randomness (flash alpha and spin, shell direction) draws from the render
// module's own source, so effects never shift the game's random sequence.
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "weapons/WeaponBehavior.h"

namespace game {

namespace {
constexpr const char* kTintColor = "_TintColor";
}

math::Vec3 WeaponBehavior::CamPosition() const {
  return mainCamTransform ? mainCamTransform->transform().position() : gameObject().transform().position();
}
math::Vec3 WeaponBehavior::CamRight() const {
  return mainCamTransform ? mainCamTransform->transform().right() : gameObject().transform().right();
}
math::Vec3 WeaponBehavior::CamUp() const {
  return mainCamTransform ? mainCamTransform->transform().up() : gameObject().transform().up();
}
math::Vec3 WeaponBehavior::CamForward() const {
  return mainCamTransform ? mainCamTransform->transform().forward() : gameObject().transform().forward();
}

bool WeaponBehavior::HoldEffects(bool waitForReload) const {
  return !muzzActive && ThirdPerson() && !(waitForReload && Reloading());
}

engine::Sequence WeaponBehavior::MuzzFlash() {
  if (!muzzleFlash) co_return;
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  engine::Random& random = engine().Get<render::RenderModule>().random();
  const bool underWater = UnderWater();
  // Light and muzzle smoke, both kept dry
  if (!underWater) {
    if (muzzleLightObj && !ThirdPerson() && muzzleLightComponent) {
      muzzleLightComponent->SetEnabled(true);
      muzzleLightComponent->intensity = 8;
    }
    if (useMuzzleSmoke && muzzleSmokeParticles) {
      render::ParticleEmitter& smoke = *muzzleSmokeParticles;
      muzzleSmokeColor.a = muzzleSmokeAlpha;
      smoke.material.SetColor(kTintColor, muzzleSmokeColor);
      if (muzzleSmokeComponent)
        if (render::Material* m = muzzleSmokeComponent->material()) m->SetColor(kTintColor, muzzleSmokeColor);
      engine::Transform& at = smoke.gameObject().transform();
      if (ThirdPerson()) {
        if (thirdPersonSmokePos) at.SetPosition(thirdPersonSmokePos->transform().position());
      } else {
        math::Vec3 place =
            CamPosition() + CamForward() * smokeForward + weaponLookDirection * muzzleSmokeOffset.z;
        if (!Zoomed()) place += CamRight() * muzzleSmokeOffset.x + CamUp() * muzzleSmokeOffset.y;
        at.SetPosition(place);
      }
      smoke.Emit(static_cast<int>(std::lround(smoke.emissionRate)));
    }
  }
  // Sustained fire trails barrel smoke, one trail at a time (only at the quality that switches it on,
  //    like the shells and the muzzle smoke)
  if (useBarrelSmoke && barrelSmokeParticles && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) {
    StartSequence("BarrelSmoke", BarrelSmoke());
    barrelSmokeActive = true;
  }
  // The flash colour, tinted under water
  math::Color tint{1, 1, 1, 1};
  if (underWater && PlayerWeaponsComponent) {
    const math::Color& water = PlayerWeaponsComponent->waterMuzzleFlashColor;
    tint = {water.r, water.g, water.b, 1};
  }
  tint.a = random.Range(0.4f, 0.5f);
  muzzleFlashColor = tint;
  if (render::Renderer* flash = muzzleRendererComponent.Get()) {
    if (render::Material* m = flash->material()) m->SetColor(kTintColor, muzzleFlashColor);
    flash->SetEnabled(true);
  }
  // Random spin
  const float spin = random.Range(0.0f, 359.999f);
  if (ThirdPerson()) {
    if (render::Renderer* flash = muzzleRendererComponent.Get())
      flash->gameObject().transform().Rotate({0, 0, spin}, true);
  } else {
    muzzleFlash->transform().SetLocalEulerAngles({0, 0, spin});
  }
}

// The emission window is measured from the start recorded before the 0.45 s wait, so a duration of 0.45 s
// or less emits nothing.
engine::Sequence WeaponBehavior::BarrelSmoke() {
  while (HoldEffects(false))
    co_await engine::NextFrame{};
  const float start = Now();
  co_await engine::WaitSeconds{0.45f};
  while (barrelSmokeParticles && Now() < start + barrelSmokeDuration) {
    const float now = Now();
    const bool sprinting = FPSWalkerComponent && FPSWalkerComponent->sprintActive;
    const bool offhandThrow = PlayerWeaponsComponent && PlayerWeaponsComponent->offhandThrowActive;
    if (now < lastMeleeTime + meleeAttackTime || sprinting || offhandThrow) break;
    const bool stillFiring = FireHeld() && !Reloading() && now - shootStartTime < 0.1f;
    if (!stillFiring) {
      render::ParticleEmitter& smoke = *barrelSmokeParticles;
      engine::Transform& at = smoke.gameObject().transform();
      if (ThirdPerson()) {
        if (thirdPersonSmokePos) at.SetPosition(thirdPersonSmokePos->transform().position());
      } else {
        math::Vec3 place =
            CamPosition() + CamForward() * smokeForward + weaponLookDirection * barrelSmokeOffset.z;
        if (!Zoomed() || DeadZoneZooming())
          place += CamRight() * barrelSmokeOffset.x + CamUp() * barrelSmokeOffset.y;
        at.SetPosition(place);
      }
      if (engine().time().timeScale > 0) smoke.Emit(static_cast<int>(std::lround(smoke.emissionRate)));
    }
    co_await engine::NextFrame{};
  }
  // The trail is over.
  barrelSmokeActive = false;
}

engine::Sequence WeaponBehavior::EmitTracers(math::Vec3 tracerDirection) {
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  if (!WeaponEffectsComponent) WeaponEffectsComponent = fps::ImpactEffects::Find(engine());
  fps::ImpactEffects* effects = WeaponEffectsComponent.Get();
  if (!effects) co_return;
  if (ThirdPerson()) {
    const math::Vec3 from = thirdPersonSmokePos ? thirdPersonSmokePos->transform().position() : CamPosition();
    effects->EmitTracer(lookDirection + tracerDirection, from, tracerDistTp, 0, true);
  } else {
    tracerOrigin = CamPosition() + CamUp() * tracerOffset.y + CamForward() * smokeForward +
                   weaponLookDirection * tracerOffset.z;
    if (!Zoomed()) tracerOrigin += CamRight() * tracerOffset.x;
    effects->EmitTracer(weaponLookDirection + tracerDirection, tracerOrigin, tracerDist, tracerSwimDist,
                        true);
  }
}

engine::Sequence WeaponBehavior::SpawnShell() {
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  if (shellEjectDelay > 0) co_await engine::WaitSeconds{shellEjectDelay};
  // The ejection point of this view
  const bool thirdPerson = ThirdPerson();
  if (thirdPerson)
    shellEjectPos = shellEjectPositionTP;
  else if (shellEjectPositionZoom && Zoomed() && !DeadZoneZooming())
    shellEjectPos = shellEjectPositionZoom;
  else
    shellEjectPos = shellEjectPosition;
  fps::PooledSpawner* pool = fps::PooledSpawner::Find(engine());
  if (!shellEjectPos || !pool) co_return;
  const engine::Transform& ejector = shellEjectPos->transform();
  engine::GameObject* spawned = pool->Spawn(shellRBPoolIndex, ejector.position(), ejector.rotation());
  shell = spawned;
  if (!spawned) co_return;
  math::Vec3 scale = shellScale;
  if (thirdPerson) scale *= shellScale.x > 3 ? 0.65f : 1.5f;
  spawned->transform().localScale = scale;
  PrepareShell(*spawned);
  // The shell flies in the first-person point's space in every view
  spawned->SetActive(false);
  spawned->SetParent(nullptr);
  if (shellEjectPosition) spawned->SetParent(shellEjectPosition->parent());
  spawned->SetActive(true);
  physics::Rigidbody* body = spawned->GetComponent<physics::Rigidbody>();
  if (body) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->maxAngularVelocity = 1000;
  }
  engine::Random& random = engine().Get<render::RenderModule>().random();
  const float r1 = random.Value(), r2 = random.Value(), r3 = random.Value();
  shellEjectDirection = {shellSide * 0.7f + shellSide * 0.4f * r1, shellUp * 0.6f + shellUp * 0.5f * r2,
                         shellForward * 0.4f + shellForward * 0.2f * r3};
  if (body) {
    math::Vec3 impulse;
    if (thirdPerson) {
      impulse = shellEjectPos->transform().TransformDirection(shellEjectDirection) * shellForce;
      if (shellScale.x < 3) impulse *= 1.5f;
    } else {
      impulse = gameObject().transform().TransformDirection(shellEjectDirection) * shellForce;
    }
    body->AddForce(impulse, physics::ForceMode::kImpulse);
  }
  StartShell(*spawned);
}

}  // namespace game
