/*
 * Computes camera and weapon offsets each frame and lays the camera part over the camera's
 * transform. Tick derives the weapon bob from ground speed and the camera offset from the
 * Animator's current state and its matching curve; LateTick then adds the camera offset to a
 * remembered base placement. The weapon vectors are only published here, for others to read.
 */
#include "platform/fps/CamAndWeapAnims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/fps/MovementController.h"
#include "platform/fps/PlayerController.h"

namespace fps {

namespace {

constexpr const char* kIdleState = "CamIdle";
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

LONGSHOT_REGISTER(CamAnimCurve);
LONGSHOT_REGISTER(CamAndWeapAnims);

void CamAndWeapAnims::Describe(engine::TypeBuilder<CamAndWeapAnims>& b) {
  b.Field("camPosAnim", &CamAndWeapAnims::camPosAnim)
      .Field("camAngleAnim", &CamAndWeapAnims::camAngleAnim)
      .Field("weapPosAnim", &CamAndWeapAnims::weapPosAnim)
      .Field("weapAngleAnim", &CamAndWeapAnims::weapAngleAnim)
      .Field("bobCyclesPerMetre", &CamAndWeapAnims::bobCyclesPerMetre)
      .Field("bobBlendTime", &CamAndWeapAnims::bobBlendTime)
      .Field("bobMinSpeed", &CamAndWeapAnims::bobMinSpeed)
      .Field("bobWeight", &CamAndWeapAnims::bobWeight)
      .Field("bobPhase", &CamAndWeapAnims::bobPhase)
      .Field("curves", &CamAndWeapAnims::curves)
      .Field("addCameraAnimator", &CamAndWeapAnims::addCameraAnimator)
      .Field("cameraAnimator", &CamAndWeapAnims::cameraAnimator)
      .Field("movement", &CamAndWeapAnims::movement);
  // After the weapons' Tick and after the CameraRig's LateTick (both 0), before the view model (20).
  b.ExecutionOrder(10);
}

CamAndWeapAnims::CamAndWeapAnims() {
  // Small, quick moves: the camera must never swing far from where the player aims.
  curves = {
      {"CamSwitch", 0.4f, {0, -0.02f, 0}, {4, 0, 0}},
      {"CamMeleeSwingLeft", 0.35f, {0, 0, 0}, {2, -6, 4}},
      {"CamMeleeSwingRight", 0.35f, {0, 0, 0}, {2, 6, -4}},
      {"CamReloadPistol", 1.2f, {0, -0.01f, 0}, {3, 0, 3}},
      {"CamReloadMP5", 1.75f, {0, -0.01f, 0}, {4, 1, 5}},
      {"CamReloadAK47", 1.75f, {0, -0.01f, 0}, {5, -1, -6}},
      {"CamReloadSingle", 0.6f, {0, -0.005f, 0}, {2, 0, 2}},
  };
}

// Builds one state per curve, each entered from any state by a trigger of the same name, so state
// names double as trigger names.
anim::AnimatorController CamAndWeapAnims::DefaultCameraController(const std::vector<CamAnimCurve>& curves) {
  anim::AnimatorController c;
  c.defaultState = kIdleState;
  auto addState = [&c](const std::string& name, float length, bool loop) {
    anim::AnimatorState state;
    state.name = name;
    // A length of zero or less becomes 1, so each state has a positive duration.
    state.length = length > 0 ? length : 1;
    state.loop = loop;
    if (!loop) state.exitTo = kIdleState;
    c.states.push_back(std::move(state));
    anim::AnimatorTransition enter;
    enter.trigger = name;
    enter.to = name;
    c.anyState.push_back(std::move(enter));
  };
  // Idle goes in first, so a curve that is also named CamIdle is skipped below. Of curves sharing
  // a name the first wins, which matches the lookup in CurveOf.
  addState(kIdleState, 1, true);
  for (const CamAnimCurve& curve : curves)
    if (!curve.state.empty() && c.IndexOf(curve.state) < 0) addState(curve.state, curve.length, false);
  return c;
}

const CamAnimCurve* CamAndWeapAnims::CurveOf(std::string_view state) const {
  for (const CamAnimCurve& c : curves)
    if (c.state == state) return &c;
  return nullptr;
}

void CamAndWeapAnims::OnCreate() {
  if (!cameraAnimator) cameraAnimator.Reset(gameObject().GetComponent<anim::Animator>());
  if (!cameraAnimator && addCameraAnimator) {
    auto* animator = gameObject().AddComponent<anim::Animator>();
    // State lengths are taken from the curves at this moment; changing a curve's length later does
    // not alter the states already built.
    animator->controller = DefaultCameraController(curves);
    cameraAnimator.Reset(animator);
  }
  if (!movement)
    if (auto* player = gameObject().GetComponentInParent<PlayerController>()) {
      movement = player->movementController;
      if (!movement) movement.Reset(player->gameObject().GetComponent<MovementController>());
    }
}

void CamAndWeapAnims::Tick() {
  const float dt = engine().time().deltaTime;
  // With no scaled time the outputs keep their last values, and LateTick goes on applying them.
  if (dt <= 0) return;

  // Walk cycle.
  float speed = 0;
  if (MovementController* move = movement.Get(); move && move->grounded)
    speed = std::hypot(move->velocity.x, move->velocity.z);
  const bool walking = speed > bobMinSpeed;
  // Moves linearly towards the target: with a blend time of 0.15 and a 0.03 s frame each step is
  // 0.2, so a full fade takes five frames. A blend time of zero switches at once.
  bobWeight =
      math::MoveTowards(bobWeight, walking ? 1.0f : 0.0f, bobBlendTime > 0 ? dt / bobBlendTime : 1.0f);
  // The phase stands still when walking stops, so the bob fades out from its current pose instead
  // of jumping. At 5 m/s, a 0.02 s frame and 0.6 cycles per metre it advances 0.06 of a cycle,
  // about 0.38 radians.
  if (walking) bobPhase = std::fmod(bobPhase + speed * dt * bobCyclesPerMetre * kTwoPi, kTwoPi);
  const float s1 = std::sin(bobPhase);
  // Runs from 0 to 1 and back twice per cycle, so the weapon dips once on each side of the sway:
  // at a quarter cycle s1 and dip are both 1.
  const float dip = (1 - std::cos(2 * bobPhase)) * 0.5f;
  weapPosAnim = math::Vec3(s1, -dip, 0) * bobWeight;
  weapAngleAnim = math::Vec3(dip, s1, s1) * bobWeight;

  // Camera animation of the state the camera's Animator is in.
  camPosAnim = camAngleAnim = math::Vec3(0);
  if (anim::Animator* animator = cameraAnimator.Get(); animator && animator->initialised)
    if (const CamAnimCurve* curve = CurveOf(animator->CurrentState())) {
      const float t = math::Clamp01(animator->NormalizedTime());
      // Half a sine wave, zero at both ends, so the camera leaves and regains its pose without a
      // jump. Halfway through CamSwitch the factor is 1, giving the full 4 degrees and -0.02
      // offset.
      const float e = std::sin(std::numbers::pi_v<float> * t);
      camPosAnim = curve->position * e;
      camAngleAnim = curve->angles * e;
    }
}

void CamAndWeapAnims::LateTick() {
  engine::Transform& t = transform();
  // Rewritten by its owners since our last application: that is the new base. Otherwise the base stays,
  // so the offset replaces itself instead of piling up.
  if (!applied_ || t.localPosition != appliedPosition_) basePosition_ = t.localPosition;
  // Position and rotation are checked separately, because either can be rewritten without the
  // other.
  if (!applied_ || t.localRotation != appliedRotation_) baseRotation_ = t.localRotation;
  t.localPosition = basePosition_ + camPosAnim;
  // Multiplied on the right, so the angles turn the camera about its own axes wherever the player
  // looks.
  t.localRotation = baseRotation_ * math::Euler(camAngleAnim);
  // Keeps exactly what was written, since the next call detects outside changes by exact
  // comparison.
  appliedPosition_ = t.localPosition;
  appliedRotation_ = t.localRotation;
  applied_ = true;
}

}  // namespace fps
