#pragma once
// NpcAi: an enemy's behaviour: patrol, notice the player by sight or by the sound of a shot, chase,
// attack through its NpcAttacker, and die through its DamageReceiver.
//
// Switching on. The component does nothing while disabled: enemy templates carry it switched off and the
// population switches it on (SetEnabled(true) or ActivateAI()). The game's hit rules also read `enabled`
// (a disabled NpcAi blocks the player's damage to that enemy), so death switches it off again.
//
// Each Tick, in this order:
// 1. The target (the object tagged "Player") is looked up while unset; a target whose PlayerController
//    is dead is no longer pursued (the NPC goes back to its route).
// 2. Sight: the target is seen when it is within `sightRange` of the eye (position + up × `eyeHeight`),
//    within `fieldOfView` degrees (full angle, about the object's forward, ignored once alerted) and the
//    line from the eye to the target's body centre meets nothing on `sightMask` before the target (own
//    colliders and triggers excluded): walls on those layers block it.
// 3. Seeing the target records `lastKnownTargetPosition` and `lastSeenTime` and starts a Chase.
// 4. The state's step (see NpcState): Patrol walks at `walkSpeed` to the current waypoint (within
//    `waypointRadius`, horizontally, counts as reached; the route's waitTime is waited there); Chase runs
//    at `runSpeed` toward the last known position and turns into Attack once the target is seen within
//    `attackRange`, or Search when it arrives without sight or has not seen the target for
//    `loseTargetTime`; Attack stands, faces the target and asks the NpcAttacker (when it is enabled) to
//    fire, and goes back to Chase when sight or range is lost; Search waits `searchTime` and then
//    patrols again from the nearest waypoint (or idles without a route).
// Movement goes through the CharacterController on the object (gravity included), or moves the
// transform when there is none; the object turns toward where it goes at `turnSpeed` degrees a second.
// An Animator on the object gets the float "Speed" (metres a second) and the bool "Aiming" (attacking)
// every tick, and the trigger "Hit" in the tick after a wound that did not kill.
//
// Hearing. NoiseEvents::ReportShot (the player's weapon calls it for every shot that is not silent)
// reaches every NpcAi enabled on an active object; one within the shot's radius × `hearingMultiplier`
// that is not already chasing or attacking chases toward the shot's origin.
//
// Fair warning. A sighting that begins an engagement (the target was not seen for `loseTargetTime`, or
// never) is a notice: the NPC plays `warnClip` once on `warnSound` (a shout), shows `warnGlint` (a glint
// at its muzzle) for `reactionTime` seconds, and picks a cover spot within `coverRadius` metres (a point
// from which its eye sees the target while a body-high line to it is blocked by the world). It fires no
// shot before `reactionTime` has passed and it has reached that spot (or spent 2 s more trying). With
// `burstShots` above 0 it pauses `burstPause` seconds after every burst of that many shots. All of these
// default to off (0, empty), so an NPC behaves as before until the game sets them.
//
// Ducking. An NPC that reached its cover spot looks once, there, for a spot within kDuckRadius metres
// that hides it whole (its eye line to the target blocked too) and that it can walk to; one that fires
// from elsewhere looks at the end of its first burst there (a corner, a wall beside it). With one, it
// ducks back to it after every burst (`ducking`), waits out the pause there, and steps out to the place
// it fired from in time to fire when the pause ends. While ducked it keeps the target (it just saw it,
// so the engagement goes on without a new notice); back out, sight decides as everywhere, and a move to
// another place forgets the spot.
//
// Sides. `faction` 0 fights the player (an enemy), 1 fights with the player (a squad member). With
// `targetNearestHostile` (faction war) the target is re-chosen every `retargetInterval` seconds: the
// nearest living hostile in sight — for side 0 the player and side 1's NPCs, for side 1 side 0's NPCs —
// else the nearest living one; side 1 moves up on the nearest hostile it cannot see yet. Without it the
// target is the player, as before. A target NPC that died is no longer pursued.
//
// Death. When the DamageReceiver on the object dies: state Dead, movement stops, the Animator (if any)
// gets the trigger "Die", every collider on the object and below it is switched off (shots pass through
// the body), the NpcAttacker and this component are switched off. An anim::Figure below the object is
// given the fall's direction (the killing shot's, else away from the attacker) and falls by its own clip;
// without one the whole object topples backward.
//
// Thinking less when far. An enemy of side 0 that patrols or idles and whose eye is more than
// `sightRange` + kThinkMargin from its target (the player) cannot see it whatever it does this frame, so
// it may let the frame pass: it thinks every 2nd frame while within twice its sight range (plus the
// margin), every 4th beyond, on a fixed schedule (the frame number and the order enemies were switched
// on). When it next thinks, it first runs the frames it let pass, each with its own time step and clock,
// as it would have run them, and sweeps their moves and this frame's in one move of its capsule: it
// takes the same turns at the same waypoints, and only the capsule's sweeps are fewer. Anything that
// could change what it decides makes it think in that very frame: being wounded, hearing a shot (the
// chase it starts), coming within the margin of its sight, losing or lacking a target, a faction war's
// retargeting. On the main camera's screen it skips only while its walk over the frames it lets pass
// stays under half a pixel there (a far figure in a scope's view walks smoothly: it thinks every frame).
// `distantThinking` false (a test's switch) makes every enemy think every frame.
//
// Content: {"type": "NpcAi", "enabled": false, "patrolRoute": "Routes/North#PatrolRoute",
//           "sightRange": 40, "fieldOfView": 110, "attackRange": 25}
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/fps/NpcState.h"
#include "platform/math/Math.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/Layers.h"
#include "platform/physics/LineMemo.h"

namespace anim {
class Animator;
}
namespace audio {
class AudioSource;
}
namespace physics {
class CharacterController;
class Collider;
}  // namespace physics

namespace fps {

class DamageReceiver;
class NpcAttacker;
class PatrolRoute;

class NpcAi : public engine::Component {
 public:
  static constexpr const char* kDieTrigger = "Die";
  static constexpr const char* kSpeedParameter = "Speed";
  static constexpr const char* kAimingParameter = "Aiming";
  static constexpr const char* kHitTrigger = "Hit";

  engine::Ref<PatrolRoute> patrolRoute;

  // --- movement --------------------------------------------------------------------------------------------
  float walkSpeed = 1.5f;
  float runSpeed = 3.5f;
  float turnSpeed = 360;  // degrees per second
  float waypointRadius = 0.4f;
  float gravity = 9.81f;

  // --- perception ------------------------------------------------------------------------------------------
  float sightRange = 40;
  float fieldOfView = 110;  // degrees, full angle
  float eyeHeight = 1.6f;
  // Layers that block sight (an int: content has no mask kind). The player's layer belongs in it.
  int sightMask =
      static_cast<int>(physics::LayerMaskOf({physics::kWorld, physics::kBreakable, physics::kPlayer}));
  float hearingMultiplier = 1;

  // --- combat ----------------------------------------------------------------------------------------------
  float attackRange = 25;
  float loseTargetTime = 4;
  float searchTime = 5;

  // --- fair warning (see Fair warning)
  // ----------------------------------------------------------------------
  float reactionTime = 0;
  int burstShots = 0;
  float burstPause = 0;
  float coverRadius = 0;
  engine::Ref<audio::AudioSource> warnSound;
  std::string warnClip;
  engine::Ref<engine::GameObject> warnGlint;

  // --- sides (see Sides)
  // -------------------------------------------------------------------------------------
  int faction = 0;
  bool targetNearestHostile = false;
  float retargetInterval = 0.5f;

  // --- collaborators (found on the object at creation when unset) -----------------------------------------
  engine::Ref<engine::GameObject> target;
  engine::Ref<NpcAttacker> attacker;
  engine::Ref<DamageReceiver> damageReceiver;
  engine::Ref<physics::CharacterController> controller;
  engine::Ref<anim::Animator> animator;

  // --- reports ---------------------------------------------------------------------------------------------
  NpcState state = NpcState::Idle;
  bool targetVisible = false;
  math::Vec3 lastKnownTargetPosition{0, 0, 0};
  float lastSeenTime = -1;
  int currentWaypoint = -1;
  float speed = 0;  // horizontal metres a second of the last tick
  int notices = 0;  // engagements begun (each shouted once)
  double noticedTime = -1;
  bool takingCover = false;  // on its way to a cover spot
  bool ducking = false;      // gone behind full cover between bursts (see Ducking)

  static constexpr float kDuckRadius = 3.0f;
  // Metres beyond its sight range from which an enemy may think less often (see Thinking less when far).
  static constexpr float kThinkMargin = 1.0f;
  // Whether far enemies may think less often; false: every enemy thinks every frame.
  static inline bool distantThinking = true;

  // Switches the AI on (the population's switch; a dead NPC stays off) or off.
  void ActivateAI();
  void DeactivateAI() { SetEnabled(false); }
  // Follows `route` from its nearest waypoint (none: stands idle). The spawn areas call it.
  void SetRoute(PatrolRoute* route);
  // A shot was heard at `position` reaching `radius` metres (see Hearing). Ignored while disabled or dead.
  void HearShot(const math::Vec3& position, float radius);
  // Every listening NpcAi of `engine` hears the shot (NoiseEvents::ReportShot).
  static void HearShot(engine::Engine& engine, const math::Vec3& position, float radius);
  // Frames it has let pass without thinking, since it was created (see Thinking less when far).
  int skippedFrames() const { return skippedFrames_; }
  // Whether the target is in sight now (the test of step 2).
  bool CanSeeTarget() const;
  // The death reaction (run by the DamageReceiver's death event; callable for a scripted death).
  // Stops for good: the death trigger plays, colliders, attacker and AI switch off, the minimap marker goes,
  // and the body falls over.
  void Die();

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<NpcAi>& b);

 private:
  double nextRetarget_ = -1;
  engine::Sequence FallOver();
  math::Vec3 Eye() const;
  // Where it stands, with the moves held for this frame's sweep.
  math::Vec3 Here() const;
  std::optional<math::Vec3> TargetPoint() const;
  bool TargetDead() const;
  void Retarget(double now);
  // Whether this frame may pass without thinking (see Thinking less when far).
  bool MaySkipThinking() const;
  // How many frames the walk may let pass where the main camera shows it (1: none).
  int FramesUnseenOnScreen(int every, float dt) const;
  // Runs the frames let pass, each as it would have run, their moves held for one sweep.
  void CatchUp();
  void Perceive(double now);
  void StepPatrol(float dt, double now);
  void StepChase(float dt, double now);
  void StepAttack(float dt);
  void StepSearch(float dt, double now);
  void BeginPatrol();
  // Moves toward `point` at `moveSpeed` for this tick; returns the horizontal distance left before moving.
  float MoveToward(const math::Vec3& point, float moveSpeed, float dt);
  void Face(const math::Vec3& point, float dt);
  void Stand(float dt);
  void ApplyMove(math::Vec3 horizontal, float dt);
  void Notice(double now);
  std::optional<math::Vec3> FindCover(const math::Vec3& targetPoint) const;
  std::optional<math::Vec3> FindDuckSpot(const math::Vec3& targetPoint) const;
  // The duck between bursts; true while it holds the tick (the NPC is going to, at or coming back from
  // its duck spot).
  bool StepDuck(double now, float dt);
  bool Clear(const math::Vec3& from, const math::Vec3& to) const;
  void ShowGlint(bool shown);

  std::vector<engine::Ref<physics::Collider>> ownColliders_;  // gathered at activation
  mutable std::vector<physics::BodyId> ignoreScratch_;
  // The last line of sight: standing in a fight, it asks the same one every frame.
  mutable physics::LineMemo sightMemo_;
  int routeDirection_ = 1;
  double waitUntil_ = -1;
  double searchUntil_ = -1;
  float verticalSpeed_ = 0;
  float lastHitPoints_ = 1e30f;
  int deathListener_ = 0;
  bool listening_ = false;
  double fireAllowedAt_ = 0;
  int burstCount_ = 0;
  math::Vec3 coverPoint_{0, 0, 0};
  double coverUntil_ = 0;
  std::optional<math::Vec3> duckPoint_;  // found on reaching the cover spot
  bool returning_ = false;               // stepping out of the duck to the cover spot
  std::uint32_t thinkSlot_ = 0;          // spreads the far enemies' thinking over the frames
  // The frames let pass since it last thought (at most three), caught up when it next thinks.
  int framesSkipped_ = 0;
  class ScreenView* screen_ = nullptr;  // the main camera's view, read once a frame for all enemies
  std::array<float, 3> skippedDeltas_{};
  std::array<double, 3> skippedTimes_{};
  NpcState skippedIn_ = NpcState::Idle;
  int skippedFrames_ = 0;
  bool catchingUp_ = false;
  // The moves of the frames caught up, swept together with this frame's.
  math::Vec3 heldMove_{0, 0, 0};
};

}  // namespace fps
