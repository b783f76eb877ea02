#include "level/BulletCamera.h"

#include <algorithm>
#include <cmath>

#include "level/GameStateManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace game {

engine::Ref<BulletCamera> BulletCamera::instance;

namespace {

// The framing, in metres: the bullet leaves this far in front of the shot's origin (clear of the rifle's
// own model, which the camera sees from outside now); the camera rides this far behind it, beside and
// above the line so that the bullet stays in view in front of the target, and stops this far short of
// the target, where it watches the fall.
constexpr float kBulletStart = 1.6f;
constexpr float kBehind = 1.2f;
constexpr float kBeside = 0.35f;
constexpr float kAbove = 0.1f;
constexpr float kStopShort = 2.6f;
// The trail stays in front of the camera: a longer one would sweep past the lens as a wide band.
constexpr float kTrailLength = 0.35f;
// The bullet's size (a capsule's scale: half its length along Y, its width across) and the trail's width as
// a part of the bullet's; both are larger than life, so that the bullet reads at a glance.
constexpr float kBulletHalfLength = 0.065f;
constexpr float kBulletWidth = 0.04f;
constexpr float kTrailWidth = 0.2f;
// A shot closer than this has no flight worth showing.
constexpr float kShortestFlight = 3;
// The slow turn about the target while the camera watches it, degrees per real second.
constexpr float kOrbitDegreesPerSecond = 14;
// Where a body's shot lands when the enemy has no zone to aim at: the chest of a standing figure.
constexpr float kChestHeight = 1.3f;

const fps::DamageReceiver* CharacterReceiver(const engine::GameObject& enemy) {
  if (const auto* r = fps::DamageReceiver::Find(enemy, fps::DamageKind::Character)) return r;
  for (const auto* r : enemy.GetComponentsInChildren<fps::DamageReceiver>(true))
    if (r->kind == fps::DamageKind::Character) return r;
  return nullptr;
}

// The centre of the zone the killing shot went through: the head zone for a headshot, a body zone
// otherwise.
math::Vec3 StruckPoint(const engine::GameObject& enemy, bool headshot) {
  for (const auto* zone : enemy.GetComponentsInChildren<fps::DamageReceiver>(true)) {
    if (zone->kind != fps::DamageKind::BodyPart || zone->isHead != headshot) continue;
    const auto* collider = zone->gameObject().GetComponent<physics::Collider>();
    return zone->transform().TransformPoint(collider ? collider->center : math::Vec3(0));
  }
  return enemy.transform().position() + math::Vec3(0, kChestHeight, 0);
}

// Most of the way a smooth start and stop, the rest an even pace: the bullet is seen leaving and arriving
// without seeming to stall.
float FlightEase(float u) {
  u = math::Clamp01(u);
  return 0.6f * u * u * (3 - 2 * u) + 0.4f * u;
}

render::Material Flat(const char* name, render::BlendMode blend, const math::Color& color) {
  render::Material m;
  m.name = name;
  m.blend = blend;
  m.colors = {{render::Material::kMainColor, color}};
  return m;
}

}  // namespace

void BulletCamera::OnCreate() {
  instance = this;
}

bool BulletCamera::Presented() const {
  const auto* module = engine().Find<render::RenderModule>();
  return module && module->presented;
}

bool BulletCamera::EndScreenUp() const {
  const GameStateManager* gsm = GameStateManager::instance.Get();
  return gsm && gsm->EndShown();
}

void BulletCamera::LastKill(engine::GameObject& enemy) {
  if (active || !IsActiveAndEnabled() || EndScreenUp()) return;
  // A last enemy killed in the same moment as the player by a shot already on its way: the fall is what
  // the player sees.
  if (const auto* player = engine().FindFirst<fps::PlayerController>(); player && player->dead) return;
  const fps::DamageReceiver* receiver = CharacterReceiver(enemy);
  if (!receiver || !receiver->lastFromPlayer || receiver->lastExplosion) return;
  from_ = receiver->lastAttackerPosition;
  to_ = StruckPoint(enemy, receiver->headshot);
  if (!(glm::length(to_ - from_) >= kShortestFlight)) return;

  Build();
  if (const render::Camera* main = render::Camera::main(engine())) {
    camera_->farClipPlane = main->farClipPlane;
    camera_->backgroundColor = main->backgroundColor;
  }
  camera_->fieldOfView = fieldOfView;
  view_->SetActive(true);
  bullet_->SetActive(true);
  engine().Get<render::RenderModule>().SetViewCamera(camera_.Get());
  target.Reset(&enemy);
  elapsed = 0;
  active = true;
  ++played;
  HoldSlowMotion();
  Place();
}

float BulletCamera::WantedScale() const {
  // The flight is slowed all the way; while the camera watches the target, time comes back to its pace.
  const float watched = math::Clamp01(holdSeconds > 0 ? (elapsed - flightSeconds) / holdSeconds : 1);
  // Never 0: a scale of 0 is a pause, which is not the moment's to hold or to lift.
  return math::Lerp(std::max(slowMotionScale, 0.05f), 1, watched * watched);
}

void BulletCamera::HoldSlowMotion() {
  if (!Presented() || EndScreenUp()) return;
  // 1 is the scale of a running game (the start of the moment, or a resume from a pause during it); the
  // last scale written is the moment's own. Anything else (0: a pause) belongs to someone else.
  const float now = engine().time().timeScale;
  if (now != 1 && !(slowed_ && now == written_)) return;
  written_ = WantedScale();
  slowed_ = true;
  engine().SetTimeScale(written_);
}

void BulletCamera::LateTick() {
  if (!active) return;
  if (EndScreenUp()) {
    Finish();
    return;
  }
  const engine::Time& t = engine().time();
  if (t.timeScale > 0) {
    HoldSlowMotion();
    elapsed += t.unscaledDeltaTime;
  }
  if (elapsed >= flightSeconds + holdSeconds) {
    Finish();
    return;
  }
  Place();
}

void BulletCamera::Finish() {
  if (!active) return;
  active = false;
  if (view_) view_->SetActive(false);
  if (bullet_) bullet_->SetActive(false);
  if (auto* module = engine().Find<render::RenderModule>()) module->ReleaseViewCamera(camera_.Get());
  if (slowed_ && !EndScreenUp() && engine().time().timeScale == written_) engine().SetTimeScale(1);
  slowed_ = false;
}

void BulletCamera::OnDestroy() {
  // The scale survives the scene: a load during the moment must not leave the next scene slowed.
  if (slowed_ && engine().time().timeScale == written_) engine().SetTimeScale(1);
  slowed_ = false;
  active = false;
}

void BulletCamera::Build() {
  if (view_ && bullet_ && trail_ && camera_) return;
  engine::Engine& eng = engine();
  view_.Reset(eng.CreateObject("BulletCameraView"));
  view_->SetActive(false);
  camera_.Reset(view_->AddComponent<render::Camera>());
  camera_->nearClipPlane = 0.05f;

  bullet_.Reset(eng.CreateObject("BulletCameraBullet"));
  bullet_->SetActive(false);
  auto* body = bullet_->AddComponent<render::Renderer>();
  body->mesh = render::MeshKind::Capsule;
  body->castShadows = false;
  body->materials = {Flat("Bullet", render::BlendMode::Opaque, bulletColor)};
  trail_.Reset(eng.CreateObject("Trail", bullet_.Get()));
  auto* streak = trail_->AddComponent<render::Renderer>();
  streak->mesh = render::MeshKind::Cube;
  streak->castShadows = false;
  streak->materials = {Flat("BulletTrail", render::BlendMode::Additive, trailColor)};
}

void BulletCamera::Place() {
  const math::Vec3 line = to_ - from_;
  const float length = glm::length(line);
  const math::Vec3 dir = line / length;
  math::Vec3 side = glm::cross(math::kUp, dir);
  side = glm::length(side) > 1e-3f ? glm::normalize(side) : math::kRight;
  const math::Vec3 up = glm::cross(dir, side);

  const float start = std::min(kBulletStart, 0.3f * length);
  const float flight = flightSeconds > 0 ? elapsed / flightSeconds : 1;
  const float along = start + (length - start) * FlightEase(flight);
  const float cameraAlong = std::clamp(along - kBehind, 0.0f, std::max(length - kStopShort, 0.0f));
  math::Vec3 eye = from_ + dir * cameraAlong + side * kBeside + up * kAbove;
  math::Vec3 look = to_;
  if (flight >= 1) {
    // Watching the target: a slow turn about it, the look following the body partway down as it falls.
    const float watched = elapsed - flightSeconds;
    const math::Quat turn = glm::angleAxis(kOrbitDegreesPerSecond * watched * math::kDegToRad, math::kUp);
    eye = to_ + turn * (eye - to_);
    if (const engine::GameObject* enemy = target.Get()) {
      const float k = math::Clamp01(holdSeconds > 0 ? watched / holdSeconds : 1);
      look =
          math::Lerp(to_, enemy->transform().position() + math::Vec3(0, 0.4f, 0), 0.5f * k * k * (3 - 2 * k));
    }
  }
  view_->transform().SetPosition(eye);
  view_->transform().SetRotation(math::LookRotation(glm::normalize(look - eye), math::kUp));

  // The bullet points along its line (a capsule stands along its Y axis) and goes into the target at the
  // end of the flight; the trail glows behind it back toward where it was fired.
  const bool flying = flight < 1;
  if (bullet_->activeSelf() != flying) bullet_->SetActive(flying);
  if (!flying) return;
  const math::Vec3 tip = from_ + dir * along;
  bullet_->transform().SetPosition(tip);
  bullet_->transform().SetRotation(math::LookRotation(dir, up) * math::Euler(90, 0, 0));
  bullet_->transform().localScale = {kBulletWidth, kBulletHalfLength, kBulletWidth};
  const float trail = std::min(kTrailLength, along);
  // The trail is a child of the bullet: its placement is in the bullet's (turned and scaled) frame, whose
  // Y axis is the line (kBulletHalfLength metres of it per unit).
  trail_->transform().localPosition = {0, -0.5f * trail / kBulletHalfLength, 0};
  trail_->transform().localRotation = math::Identity();
  trail_->transform().localScale = {kTrailWidth, trail / kBulletHalfLength, kTrailWidth};
}

void BulletCamera::Describe(engine::TypeBuilder<BulletCamera>& b) {
  using B = BulletCamera;
  b.Field("flightSeconds", &B::flightSeconds)
      .Field("holdSeconds", &B::holdSeconds)
      .Field("slowMotionScale", &B::slowMotionScale)
      .Field("fieldOfView", &B::fieldOfView)
      .Field("bulletColor", &B::bulletColor)
      .Field("trailColor", &B::trailColor)
      .Field("active", &B::active)
      .Field("played", &B::played)
      .Field("elapsed", &B::elapsed)
      .Field("target", &B::target);
  b.Op("Finish", &B::Finish);
}

LONGSHOT_REGISTER(BulletCamera);

}  // namespace game
