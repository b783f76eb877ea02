#pragma once
// ShellEjector: a spent casing thrown out of a weapon. It sits on a pooled object with a Rigidbody (and,
// optionally, an AudioSource with the landing clink).
//
// The weapon, for each shell: spawns it from the PooledSpawner, calls StopShell(), sets the references
// below, parents it under its first-person ejection point's parent, gives its body an impulse and calls
// InitializeShell(). From then on, on scaled time:
// - Start (InitializeShell): its colliders stop colliding with the player's capsule (it leaves the weapon
//   inside it); the spin and lifetime of the weapon (a WeaponConfigSource) replace
//   `shellRotateUp`, `shellRotateSide` and `shellDuration`; the body gets a spin of
//   random [shellRotateUp, 1.5 × shellRotateUp] × `spinScale` rad/s about its right axis and
//   random [shellRotateSide, 1.5 × shellRotateSide] × `spinScale` about its up axis (the effects' random
//   source, so casings never shift gameplay draws).
// - Carried: for `parentedTime` s the casing flies in the weapon's frame, so the player's turning and
//   walking do not leave it behind while it clears the weapon. With dead-zone aiming it skips this (the
//   free-aiming weapon swings on its own and would fling a carried casing). Then it moves to the scene's
//   roots keeping its world placement and takes on the player's velocity (the `playerRigidbody`'s, else
//   the MovementController's on `playerObj`), so it falls in the world.
// - Landing: the first fixed step after that in which its fall is stopped (vertical speed from below
//   −`landingSpeed` to above a third of it) sets `landed` and plays the AudioSource on the object, if any.
// - Lifetime: `shellDuration` s after the start it shrinks to nothing over `fadeTime`, then goes back to
//   the pool that made it (else it is deactivated in place) with its scale restored for the next use.
// Deactivating it (back to the pool, or the weapon carrying it is put away) ends all of this.
//
// Content: {"type": "ShellEjector", "parentedTime": 0.1, "fadeTime": 0.5}
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics

namespace fps {

class PlayerController;

class ShellEjector : public engine::Component {
 public:
  // --- given by the weapon before InitializeShell --------------------------------------------------------
  engine::Ref<engine::GameObject> playerObj;
  bool deadZoneAiming = false;
  engine::Ref<physics::Rigidbody> playerRigidbody;
  engine::Ref<engine::Component> weapon;
  // The casing's own body (the Rigidbody on the object when not given).
  engine::Ref<physics::Rigidbody> shellRigidbody;
  engine::Ref<PlayerController> playerController;
  engine::Ref<engine::GameObject> weaponObj;
  int poolIndex = -1;

  // --- configuration (the first three are replaced by the weapon's at the start) ---------------------------
  float shellRotateUp = 0.25f;
  float shellRotateSide = 0.25f;
  int shellDuration = 5;
  float spinScale = 40;
  float parentedTime = 0.1f;
  float fadeTime = 0.5f;
  float landingSpeed = 1;

  // --- reports
  // -------------------------------------------------------------------------------------------------
  bool running = false;
  bool carried = false;
  bool landed = false;
  bool fading = false;
  float ejectTime = 0;

  // The start (see above).
  void InitializeShell();
  // Ends what the casing is running, restoring its scale; it stays where it is.
  void StopShell();
  // Moves it into the world now (what the end of `parentedTime` does).
  void ReleaseToWorld();
  // Back to its pool now.
  void ReturnToPool();

  void OnCreate() override;
  void OnDeactivate() override;
  void Tick() override;
  void FixedTick() override;

  static void Describe(engine::TypeBuilder<ShellEjector>& b);

 private:
  physics::Rigidbody* Body();

  math::Vec3 startScale_{1, 1, 1};
  std::vector<physics::Collider*> ownColliders_;  // scratch of InitializeShell, kept for its capacity
  float prevVerticalSpeed_ = 0;
};

}  // namespace fps
