/*
 * Runs one pooled casing from ejection to return. InitializeShell takes the settings, resets the
 * state and spins the body; Tick then works from the time since ejectTime, first calling
 * ReleaseToWorld, then shrinking the casing, then calling ReturnToPool, while FixedTick watches
 * for the landing. The state flags gate these steps. startScale_ must hold the unshrunk scale in
 * the current parent's frame, because both the fade and the restore work from it.
 */
#include "platform/fps/ShellEjector.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/WeaponConfigSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderModule.h"

namespace fps {

LONGSHOT_REGISTER(ShellEjector);

void ShellEjector::Describe(engine::TypeBuilder<ShellEjector>& b) {
  b.Field("playerObj", &ShellEjector::playerObj)
      .Field("deadZoneAiming", &ShellEjector::deadZoneAiming)
      .Field("playerRigidbody", &ShellEjector::playerRigidbody)
      .Field("weapon", &ShellEjector::weapon)
      .Field("shellRigidbody", &ShellEjector::shellRigidbody)
      .Field("playerController", &ShellEjector::playerController)
      .Field("weaponObj", &ShellEjector::weaponObj)
      .Field("poolIndex", &ShellEjector::poolIndex)
      .Field("shellRotateUp", &ShellEjector::shellRotateUp)
      .Field("shellRotateSide", &ShellEjector::shellRotateSide)
      .Field("shellDuration", &ShellEjector::shellDuration)
      .Field("spinScale", &ShellEjector::spinScale)
      .Field("parentedTime", &ShellEjector::parentedTime)
      .Field("fadeTime", &ShellEjector::fadeTime)
      .Field("landingSpeed", &ShellEjector::landingSpeed)
      .Field("running", &ShellEjector::running)
      .Field("carried", &ShellEjector::carried)
      .Field("landed", &ShellEjector::landed)
      .Field("fading", &ShellEjector::fading)
      .Field("ejectTime", &ShellEjector::ejectTime);
  b.Op("InitializeShell", &ShellEjector::InitializeShell)
      .Op("StopShell", &ShellEjector::StopShell)
      .Op("ReleaseToWorld", &ShellEjector::ReleaseToWorld)
      .Op("ReturnToPool", &ShellEjector::ReturnToPool);
}

// Looked up on first need and kept, so a shellRigidbody given by the weapon wins.
physics::Rigidbody* ShellEjector::Body() {
  if (!shellRigidbody) shellRigidbody.Reset(gameObject().GetComponent<physics::Rigidbody>());
  return shellRigidbody.Get();
}

void ShellEjector::InitializeShell() {
  WeaponFrameworkConfig config;
  if (WeaponConfigSource::Read(weapon.Get(), config)) {
    shellRotateUp = config.shellRotateUp;
    shellRotateSide = config.shellRotateSide;
    shellDuration = config.shellDuration;
  }
  // Must come before startScale_ is read: a casing reused in mid-fade is still shrunk, and
  // StopShell puts its scale back first.
  if (running) StopShell();
  running = true;
  // Without a parent there is no weapon frame to leave, so Tick skips the release.
  carried = gameObject().parent() != nullptr;
  landed = false;
  fading = false;
  ejectTime = static_cast<float>(engine().time().time);
  startScale_ = transform().localScale;
  prevVerticalSpeed_ = 0;

  // A casing leaves the weapon inside the player's capsule: the two must not push each other.
  if (engine::GameObject* p = playerObj.Get())
    if (auto* capsule = p->GetComponent<physics::CharacterController>()) {
      physics::World& world = physics::Physics(engine()).world();
      gameObject().GetComponents(ownColliders_);
      for (physics::Collider* own : ownColliders_)
        if (!world.IsIgnoringCollision(own->body(), capsule->body()))
          world.IgnoreCollision(own->body(), capsule->body());
    }
  if (physics::Rigidbody* body = Body()) {
    engine::Random& random = engine().Get<render::RenderModule>().random();
    // Two named draws keep their order fixed, which C++ does not promise for function arguments.
    // With the default 0.25 and spinScale 40, each spin lies between 10 and 15 rad/s.
    const float aboutRight = random.Range(shellRotateUp, 1.5f * shellRotateUp) * spinScale;
    const float aboutUp = random.Range(shellRotateSide, 1.5f * shellRotateSide) * spinScale;
    body->AddRelativeTorque(math::Vec3(aboutRight, aboutUp, 0), physics::ForceMode::kVelocityChange);
  }
  if (deadZoneAiming) ReleaseToWorld();
}

void ShellEjector::ReleaseToWorld() {
  carried = false;
  engine::GameObject& self = gameObject();
  if (self.parent()) {
    // The scale in the weapon's frame becomes the world scale it is seen at.
    self.SetParent(nullptr, true);
    startScale_ = transform().localScale;
  }
  math::Vec3 carry{0, 0, 0};
  if (physics::Rigidbody* player = playerRigidbody.Get())
    carry = player->velocity();
  else if (engine::GameObject* p = playerObj.Get())
    if (auto* move = p->GetComponent<MovementController>()) carry = move->velocity;
  if (physics::Rigidbody* body = Body(); body && glm::dot(carry, carry) > 0)
    body->AddForce(carry, physics::ForceMode::kVelocityChange);
}

void ShellEjector::StopShell() {
  // Before the first InitializeShell startScale_ is still 1, so restoring it without a fade could
  // overwrite the authored scale.
  if (fading) transform().localScale = startScale_;
  running = carried = fading = false;
}

void ShellEjector::ReturnToPool() {
  StopShell();
  transform().localScale = startScale_;
  PooledSpawner::Release(gameObject());
}

void ShellEjector::OnCreate() {
  gameObject().GetComponents(ownColliders_);  // sized while the pool is filled, not at a shot
}

void ShellEjector::OnDeactivate() {
  StopShell();
}

void ShellEjector::Tick() {
  if (!running) return;
  const float now = static_cast<float>(engine().time().time);
  if (carried && now >= ejectTime + parentedTime) ReleaseToWorld();
  const float fadeStart = ejectTime + static_cast<float>(shellDuration);
  if (now < fadeStart) return;
  // With the defaults, 5.25 s after ejection f is 0.25 / 0.5 = 0.5 and the casing is half size. A
  // fadeTime of 0 gives 1 at once and avoids the division.
  const float f = fadeTime > 0 ? (now - fadeStart) / fadeTime : 1.0f;
  if (f >= 1) {
    ReturnToPool();
    // Going on would set fading again and write a zero or negative scale on a casing already
    // returned.
    return;
  }
  fading = true;
  transform().localScale = startScale_ * (1 - f);
}

void ShellEjector::FixedTick() {
  if (!running || carried || landed) return;
  physics::Rigidbody* body = Body();
  if (!body) return;
  const float vy = body->velocity().y;
  // With landingSpeed 1, a fall of −3 followed by −0.5 is a landing, since −0.5 > −1; −2 is not.
  // prevVerticalSpeed_ stays 0 while carried, so the first step after the release only records a
  // speed.
  if (prevVerticalSpeed_ < -landingSpeed && vy > prevVerticalSpeed_ / 3) {
    landed = true;
    if (auto* clink = gameObject().GetComponent<audio::AudioSource>()) clink->Play();
  }
  prevVerticalSpeed_ = vy;
}

}  // namespace fps
