#include "platform/fps/NpcAi.h"

#include "platform/widgets/MinimapMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/anim/Figure.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/NoiseEvents.h"
#include "platform/fps/NpcAttacker.h"
#include "platform/fps/PatrolRoute.h"
#include "platform/fps/PlayerController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace fps {

namespace {

constexpr const char* kPlayerTag = "Player";
// Horizontal distance at which a chase counts as having reached the last known position.
constexpr float kArriveDistance = 0.5f;
// Downward speed kept while grounded so the capsule stays in contact with slopes and steps.
constexpr float kGroundStick = 1;
// Seconds beyond the reaction time that an NPC may spend reaching a cover spot.
constexpr float kCoverSeconds = 2;
// Heights of a body's middle and of a knee, for what cover hides and where the NPC can walk.
constexpr float kBodyHeight = 0.9f;
constexpr float kKneeHeight = 0.5f;
// Seconds added to the walk back out of a duck, so the NPC is in place and turned when the pause ends.
constexpr float kStepOutMargin = 0.3f;

math::Vec3 Flat(math::Vec3 v) {
  v.y = 0;
  return v;
}

}  // namespace

// The main camera's view of this frame, taken once for every enemy that asks.
class ScreenView : public engine::Module {
 public:
  explicit ScreenView(engine::Engine& engine) : engine_(engine) {}

  // Pixels on the main camera's screen that `metres` across at `point` cover; 0 off the screen (or with
  // no camera).
  float Pixels(const math::Vec3& point, float metres) {
    Refresh();
    if (!shown_) return 0;
    const math::Vec3 d = point - eye_;
    const float depth = glm::dot(d, forward_);
    if (depth <= 0.1f) return 0;
    // A figure's width beyond the frame's edge still shows.
    const float reach = 1.0f / depth;
    if (std::abs(glm::dot(d, right_)) / depth > halfWidth_ + reach ||
        std::abs(glm::dot(d, up_)) / depth > halfHeight_ + reach)
      return 0;
    return metres * pixelsAtOneMetre_ / depth;
  }

 private:
  void Refresh() {
    const std::uint64_t frame = engine_.time().frameCount;
    if (frame == frame_) return;
    frame_ = frame;
    shown_ = false;
    const render::Camera* camera = render::Camera::main(engine_);
    if (!camera || camera->orthographic) return;
    const engine::Transform& t = camera->transform();
    eye_ = t.position();
    forward_ = t.forward();
    right_ = t.right();
    up_ = t.up();
    halfHeight_ = std::tan(camera->fieldOfView * 0.5f * math::kDegToRad);
    halfWidth_ = halfHeight_ * camera->aspect();
    pixelsAtOneMetre_ = static_cast<float>(camera->pixelHeight()) / (2 * halfHeight_);
    shown_ = halfHeight_ > 0;
  }

  engine::Engine& engine_;
  std::uint64_t frame_ = ~std::uint64_t{0};
  bool shown_ = false;
  math::Vec3 eye_{0}, forward_{0, 0, 1}, right_{1, 0, 0}, up_{0, 1, 0};
  float halfWidth_ = 0, halfHeight_ = 0, pixelsAtOneMetre_ = 0;
};

[[maybe_unused]] static const bool kNpcStateNames =
    engine::RegisterEnum<NpcState>({{"Idle", NpcState::Idle},
                                    {"Patrol", NpcState::Patrol},
                                    {"Chase", NpcState::Chase},
                                    {"Attack", NpcState::Attack},
                                    {"Search", NpcState::Search},
                                    {"Dead", NpcState::Dead}});

LONGSHOT_REGISTER(NpcAi);

void NpcAi::Describe(engine::TypeBuilder<NpcAi>& b) {
  b.Field("patrolRoute", &NpcAi::patrolRoute)
      .Field("walkSpeed", &NpcAi::walkSpeed)
      .Field("runSpeed", &NpcAi::runSpeed)
      .Field("turnSpeed", &NpcAi::turnSpeed)
      .Field("waypointRadius", &NpcAi::waypointRadius)
      .Field("gravity", &NpcAi::gravity)
      .Field("sightRange", &NpcAi::sightRange)
      .Field("fieldOfView", &NpcAi::fieldOfView)
      .Field("eyeHeight", &NpcAi::eyeHeight)
      .Field("sightMask", &NpcAi::sightMask)
      .Field("faction", &NpcAi::faction)
      .Field("targetNearestHostile", &NpcAi::targetNearestHostile)
      .Field("retargetInterval", &NpcAi::retargetInterval)
      .Field("hearingMultiplier", &NpcAi::hearingMultiplier)
      .Field("attackRange", &NpcAi::attackRange)
      .Field("loseTargetTime", &NpcAi::loseTargetTime)
      .Field("searchTime", &NpcAi::searchTime)
      .Field("reactionTime", &NpcAi::reactionTime)
      .Field("burstShots", &NpcAi::burstShots)
      .Field("burstPause", &NpcAi::burstPause)
      .Field("coverRadius", &NpcAi::coverRadius)
      .Field("warnSound", &NpcAi::warnSound)
      .Field("warnClip", &NpcAi::warnClip)
      .Field("warnGlint", &NpcAi::warnGlint)
      .Field("target", &NpcAi::target)
      .Field("attacker", &NpcAi::attacker)
      .Field("damageReceiver", &NpcAi::damageReceiver)
      .Field("controller", &NpcAi::controller)
      .Field("animator", &NpcAi::animator)
      .Field("state", &NpcAi::state)
      .Field("targetVisible", &NpcAi::targetVisible)
      .Field("lastKnownTargetPosition", &NpcAi::lastKnownTargetPosition)
      .Field("lastSeenTime", &NpcAi::lastSeenTime)
      .Field("currentWaypoint", &NpcAi::currentWaypoint)
      .Field("speed", &NpcAi::speed)
      .Field("notices", &NpcAi::notices)
      .Field("noticedTime", &NpcAi::noticedTime)
      .Field("takingCover", &NpcAi::takingCover)
      .Field("ducking", &NpcAi::ducking);
  b.Op("ActivateAI", &NpcAi::ActivateAI)
      .Op("DeactivateAI", &NpcAi::DeactivateAI)
      .Op("SetRoute", &NpcAi::SetRoute)
      .Op("Die", &NpcAi::Die);
}

void NpcAi::OnCreate() {
  engine::GameObject& self = gameObject();
  if (!attacker) attacker.Reset(self.GetComponent<NpcAttacker>());
  if (!damageReceiver) damageReceiver.Reset(DamageReceiver::Find(self, DamageKind::Character));
  if (!controller) controller.Reset(self.GetComponent<physics::CharacterController>());
  if (!animator) animator.Reset(self.GetComponentInChildren<anim::Animator>(true));
  if (DamageReceiver* receiver = damageReceiver.Get()) {
    engine::Ref<NpcAi> self_(this);
    deathListener_ = receiver->AddDeathListener([self_](DamageReceiver&) {
      if (NpcAi* ai = self_.Get()) ai->Die();
    });
  }
  if (state != NpcState::Dead) BeginPatrol();
}

void NpcAi::OnDestroy() {
  if (DamageReceiver* receiver = damageReceiver.Get()) receiver->RemoveDeathListener(deathListener_);
}

void NpcAi::OnActivate() {
  ownColliders_.clear();
  for (auto* c : gameObject().GetComponentsInChildren<physics::Collider>(true))
    ownColliders_.emplace_back(c);
  ignoreScratch_.reserve(ownColliders_.size());
  sightMemo_.Reserve(ownColliders_.size());
  auto& noise = engine().Get<NoiseEvents>();
  noise.Listen(*this);
  thinkSlot_ = noise.NextThinkSlot();
  screen_ = &engine().Get<ScreenView>();
  framesSkipped_ = 0;
  heldMove_ = math::Vec3(0);
  listening_ = true;
}

void NpcAi::OnDeactivate() {
  if (!listening_) return;
  listening_ = false;
  if (auto* noise = engine().Find<NoiseEvents>()) noise->Unlisten(*this);
}

void NpcAi::ActivateAI() {
  if (state != NpcState::Dead) SetEnabled(true);
}

void NpcAi::SetRoute(PatrolRoute* route) {
  patrolRoute.Reset(route);
  if (state == NpcState::Idle || state == NpcState::Patrol) BeginPatrol();
}

void NpcAi::BeginPatrol() {
  waitUntil_ = -1;
  PatrolRoute* route = patrolRoute.Get();
  currentWaypoint = route ? route->Nearest(Here()) : -1;
  routeDirection_ = 1;
  state = currentWaypoint >= 0 ? NpcState::Patrol : NpcState::Idle;
}

void NpcAi::HearShot(engine::Engine& engine, const math::Vec3& position, float radius) {
  NoiseEvents::ReportShot(engine, position, radius);
}

void NpcAi::HearShot(const math::Vec3& position, float radius) {
  if (!IsActiveAndEnabled() || state == NpcState::Dead) return;
  if (state == NpcState::Chase || state == NpcState::Attack) return;
  if (glm::length(position - Here()) > radius * hearingMultiplier) return;
  lastKnownTargetPosition = position;
  // Counts as a sighting for the chase's patience: it runs to the shot before it gives up.
  lastSeenTime = static_cast<float>(engine().time().time);
  state = NpcState::Chase;
}

math::Vec3 NpcAi::Eye() const {
  return Here() + math::kUp * eyeHeight;
}

math::Vec3 NpcAi::Here() const {
  return transform().position() + heldMove_;
}

std::optional<math::Vec3> NpcAi::TargetPoint() const {
  const engine::GameObject* t = target.Get();
  if (!t) return std::nullopt;
  // The body's centre: the character capsule's centre when it has one.
  if (const auto* capsule = t->GetComponent<physics::CharacterController>())
    return t->transform().position() + capsule->center * t->transform().lossyScale();
  return t->transform().position();
}

bool NpcAi::TargetDead() const {
  const engine::GameObject* t = target.Get();
  if (!t) return true;
  if (const auto* player = t->GetComponent<PlayerController>()) return player->dead;
  if (const auto* npc = t->GetComponent<NpcAi>()) return npc->state == NpcState::Dead;
  return false;
}

void NpcAi::Retarget(double now) {
  if (now < nextRetarget_) return;
  nextRetarget_ = now + std::max(retargetInterval, 0.05f);
  std::vector<std::pair<float, engine::GameObject*>> hostiles;
  const math::Vec3 here = transform().position();
  auto consider = [&](engine::GameObject* o) {
    if (o && o->activeInHierarchy()) hostiles.emplace_back(glm::length(o->transform().position() - here), o);
  };
  if (faction == 0)
    if (engine::GameObject* p = engine().FindWithTag(kPlayerTag); p)
      if (const auto* pc = p->GetComponent<PlayerController>(); !pc || !pc->dead) consider(p);
  for (NpcAi* other : engine().FindAll<NpcAi>())
    if (other != this && other->faction != faction && other->state != NpcState::Dead && other->enabled())
      consider(&other->gameObject());
  std::sort(hostiles.begin(), hostiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (hostiles.empty()) return;
  // Sight costs a line cast: only the few nearest are tried.
  const engine::Ref<engine::GameObject> previous = target;
  const bool previousAlive = previous && !TargetDead();
  for (std::size_t i = 0; i < hostiles.size() && i < 4; ++i) {
    target.Reset(hostiles[i].second);
    if (CanSeeTarget()) return;
  }
  target = previousAlive ? previous : engine::Ref<engine::GameObject>(hostiles.front().second);
  // The player's side moves up on the nearest hostile it cannot see yet, instead of waiting to be found.
  if (faction != 0 && (state == NpcState::Idle || state == NpcState::Patrol || state == NpcState::Search)) {
    lastKnownTargetPosition = hostiles.front().second->transform().position();
    state = NpcState::Chase;
  }
}

bool NpcAi::CanSeeTarget() const {
  auto point = TargetPoint();
  if (!point || TargetDead() || !target->activeInHierarchy()) return false;
  const math::Vec3 eye = Eye();
  const math::Vec3 toTarget = *point - eye;
  const float distance = glm::length(toTarget);
  if (distance > sightRange) return false;
  const bool alerted = state == NpcState::Chase || state == NpcState::Attack || state == NpcState::Search;
  if (!alerted && distance > 1e-4f) {
    const math::Vec3 forward = Flat(transform().forward());
    const math::Vec3 flatTo = Flat(toTarget);
    if (glm::length(forward) > 1e-4f && glm::length(flatTo) > 1e-4f) {
      const float cosine = glm::dot(glm::normalize(forward), glm::normalize(flatTo));
      const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * math::kRadToDeg;
      if (angle > fieldOfView * 0.5f) return false;
    }
  }
  // Own colliders (the capsule, hit zones) never block the NPC's own view.
  ignoreScratch_.clear();
  for (const auto& c : ownColliders_)
    if (c) ignoreScratch_.push_back(c->body());
  auto hit = physics::Physics(engine()).Linecast({.from = eye,
                                                  .to = *point,
                                                  .layerMask = static_cast<physics::LayerMask>(sightMask),
                                                  .triggers = physics::QueryTriggerInteraction::kIgnore,
                                                  .ignore = ignoreScratch_},
                                                 sightMemo_);
  if (!hit) return true;
  const engine::GameObject& blocker = hit->gameObject();
  return &blocker == target.Get() || blocker.IsChildOf(*target.Get());
}

void NpcAi::Die() {
  if (state == NpcState::Dead) return;
  state = NpcState::Dead;
  targetVisible = false;
  speed = 0;
  verticalSpeed_ = 0;
  // An animator added after creation (a body model swapped in) still plays the death.
  if (!animator) animator.Reset(gameObject().GetComponentInChildren<anim::Animator>(true));
  if (anim::Animator* a = animator.Get()) {
    a->SetFloat(kSpeedParameter, 0);
    a->SetTrigger(kDieTrigger);
  }
  for (auto* c : gameObject().GetComponentsInChildren<physics::Collider>(true))
    c->SetEnabled(false);
  if (NpcAttacker* gun = attacker.Get()) gun->SetEnabled(false);
  takingCover = false;
  ducking = returning_ = false;
  ShowGlint(false);
  // A dead enemy leaves the minimap and falls over (there are no skeletal poses to play).
  for (auto* marker : gameObject().GetComponentsInChildren<widgets::MinimapMarker>(true))
    marker->SetEnabled(false);
  // An articulated figure falls by its own clip, away from the killing shot; a rigid body topples whole.
  if (auto* figure = gameObject().GetComponentInChildren<anim::Figure>(true)) {
    const DamageReceiver* receiver = damageReceiver.Get();
    math::Vec3 away = receiver ? receiver->lastDirection : math::Vec3(0);
    if (receiver && glm::length(Flat(away)) < 1e-4f)
      away = transform().position() - receiver->lastAttackerPosition;
    figure->fallDirection = Flat(away);
  } else {
    StartSequence("Fall", FallOver());
  }
  SetEnabled(false);
}

engine::Sequence NpcAi::FallOver() {
  constexpr float kFallSeconds = 0.6f;
  engine::Transform& t = transform();
  const math::Quat upright = t.rotation();
  const math::Quat lying = glm::angleAxis(-90.0f * math::kDegToRad, t.right()) * upright;
  for (float elapsed = 0; elapsed < kFallSeconds;) {
    co_await engine::NextFrame{};
    elapsed += engine().time().deltaTime;
    float k = std::min(1.0f, elapsed / kFallSeconds);
    t.SetRotation(math::Slerp(upright, lying, k * k));  // accelerating, like a body toppling
  }
}

bool NpcAi::MaySkipThinking() const {
  if (!distantThinking || faction != 0 || targetNearestHostile) return false;
  if (state != NpcState::Patrol && state != NpcState::Idle) return false;
  // A wound flinches (and may bring more) in the tick right after it.
  if (const DamageReceiver* receiver = damageReceiver.Get(); receiver && receiver->hitPoints < lastHitPoints_)
    return false;
  if (!target || TargetDead()) return false;
  const auto point = TargetPoint();
  if (!point) return false;
  // The test CanSeeTarget starts with: out of range, nothing else in it can make the target seen.
  const float distance = glm::length(*point - Eye());
  if (!(distance > sightRange + kThinkMargin)) return false;
  int every = distance > 2 * sightRange + kThinkMargin ? 4 : 2;
  if (state == NpcState::Patrol) every = FramesUnseenOnScreen(every, engine().time().deltaTime);
  if (framesSkipped_ + 1 >= every) return false;
  const std::uint64_t frame = engine().time().frameCount + thinkSlot_;
  return frame % static_cast<std::uint64_t>(every) != 0;
}

int NpcAi::FramesUnseenOnScreen(int every, float dt) const {
  // Under half a pixel a frame's walk, let pass, is not seen to stop and jump.
  constexpr float kPixels = 0.5f;
  if (!screen_) return every;
  const float perFrame = screen_->Pixels(Here() + math::kUp * kBodyHeight, walkSpeed * dt);
  while (every > 1 && perFrame * static_cast<float>(every - 1) >= kPixels)
    every /= 2;
  return every;
}

void NpcAi::Tick() {
  if (state == NpcState::Dead) return;
  const float dt = engine().time().deltaTime;
  const double now = engine().time().time;
  if (MaySkipThinking()) {
    if (framesSkipped_ == 0) skippedIn_ = state;
    skippedDeltas_[static_cast<std::size_t>(framesSkipped_)] = dt;
    skippedTimes_[static_cast<std::size_t>(framesSkipped_)] = now;
    ++framesSkipped_;
    ++skippedFrames_;
    return;
  }
  if (framesSkipped_ > 0) CatchUp();
  if (targetNearestHostile)
    Retarget(now);
  else if (!target && faction == 0)
    target.Reset(engine().FindWithTag(kPlayerTag));

  if (TargetDead() && (state == NpcState::Chase || state == NpcState::Attack || state == NpcState::Search)) {
    targetVisible = false;
    BeginPatrol();
  }
  Perceive(now);

  switch (state) {
    case NpcState::Idle:
      Stand(dt);
      break;
    case NpcState::Patrol:
      StepPatrol(dt, now);
      break;
    case NpcState::Chase:
      StepChase(dt, now);
      break;
    case NpcState::Attack:
      StepAttack(dt);
      break;
    case NpcState::Search:
      StepSearch(dt, now);
      break;
    case NpcState::Dead:
      break;
  }
  const DamageReceiver* receiver = damageReceiver.Get();
  if (anim::Animator* a = animator.Get()) {
    a->SetFloat(kSpeedParameter, speed);
    a->SetBool(kAimingParameter, state == NpcState::Attack);
    // A wound that did not kill flinches.
    if (receiver && receiver->hitPoints < lastHitPoints_) a->SetTrigger(kHitTrigger);
  }
  // Kept without an animator too: a wound is also what wakes a far enemy that skips frames.
  if (receiver) lastHitPoints_ = receiver->hitPoints;
}

void NpcAi::CatchUp() {
  // The frames let pass were its patrol's (or its idling's); a shot heard since starts the chase after
  // them.
  const NpcState now = state;
  state = skippedIn_;
  catchingUp_ = true;
  for (int i = 0; i < framesSkipped_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (state == NpcState::Patrol)
      StepPatrol(skippedDeltas_[k], skippedTimes_[k]);
    else
      Stand(skippedDeltas_[k]);
  }
  catchingUp_ = false;
  framesSkipped_ = 0;
  if (now != skippedIn_) state = now;
}

void NpcAi::Perceive(double now) {
  const bool wasVisible = targetVisible;
  targetVisible = CanSeeTarget();
  if (!targetVisible) {
    // Ducked behind its own cover, it has not lost the target: it saw it a burst ago.
    if (ducking && state == NpcState::Attack) lastSeenTime = static_cast<float>(now);
    return;
  }
  if (!wasVisible && (lastSeenTime < 0 || now - lastSeenTime > loseTargetTime || notices == 0)) Notice(now);
  lastKnownTargetPosition = target->transform().position();
  lastSeenTime = static_cast<float>(now);
  if (state != NpcState::Attack) state = NpcState::Chase;
}

void NpcAi::Notice(double now) {
  ++notices;
  noticedTime = now;
  fireAllowedAt_ = std::max(fireAllowedAt_, now + reactionTime);
  burstCount_ = 0;
  if (audio::AudioSource* voice = warnSound.Get(); voice && !warnClip.empty()) voice->PlayOneShot(warnClip);
  if (reactionTime > 0) ShowGlint(true);
  takingCover = false;
  ducking = returning_ = false;
  duckPoint_.reset();
  if (coverRadius > 0) {
    if (auto point = TargetPoint()) {
      if (auto cover = FindCover(*point)) {
        coverPoint_ = *cover;
        coverUntil_ = now + reactionTime + kCoverSeconds;
        takingCover = true;
      }
    }
  }
}

void NpcAi::ShowGlint(bool shown) {
  if (engine::GameObject* glint = warnGlint.Get()) glint->SetActive(shown);
}

bool NpcAi::Clear(const math::Vec3& from, const math::Vec3& to) const {
  return !physics::Physics(engine()).Linecast(
      {.from = from,
       .to = to,
       .layerMask = physics::LayerMaskOf({physics::kWorld, physics::kBreakable}),
       .triggers = physics::QueryTriggerInteraction::kIgnore,
       .ignore = ignoreScratch_});
}

std::optional<math::Vec3> NpcAi::FindCover(const math::Vec3& targetPoint) const {
  // Candidates on two rings, nearest first; the first that hides the body and shows the eye wins.
  constexpr int kDirections = 8;
  ignoreScratch_.clear();
  for (const auto& c : ownColliders_)
    if (c) ignoreScratch_.push_back(c->body());
  const math::Vec3 from = Here();
  for (float ring : {coverRadius * 0.5f, coverRadius}) {
    for (int i = 0; i < kDirections; ++i) {
      const float angle = (360.0f / kDirections) * static_cast<float>(i) * math::kDegToRad;
      const math::Vec3 spot = from + math::Vec3(std::sin(angle), 0, std::cos(angle)) * ring;
      if (!Clear(from + math::kUp * kKneeHeight, spot + math::kUp * kKneeHeight)) continue;  // walk there
      if (Clear(spot + math::kUp * kBodyHeight, targetPoint)) continue;                      // no cover
      if (!Clear(spot + math::kUp * eyeHeight, targetPoint)) continue;                       // cannot shoot
      return spot;
    }
  }
  return std::nullopt;
}

std::optional<math::Vec3> NpcAi::FindDuckSpot(const math::Vec3& targetPoint) const {
  // Around the cover spot, nearest first: a spot it can walk to where neither its body nor its eye can be
  // seen from the target.
  constexpr int kDirections = 8;
  ignoreScratch_.clear();
  for (const auto& c : ownColliders_)
    if (c) ignoreScratch_.push_back(c->body());
  const math::Vec3 from = Here();
  for (float ring : {kDuckRadius / 3, kDuckRadius * 2 / 3, kDuckRadius}) {
    for (int i = 0; i < kDirections; ++i) {
      const float angle = (360.0f / kDirections) * static_cast<float>(i) * math::kDegToRad;
      const math::Vec3 spot = from + math::Vec3(std::sin(angle), 0, std::cos(angle)) * ring;
      if (!Clear(from + math::kUp * kKneeHeight, spot + math::kUp * kKneeHeight)) continue;
      if (Clear(spot + math::kUp * eyeHeight, targetPoint)) continue;
      if (Clear(spot + math::kUp * kBodyHeight, targetPoint)) continue;
      return spot;
    }
  }
  return std::nullopt;
}

bool NpcAi::StepDuck(double now, float dt) {
  if (!ducking || !duckPoint_) {
    ducking = returning_ = false;
    return false;
  }
  const float back = glm::length(Flat(coverPoint_ - *duckPoint_)) / std::max(runSpeed, 0.1f) + kStepOutMargin;
  if (!returning_ && now < fireAllowedAt_ - back) {
    MoveToward(*duckPoint_, runSpeed, dt);
    return true;
  }
  returning_ = true;
  // A way out it cannot walk in time (something moved into it) is given up where it stands.
  if (now < fireAllowedAt_ + kCoverSeconds && MoveToward(coverPoint_, runSpeed, dt) > kArriveDistance)
    return true;
  ducking = returning_ = false;
  return false;
}

void NpcAi::StepPatrol(float dt, double now) {
  PatrolRoute* route = patrolRoute.Get();
  auto point = route ? route->WaypointPosition(currentWaypoint) : std::nullopt;
  if (!point) {
    // The waypoint went away: pick up the route again, or stand.
    BeginPatrol();
    Stand(dt);
    return;
  }
  if (waitUntil_ >= 0) {
    Stand(dt);
    if (now < waitUntil_) return;
    waitUntil_ = -1;
    currentWaypoint = route->Next(currentWaypoint, routeDirection_);
    return;
  }
  const float left = MoveToward(*point, walkSpeed, dt);
  if (left <= waypointRadius) {
    if (route->waitTime > 0) {
      waitUntil_ = now + route->waitTime;
    } else {
      currentWaypoint = route->Next(currentWaypoint, routeDirection_);
    }
  }
}

void NpcAi::StepChase(float dt, double now) {
  if (targetVisible) {
    auto point = TargetPoint();
    if (point && glm::length(*point - Eye()) <= attackRange) {
      state = NpcState::Attack;
      StepAttack(dt);
      return;
    }
  } else if (now - lastSeenTime > loseTargetTime) {
    state = NpcState::Search;
    searchUntil_ = now + searchTime;
    Stand(dt);
    return;
  }
  const float left = MoveToward(lastKnownTargetPosition, runSpeed, dt);
  if (!targetVisible && left <= kArriveDistance) {
    state = NpcState::Search;
    searchUntil_ = now + searchTime;
  }
}

void NpcAi::StepAttack(float dt) {
  const double now = engine().time().time;
  auto point = TargetPoint();
  if (ducking && point && StepDuck(now, dt)) return;
  if (!targetVisible || !point || glm::length(*point - Eye()) > attackRange) {
    state = NpcState::Chase;
    ducking = returning_ = false;
    duckPoint_.reset();  // found for the place it leaves
    Stand(dt);
    return;
  }
  if (takingCover) {
    // A spot it cannot reach in time (a kerb, another body in the way) is given up: it fires from where
    // it stands rather than never.
    if (now < coverUntil_ && MoveToward(coverPoint_, runSpeed, dt) > kArriveDistance) return;
    takingCover = false;
    // At the spot, it looks once for somewhere to duck between bursts.
    if (glm::length(Flat(coverPoint_ - Here())) <= kArriveDistance) duckPoint_ = FindDuckSpot(*point);
  }
  Stand(dt);
  Face(*point, dt);
  if (now < fireAllowedAt_) return;
  ShowGlint(false);
  NpcAttacker* gun = attacker.Get();
  if (!gun || !gun->Ready()) return;
  gun->FireAt(*target.Get());
  if (burstShots > 0 && ++burstCount_ >= burstShots) {
    burstCount_ = 0;
    fireAllowedAt_ = now + burstPause;
    // Away from a cover spot, the place it fires from may still have a corner or a wall beside it.
    if (!duckPoint_ && burstPause > 0) {
      if ((duckPoint_ = FindDuckSpot(*point))) coverPoint_ = Here();
    }
    ducking = duckPoint_.has_value() && burstPause > 0;
    returning_ = false;
  }
}

void NpcAi::StepSearch(float dt, double now) {
  Stand(dt);
  if (now >= searchUntil_) BeginPatrol();
}

float NpcAi::MoveToward(const math::Vec3& point, float moveSpeed, float dt) {
  const math::Vec3 offset = Flat(point - Here());
  const float distance = glm::length(offset);
  if (distance < 1e-4f || dt <= 0) {
    Stand(dt);
    return distance;
  }
  Face(point, dt);
  const float step = std::min(moveSpeed * dt, distance);
  ApplyMove(offset / distance * step, dt);
  return distance;
}

void NpcAi::Face(const math::Vec3& point, float dt) {
  const math::Vec3 offset = Flat(point - Here());
  if (glm::length(offset) < 1e-4f) return;
  const float wanted = std::atan2(offset.x, offset.z) * math::kRadToDeg;
  const math::Vec3 euler = transform().eulerAngles();
  const float delta = math::DeltaAngle(euler.y, wanted);
  const float turn = std::clamp(delta, -turnSpeed * dt, turnSpeed * dt);
  transform().SetRotation(math::Euler(0, euler.y + turn, 0));
}

void NpcAi::Stand(float dt) {
  ApplyMove({0, 0, 0}, dt);
}

void NpcAi::ApplyMove(math::Vec3 horizontal, float dt) {
  speed = dt > 0 ? glm::length(horizontal) / dt : 0;
  physics::CharacterController* capsule = controller.Get();
  if (!capsule || !capsule->IsActiveAndEnabled()) {
    if (glm::length(horizontal) > 0) transform().Translate(horizontal);
    return;
  }
  if (dt <= 0) return;
  verticalSpeed_ = capsule->isGrounded() ? -kGroundStick : verticalSpeed_ - gravity * dt;
  const math::Vec3 move = horizontal + math::kUp * (verticalSpeed_ * dt);
  if (catchingUp_) {
    heldMove_ += move;
    return;
  }
  capsule->Move(heldMove_ + move);
  heldMove_ = math::Vec3(0);
}

}  // namespace fps
