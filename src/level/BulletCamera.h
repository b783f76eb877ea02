#pragma once
// BulletCamera: the kill that ends a level, watched from beside its bullet in slow motion.
//
// When the player's shot (not a blast, not the squad) kills the enemy whose death empties the population
// and so schedules the level-complete end, EnemyManager hands that death to LastKill. The view then leaves
// the player's camera for a camera of this component's own (render::RenderModule::SetViewCamera; the
// game's rules keep aiming and seeing through the player's camera): it rides beside a bullet with a
// glowing trail from where the shot was fired to the zone it struck (the head for a headshot, the body
// otherwise) over `flightSeconds`, stops short of the target and watches it fall for `holdSeconds`, then
// gives the view back. Later kills, a kill behind an end screen and a kill after the player's death start
// nothing.
//
// Time (the reason this is a component of its own, outside the weapon and the run controller):
// - The moment counts real (unscaled) seconds, and stands still while the time scale is 0 (a pause).
// - Only where a front end draws the view (RenderModule::presented) does the game run at
//   `slowMotionScale` meanwhile (through the flight; over the look at the target it comes back up), and
//   at 1 again from the moment's end. Nothing is seen headless, so there the
//   time scale is never touched: a scenario plays the same frames and game time, and its end screens come
//   at the same frames, as a run without the moment. In the window the complete screen still comes
//   `waitTimeForVictory` seconds of game time after the kill (the wait counts scaled time).
// - The time scale is written only while it is the one the moment expects: its own last value, or 1 (the
//   start, or a resume from a pause during it); 1 is put back only over its own last value.
//   An end screen that comes up during the moment ends it at once without a write, so the scale the end
//   screen set (0) stays; a pause or the pause menu's remembered scale is left to their owners.
// - Leaving the scene during the moment puts 1 back over its own value (the scale survives loads).
//
// The camera, the bullet and its trail are objects of the scene's roots, made at the first use (after the
// player's), so that scene-order lookups of a camera or a renderer still find the player's first.
//
// Content: {"type": "BulletCamera", "flightSeconds": 1.1, "holdSeconds": 0.8, "slowMotionScale": 0.2}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace render {
class Camera;
}

namespace game {

class BulletCamera : public engine::Component {
 public:
  static engine::Ref<BulletCamera> instance;

  // Real seconds of the flight from the shot's origin to the target, and of the look at the target.
  float flightSeconds = 1.1f;
  float holdSeconds = 0.8f;
  // The game's time scale during the moment, where a front end draws it.
  float slowMotionScale = 0.2f;
  // The camera's vertical field of view, degrees.
  float fieldOfView = 50;
  math::Color bulletColor{0.78f, 0.62f, 0.3f, 1};
  math::Color trailColor{1, 0.85f, 0.55f, 0.55f};

  // --- reports ---------------------------------------------------------------------------------------------
  bool active = false;
  // Moments started in this scene.
  int played = 0;
  // Real seconds into the current (or last) moment.
  float elapsed = 0;
  // The enemy of the current (or last) moment.
  engine::Ref<engine::GameObject> target;

  // The death that emptied the population (see above); starts the moment when the player's shot did it.
  void LastKill(engine::GameObject& enemy);
  // Ends the moment now (as its own end does): the view goes back, 1 over the slow scale.
  void Finish();

  void OnCreate() override;
  void LateTick() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<BulletCamera>& b);

 private:
  void Build();
  void Place();
  // The time scale the moment wants now (slowMotionScale in the flight, back up to 1 over the look at the
  // target), written when the scale is 1 or still the one last written (see Time above).
  float WantedScale() const;
  void HoldSlowMotion();
  bool Presented() const;
  bool EndScreenUp() const;

  engine::Ref<engine::GameObject> view_;
  engine::Ref<engine::GameObject> bullet_;
  engine::Ref<engine::GameObject> trail_;
  engine::Ref<render::Camera> camera_;
  math::Vec3 from_{0, 0, 0};
  math::Vec3 to_{0, 0, 1};
  // The moment has written the time scale, and what it wrote last.
  bool slowed_ = false;
  float written_ = 1;
};

}  // namespace game
