#include "level/DeathView.h"

#include <algorithm>
#include <cmath>

#include "level/GameStateManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace game {

namespace {

// Where the view comes to rest: this far aside, toward the side it rolls to (a head falls beside the
// body); the level pitch it ends at, degrees down; the bounce as it lands, metres over this part of the
// fall's length.
constexpr float kSideways = 0.25f;
constexpr float kRestPitch = 6;
constexpr float kBounceHeight = 0.05f;
constexpr float kBounceLength = 0.3f;

float SmoothStep(float k) {
  k = math::Clamp01(k);
  return k * k * (3 - 2 * k);
}

}  // namespace

void DeathView::LateTick() {
  if (!seen_) {
    // Looked up once (the scene walk is not for every frame), again only if the player is replaced.
    if (!player_) player_.Reset(engine().FindFirst<fps::PlayerController>());
    const fps::PlayerController* player = player_.Get();
    if (!player || !player->dead) return;
    seen_ = true;
    // Behind the time-over screen the game runs on and a death ends nothing; its view stays.
    if (const GameStateManager* gsm = GameStateManager::instance.Get(); gsm && gsm->EndShown()) return;
    const render::Camera* from = render::Camera::main(engine());
    if (!from) return;
    Begin(*from);
    // Away from the last hit: a shot from the right throws the head to the left (a positive roll).
    const math::Vec3 toHit = player->lastDamageFrom - from->transform().position();
    side_ = glm::dot(toHit, from->transform().right()) > 0 ? 1.0f : -1.0f;
  }
  if (!active) return;
  if (const GameStateManager* gsm = GameStateManager::instance.Get(); gsm && gsm->Completed()) {
    Finish();
    return;
  }
  elapsed += engine().time().deltaTime;
  Place();
}

void DeathView::Begin(const render::Camera& from) {
  engine::Engine& eng = engine();
  if (!view_ || !camera_) {
    view_.Reset(eng.CreateObject("DeathView"));
    view_->SetActive(false);
    camera_.Reset(view_->AddComponent<render::Camera>());
  }
  const auto* rig = from.gameObject().GetComponent<fps::CameraRig>();
  // The death drops the scope: the fall is seen at the unzoomed view.
  camera_->fieldOfView = rig ? rig->defaultFov : from.fieldOfView;
  camera_->nearClipPlane = 0.05f;
  camera_->farClipPlane = from.farClipPlane;
  camera_->backgroundColor = from.backgroundColor;
  eye_ = from.transform().position();
  look_ = from.transform().rotation();

  float ground = eye_.y - kGroundSearch / 2;
  if (auto* physics = eng.Find<physics::PhysicsModule>()) {
    if (auto hit = physics->Linecast(eye_, eye_ - math::Vec3(0, kGroundSearch, 0),
                                     physics::LayerMaskOf({physics::kWorld, physics::kBreakable})))
      ground = hit->point.y;
  }
  drop_ = std::max(eye_.y - ground - restHeight, 0.0f);

  view_->SetActive(true);
  eng.Get<render::RenderModule>().SetViewCamera(camera_.Get());
  elapsed = 0;
  fall = drain = 0;
  active = true;
  Place();
}

void DeathView::Place() {
  const float t = fallSeconds > 0 ? elapsed / fallSeconds : 1;
  fall = math::Clamp01(t);
  const float dropped = fall * fall;  // accelerating, like a body falling
  const float bounce =
      t > 1 && t < 1 + kBounceLength ? kBounceHeight * std::sin(3.14159265f * (t - 1) / kBounceLength) : 0.0f;

  const math::Vec3 forward = look_ * math::kForward;
  const float yaw = std::atan2(forward.x, forward.z);
  const float startPitch = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * math::kRadToDeg;
  const float turn = SmoothStep(std::min(t * 1.15f, 1.0f));  // the roll leads the drop a little
  const float pitch = math::Lerp(startPitch, kRestPitch, turn);
  const float roll = rollDegrees * side_ * turn;
  const math::Quat yawOnly = glm::angleAxis(yaw, math::kUp);
  const math::Quat rotation = yawOnly * glm::angleAxis(pitch * math::kDegToRad, math::kRight) *
                              glm::angleAxis(roll * math::kDegToRad, math::kForward);
  // A positive roll (about the forward axis) tips the view's top to the left: the head goes left.
  const math::Vec3 aside = yawOnly * math::kRight * (roll > 0 ? -kSideways : kSideways);
  view_->transform().SetPosition(eye_ + math::Vec3(0, bounce - drop_ * dropped, 0) + aside * dropped);
  view_->transform().SetRotation(rotation);

  drain = drainAmount * SmoothStep(drainSeconds > 0 ? elapsed / drainSeconds : 1);
  engine().Get<render::RenderModule>().view.drain = drain;
}

void DeathView::Finish() {
  if (!active) return;
  active = false;
  drain = 0;
  if (view_) view_->SetActive(false);
  if (auto* module = engine().Find<render::RenderModule>()) {
    module->ReleaseViewCamera(camera_.Get());
    module->view.drain = 0;
  }
}

void DeathView::OnDestroy() {
  Finish();
}

void DeathView::Describe(engine::TypeBuilder<DeathView>& b) {
  using D = DeathView;
  b.Field("fallSeconds", &D::fallSeconds)
      .Field("restHeight", &D::restHeight)
      .Field("rollDegrees", &D::rollDegrees)
      .Field("drainSeconds", &D::drainSeconds)
      .Field("drainAmount", &D::drainAmount)
      .Field("active", &D::active)
      .Field("elapsed", &D::elapsed)
      .Field("fall", &D::fall)
      .Field("drain", &D::drain);
  b.Op("Finish", &D::Finish);
}

LONGSHOT_REGISTER(DeathView);

}  // namespace game
