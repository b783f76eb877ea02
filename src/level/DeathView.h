#pragma once
// DeathView: the player's death, seen: the view falls to the ground and the colour drains before the fail
// screen comes up.
//
// - The first frame in which the player (the first PlayerController) is dead, unless an end screen is
//   already up, the view leaves the player's camera for a camera of this component's own
//   (render::RenderModule::SetViewCamera; the game's rules keep the player's camera), placed as the
//   player's was. Over `fallSeconds` it drops, accelerating like a falling body, to `restHeight` above the
//   ground below it (the first world or breakable surface within kGroundSearch metres, else
//   kGroundSearch / 2 down) and rolls `rollDegrees` onto its side, pitching toward the level, with a
//   small bounce as it lands. Meanwhile the 3D view's colour drains toward grey
//   (render::ViewOptions::drain) up to `drainAmount` over `drainSeconds`.
// - Scaled time drives both: a pause holds them, and the fail screen (time scale 0) keeps the last
//   picture behind it. Nothing here touches the time scale or the run's end: the fail screen comes when
//   it did before (the death's scheduled fail end), with its reason line.
// - The view and its colour come back when a paid skip brings up the complete screen, and when the scene
//   ends (OnDestroy): the drain lives in the render module, which outlives the scene.
// - The camera is an object of the scene's roots, made at the first use (after the player's), so that
//   scene-order lookups of a camera still find the player's first.
//
// Content: {"type": "DeathView", "fallSeconds": 0.9, "rollDegrees": 70, "drainSeconds": 2.2}
#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace fps {
class PlayerController;
}
namespace render {
class Camera;
}

namespace game {

class DeathView : public engine::Component {
 public:
  static constexpr float kGroundSearch = 3;

  float fallSeconds = 0.9f;
  // The eye's height above the ground once fallen, metres.
  float restHeight = 0.22f;
  float rollDegrees = 70;
  float drainSeconds = 2.2f;
  float drainAmount = 0.9f;

  // --- reports ---------------------------------------------------------------------------------------------
  bool active = false;
  // Scaled seconds since the death.
  float elapsed = 0;
  // How far the fall and the drain have gone (0..1 and 0..drainAmount).
  float fall = 0;
  float drain = 0;

  // Gives the view and its colour back.
  void Finish();

  void LateTick() override;
  void OnDestroy() override;

  static void Describe(engine::TypeBuilder<DeathView>& b);

 private:
  void Begin(const render::Camera& from);
  void Place();

  engine::Ref<fps::PlayerController> player_;
  engine::Ref<engine::GameObject> view_;
  engine::Ref<render::Camera> camera_;
  math::Vec3 eye_{0, 0, 0};
  math::Quat look_{1, 0, 0, 0};
  float drop_ = 0;
  // 1 rolls the head to the left, -1 to the right.
  float side_ = 1;
  // The death has been seen (the view falls once per scene).
  bool seen_ = false;
};

}  // namespace game
