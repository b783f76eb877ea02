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
  return links.mainCamTransform ? links.mainCamTransform->transform().position()
                                : gameObject().transform().position();
}
math::Vec3 WeaponBehavior::CamRight() const {
  return links.mainCamTransform ? links.mainCamTransform->transform().right()
                                : gameObject().transform().right();
}
math::Vec3 WeaponBehavior::CamUp() const {
  return links.mainCamTransform ? links.mainCamTransform->transform().up() : gameObject().transform().up();
}
math::Vec3 WeaponBehavior::CamForward() const {
  return links.mainCamTransform ? links.mainCamTransform->transform().forward()
                                : gameObject().transform().forward();
}

bool WeaponBehavior::HoldEffects(bool waitForReload) const {
  return !muzzleState.muzzActive && ThirdPerson() && !(waitForReload && Reloading());
}

engine::Sequence WeaponBehavior::MuzzFlash() {
  if (!muzzleConfig.muzzleFlash) co_return;
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  engine::Random& random = engine().Get<render::RenderModule>().random();
  const bool underWater = UnderWater();
  // Light and muzzle smoke, both kept dry
  if (!underWater) {
    if (muzzleConfig.muzzleLightObj && !ThirdPerson() && links.muzzleLightComponent) {
      links.muzzleLightComponent->SetEnabled(true);
      links.muzzleLightComponent->intensity = 8;
    }
    if (smokeConfig.useMuzzleSmoke && smokeConfig.muzzleSmokeParticles) {
      render::ParticleEmitter& smoke = *smokeConfig.muzzleSmokeParticles;
      smokeState.muzzleSmokeColor.a = smokeConfig.muzzleSmokeAlpha;
      smoke.material.SetColor(kTintColor, smokeState.muzzleSmokeColor);
      if (links.muzzleSmokeComponent)
        if (render::Material* m = links.muzzleSmokeComponent->material())
          m->SetColor(kTintColor, smokeState.muzzleSmokeColor);
      engine::Transform& at = smoke.gameObject().transform();
      if (ThirdPerson()) {
        if (muzzleConfig.thirdPersonSmokePos)
          at.SetPosition(muzzleConfig.thirdPersonSmokePos->transform().position());
      } else {
        math::Vec3 place = CamPosition() + CamForward() * smokeConfig.smokeForward +
                           poseState.weaponLookDirection * smokeConfig.muzzleSmokeOffset.z;
        if (!Zoomed())
          place += CamRight() * smokeConfig.muzzleSmokeOffset.x + CamUp() * smokeConfig.muzzleSmokeOffset.y;
        at.SetPosition(place);
      }
      smoke.Emit(static_cast<int>(std::lround(smoke.emissionRate)));
    }
  }
  // Sustained fire trails barrel smoke, one trail at a time (only at the quality that switches it on,
  //    like the shells and the muzzle smoke)
  if (smokeConfig.useBarrelSmoke && smokeConfig.barrelSmokeParticles &&
      shotState.bulletsJustFired >= smokeConfig.barrelSmokeShots && !smokeState.barrelSmokeActive) {
    StartSequence("BarrelSmoke", BarrelSmoke());
    smokeState.barrelSmokeActive = true;
  }
  // The flash colour, tinted under water
  math::Color tint{1, 1, 1, 1};
  if (underWater && links.PlayerWeaponsComponent) {
    const math::Color& water = links.PlayerWeaponsComponent->waterMuzzleFlashColor;
    tint = {water.r, water.g, water.b, 1};
  }
  tint.a = random.Range(0.4f, 0.5f);
  muzzleState.Tint(tint);
  if (render::Renderer* flash = muzzleState.muzzleRendererComponent.Get()) {
    if (render::Material* m = flash->material()) m->SetColor(kTintColor, muzzleState.muzzleFlashColor);
    flash->SetEnabled(true);
  }
  // Random spin
  const float spin = random.Range(0.0f, 359.999f);
  if (ThirdPerson()) {
    if (render::Renderer* flash = muzzleState.muzzleRendererComponent.Get())
      flash->gameObject().transform().Rotate({0, 0, spin}, true);
  } else {
    muzzleConfig.muzzleFlash->transform().SetLocalEulerAngles({0, 0, spin});
  }
}

// The emission window is measured from the start recorded before the 0.45 s wait, so a duration of 0.45 s
// or less emits nothing.
engine::Sequence WeaponBehavior::BarrelSmoke() {
  while (HoldEffects(false))
    co_await engine::NextFrame{};
  const float start = Now();
  co_await engine::WaitSeconds{0.45f};
  while (smokeConfig.barrelSmokeParticles && Now() < start + smokeConfig.barrelSmokeDuration) {
    const float now = Now();
    const bool sprinting = links.FPSWalkerComponent && links.FPSWalkerComponent->sprintActive;
    const bool offhandThrow =
        links.PlayerWeaponsComponent && links.PlayerWeaponsComponent->offhandThrowActive;
    if (now < meleeState.lastMeleeTime + meleeConfig.meleeAttackTime || sprinting || offhandThrow) break;
    const bool stillFiring = FireHeld() && !Reloading() && now - shotState.shootStartTime < 0.1f;
    if (!stillFiring) {
      render::ParticleEmitter& smoke = *smokeConfig.barrelSmokeParticles;
      engine::Transform& at = smoke.gameObject().transform();
      if (ThirdPerson()) {
        if (muzzleConfig.thirdPersonSmokePos)
          at.SetPosition(muzzleConfig.thirdPersonSmokePos->transform().position());
      } else {
        math::Vec3 place = CamPosition() + CamForward() * smokeConfig.smokeForward +
                           poseState.weaponLookDirection * smokeConfig.barrelSmokeOffset.z;
        if (!Zoomed() || DeadZoneZooming())
          place += CamRight() * smokeConfig.barrelSmokeOffset.x + CamUp() * smokeConfig.barrelSmokeOffset.y;
        at.SetPosition(place);
      }
      if (engine().time().timeScale > 0) smoke.Emit(static_cast<int>(std::lround(smoke.emissionRate)));
    }
    co_await engine::NextFrame{};
  }
  // The trail is over.
  smokeState.barrelSmokeActive = false;
}

engine::Sequence WeaponBehavior::EmitTracers(math::Vec3 tracerDirection) {
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  fps::ImpactEffects* effects = FindImpactEffects();
  if (!effects) co_return;
  if (ThirdPerson()) {
    const math::Vec3 from = muzzleConfig.thirdPersonSmokePos
                                ? muzzleConfig.thirdPersonSmokePos->transform().position()
                                : CamPosition();
    effects->EmitTracer(shotState.lookDirection + tracerDirection, from, tracerConfig.tracerDistTp, 0, true);
  } else {
    tracerState.tracerOrigin = CamPosition() + CamUp() * tracerConfig.tracerOffset.y +
                               CamForward() * smokeConfig.smokeForward +
                               poseState.weaponLookDirection * tracerConfig.tracerOffset.z;
    if (!Zoomed()) tracerState.tracerOrigin += CamRight() * tracerConfig.tracerOffset.x;
    effects->EmitTracer(poseState.weaponLookDirection + tracerDirection, tracerState.tracerOrigin,
                        tracerConfig.tracerDist, tracerConfig.tracerSwimDist, true);
  }
}

engine::Sequence WeaponBehavior::SpawnShell() {
  while (HoldEffects(true))
    co_await engine::NextFrame{};
  if (shellConfig.shellEjectDelay > 0) co_await engine::WaitSeconds{shellConfig.shellEjectDelay};
  // The ejection point of this view
  const bool thirdPerson = ThirdPerson();
  if (thirdPerson)
    shellState.shellEjectPos = shellConfig.shellEjectPositionTP;
  else if (shellConfig.shellEjectPositionZoom && Zoomed() && !DeadZoneZooming())
    shellState.shellEjectPos = shellConfig.shellEjectPositionZoom;
  else
    shellState.shellEjectPos = shellConfig.shellEjectPosition;
  fps::PooledSpawner* pool = fps::PooledSpawner::Find(engine());
  if (!shellState.shellEjectPos || !pool) co_return;
  const engine::Transform& ejector = shellState.shellEjectPos->transform();
  engine::GameObject* spawned =
      pool->Spawn(shellConfig.shellRBPoolIndex, ejector.position(), ejector.rotation());
  shellState.shell = spawned;
  if (!spawned) co_return;
  math::Vec3 scale = shellConfig.shellScale;
  if (thirdPerson) scale *= shellConfig.shellScale.x > 3 ? 0.65f : 1.5f;
  spawned->transform().localScale = scale;
  PrepareShell(*spawned);
  // The shell flies in the first-person point's space in every view
  spawned->SetActive(false);
  spawned->SetParent(nullptr);
  if (shellConfig.shellEjectPosition) spawned->SetParent(shellConfig.shellEjectPosition->parent());
  spawned->SetActive(true);
  physics::Rigidbody* body = spawned->GetComponent<physics::Rigidbody>();
  if (body) {
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->maxAngularVelocity = 1000;
  }
  engine::Random& random = engine().Get<render::RenderModule>().random();
  const float r1 = random.Value(), r2 = random.Value(), r3 = random.Value();
  shellState.shellEjectDirection = {shellConfig.shellSide * 0.7f + shellConfig.shellSide * 0.4f * r1,
                                    shellConfig.shellUp * 0.6f + shellConfig.shellUp * 0.5f * r2,
                                    shellConfig.shellForward * 0.4f + shellConfig.shellForward * 0.2f * r3};
  if (body) {
    math::Vec3 impulse;
    if (thirdPerson) {
      impulse = shellState.shellEjectPos->transform().TransformDirection(shellState.shellEjectDirection) *
                shellConfig.shellForce;
      if (shellConfig.shellScale.x < 3) impulse *= 1.5f;
    } else {
      impulse = gameObject().transform().TransformDirection(shellState.shellEjectDirection) *
                shellConfig.shellForce;
    }
    body->AddForce(impulse, physics::ForceMode::kImpulse);
  }
  StartShell(*spawned);
}

}  // namespace game
