#include "app/headless/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundations/GameData.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/EnemyManager.h"
#include "level/GameStateManager.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/fps/AmmoReadout.h"
#include "platform/fps/CameraRig.h"
#include "platform/fps/DamageKind.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/MouseLook.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/widgets/MinimapView.h"
#include "services/Settings.h"
#include "weapons/WeaponBehavior.h"

namespace headless {
namespace {

// Targets farther than this are worth the scope.
constexpr float kScopeDistance = 15.0f;
// Frames between two trigger pulls: a semi-automatic or bolt weapon needs the trigger let go.
constexpr int kTriggerGap = 8;
// Frames the bot keeps its zoom choice before changing it again (the view needs time to settle).
constexpr int kZoomHold = 20;
// Degrees per frame of the search sweep.
constexpr float kSweepDegrees = 3.0f;

struct AimPoint {
  engine::GameObject* enemy = nullptr;
  math::Vec3 point{0, 0, 0};
  float distance = 0;
  float radius = 0.3f;  // the part's half size, for the angular tolerance
};

float YawOf(const math::Vec3& v) {
  return std::atan2(v.x, v.z) * math::kRadToDeg;
}
float PitchOf(const math::Vec3& v) {
  float len = glm::length(v);
  return len > 1e-6f ? std::asin(std::clamp(v.y / len, -1.0f, 1.0f)) * math::kRadToDeg : 0.0f;
}

class Bot {
 public:
  Bot(Session& session, AutoplayReport& report)
      : session_(session), eng_(session.engine()), report_(report) {}

  // One frame's input; false once the level is over.
  bool Think(input::ScriptedInput& in) {
    auto* gsm = game::GameStateManager::instance.Get();
    if (gsm) {
      if (gsm->levelCompletedScreen && gsm->levelCompletedScreen->activeInHierarchy()) {
        report_.outcome = "complete";
        return false;
      }
      if (gsm->levelFailScreen && gsm->levelFailScreen->activeInHierarchy()) {
        bool timeOver = gsm->timesUpText && gsm->timesUpText->gameObject().activeInHierarchy();
        report_.outcome = timeOver ? "time-over" : "failed";
        return false;
      }
    }
    CountHits();
    CountShots();
    auto* player = eng_.FindFirst<fps::PlayerController>();
    render::Camera* camera = render::Camera::main(eng_);
    if (!player || !camera || player->dead) return true;
    auto* look = player->gameObject().GetComponentInChildren<fps::MouseLook>();
    auto* rig = eng_.FindFirst<fps::CameraRig>();

    std::optional<AimPoint> target = NearestVisible(*camera);
    math::Vec3 eye = camera->transform().position();
    math::Vec3 forward = camera->transform().forward();

    if (target) {
      sweptDegrees_ = 0;
      walkFrames_ = 0;
      closestSoFar_ = 1e9f;
      noProgress_ = 0;
      math::Vec3 to = target->point - eye;
      float yawError = math::DeltaAngle(YawOf(forward), YawOf(to));
      float pitchError = PitchOf(to) - PitchOf(forward);
      Turn(in, yawError, pitchError, look, rig);
      float error = std::sqrt(yawError * yawError + pitchError * pitchError);
      float tolerance = std::atan2(target->radius * 0.8f, target->distance) * math::kRadToDeg;
      WantZoom(in, *player, target->distance > kScopeDistance && error < 8.0f);
      bool settled =
          !rig || std::abs(camera->fieldOfView - (player->zoomed ? rig->zoomFov : rig->defaultFov)) < 1.0f;
      if (error <= tolerance && settled && ++sinceTrigger_ > kTriggerGap) {
        in.fire = true;
        sinceTrigger_ = 0;
      }
      Reload(in, *player, /*topUp=*/false);
    } else {
      WantZoom(in, *player, false);
      Reload(in, *player, /*topUp=*/true);
      // Just hit by someone it cannot see: turn to where the hit marker says the shot came from.
      const double now = eng_.time().time;
      if (player->lastDamageTime >= 0 && now - player->lastDamageTime < 2.0) {
        const math::Vec3 to = player->lastDamageFrom + math::Vec3(0, 1.2f, 0) - eye;
        Turn(in, math::DeltaAngle(YawOf(forward), YawOf(to)), PitchOf(to) - PitchOf(forward), look, rig);
        return true;
      }
      Search(in, look, rig);
    }
    return true;
  }

 private:
  // Look input that turns the view by about the given degrees (a little short of it, to settle without
  // overshooting when the frame's look is applied).
  void Turn(input::ScriptedInput& in, float yawDegrees, float pitchDegrees, const fps::MouseLook* look,
            const fps::CameraRig* rig) {
    float scale = 0.25f;  // degrees per count when nothing better is known
    if (look) {
      scale = look->sensitivity * look->degreesPerCount;
      render::Camera* camera = render::Camera::main(eng_);
      if (rig && camera && rig->defaultFov > 0) scale *= camera->fieldOfView / rig->defaultFov;
    }
    if (scale <= 1e-6f) scale = 0.25f;
    constexpr float kMaxStep = 25.0f;  // degrees a frame: a thumb on a screen is not instant either
    in.look = {std::clamp(yawDegrees * 0.6f, -kMaxStep, kMaxStep) / scale,
               std::clamp(pitchDegrees * 0.6f, -kMaxStep, kMaxStep) / scale};
  }

  void WantZoom(input::ScriptedInput& in, const fps::PlayerController& player, bool zoomed) {
    if (++sinceZoom_ < kZoomHold || player.zoomed == zoomed) return;
    in.zoom = true;
    sinceZoom_ = 0;
  }

  // The magazine and reserve as the HUD's ammo readout shows them.
  void Reload(input::ScriptedInput& in, const fps::PlayerController& player, bool topUp) {
    const fps::AmmoReadout* ammo = player.ammoText();
    if (!ammo || ammo->reserveCount <= 0 || ++sinceReload_ < 90) return;
    if (ammo->magazineCount == 0 || (topUp && ammo->magazineCount < lastFullMagazine_)) {
      in.reload = true;
      sinceReload_ = 0;
    }
    lastFullMagazine_ = std::max(lastFullMagazine_, ammo->magazineCount);
  }

  // The bearing (degrees clockwise from the view's heading) of the nearest enemy the minimap shows, as a
  // player reads it off the HUD: the map turns with the player, so up is straight ahead.
  std::optional<float> MinimapBearing() {
    const widgets::MinimapView* view = eng_.FindFirst<widgets::MinimapView>();
    if (!view || !view->rotateWithPlayer) return std::nullopt;
    const math::Vec2 centre{view->rect().width * 0.5f, view->rect().height * 0.5f};
    const widgets::MinimapBlip* nearest = nullptr;
    for (const widgets::MinimapBlip& blip : view->blips()) {
      if (blip.icon != widgets::MarkerIcon::kArrow) continue;  // the enemies' arrows; not keys or hostages
      if (!nearest || blip.distance < nearest->distance) nearest = &blip;
    }
    if (!nearest) return std::nullopt;
    nearestDistance_ = nearest->distance;
    const math::Vec2 d = nearest->position - centre;
    if (glm::length(d) < 1e-3f) return std::nullopt;
    return std::atan2(d.x, -d.y) * math::kRadToDeg;
  }

  // No target: walk toward the nearest enemy on the minimap, round what blocks the way; with nothing on
  // the map, sweep the view round and walk somewhere else after every full turn.
  void Search(input::ScriptedInput& in, const fps::MouseLook* look, const fps::CameraRig* rig) {
    render::Camera* camera = render::Camera::main(eng_);
    const float pitch = camera ? PitchOf(camera->transform().forward()) : 0.0f;
    if (auto bearing = MinimapBearing(); bearing && camera) {
      const math::Vec3 at = camera->transform().position();
      // Stuck: barely moved over the last second while walking: sidestep for a while, alternating sides.
      if (++stuckCheck_ >= static_cast<int>(1.0f / session_.dt())) {
        if (glm::distance(at, stuckFrom_) < 0.8f && detourFrames_ == 0) {
          detourFrames_ = static_cast<int>(1.5f / session_.dt());
          detourSide_ = -detourSide_;
        }
        stuckFrom_ = at;
        stuckCheck_ = 0;
      }
      float wanted = *bearing;
      if (detourFrames_ > 0) {
        --detourFrames_;
        wanted += 75.0f * static_cast<float>(detourSide_);
      }
      Turn(in, std::clamp(wanted, -kSweepDegrees * 3, kSweepDegrees * 3) / 0.6f, -pitch, look, rig);
      if (std::abs(wanted) < 60.0f) in.move = {0, 1};
      in.sprint = true;
      // No nearer for three seconds (a parapet, a kerb, a roof's edge): jump as it walks, as a player would.
      if (nearestDistance_ < closestSoFar_ - 1.0f) {
        closestSoFar_ = nearestDistance_;
        noProgress_ = 0;
      }
      if (++noProgress_ > static_cast<int>(3.0f / session_.dt()) && ++sinceJump_ > 20) {
        in.move = {0, 1};
        in.jump = true;
        sinceJump_ = 0;
      }
      return;
    }
    if (walkFrames_ > 0) {
      --walkFrames_;
      in.move = {0, 1};
      in.sprint = true;
      return;
    }
    Turn(in, kSweepDegrees / 0.6f, -pitch, look, rig);
    sweptDegrees_ += kSweepDegrees;
    if (sweptDegrees_ >= 360.0f + walkTurn_) {
      sweptDegrees_ = 0;
      walkTurn_ = eng_.random().Range(0.0f, 180.0f);  // the next sweep ends facing another way
      walkFrames_ = static_cast<int>(3.0f / session_.dt());
    }
  }

  std::optional<AimPoint> NearestVisible(const render::Camera& camera) {
    auto* enemies = game::EnemyManager::instance.Get();
    if (!enemies) return std::nullopt;
    math::Vec3 eye = camera.transform().position();
    std::optional<AimPoint> best;
    for (auto& ref : enemies->activeEnemies) {
      engine::GameObject* enemy = ref.Get();
      if (!enemy || !enemy->activeInHierarchy()) continue;
      // Head first (a zone marked as head), then the body's centre.
      std::vector<AimPoint> points;
      for (auto* zone : enemy->GetComponentsInChildren<fps::DamageReceiver>()) {
        if (zone->kind == fps::DamageKind::BodyPart && zone->isHead)
          points.push_back({enemy, zone->transform().position(), 0, 0.12f});
      }
      points.push_back({enemy, enemy->transform().position() + math::Vec3(0, 1.0f, 0), 0, 0.3f});
      for (AimPoint& p : points) {
        p.distance = glm::distance(eye, p.point);
        if (!Sees(camera, eye, p)) continue;
        if (!best || p.distance < best->distance - 0.5f) best = p;
        break;
      }
    }
    return best;
  }

  // In the view and not behind anything: what a player's eye would tell.
  bool Sees(const render::Camera& camera, const math::Vec3& eye, const AimPoint& p) {
    if (p.distance > camera.farClipPlane) return false;
    math::Vec3 v = camera.WorldToViewportPoint(p.point);
    // A wide margin: the bot may notice what is just outside the view when it sweeps past.
    if (v.z <= 0 || v.x < -0.1f || v.x > 1.1f || v.y < -0.1f || v.y > 1.1f) return false;
    auto& physics = eng_.Get<physics::PhysicsModule>();
    physics::RayQuery ray;
    ray.origin = eye;
    ray.direction = p.point - eye;
    ray.maxDistance = p.distance + 0.5f;
    ray.triggers = physics::QueryTriggerInteraction::kIgnore;
    auto hit = physics.Raycast(ray);
    if (!hit) return true;
    engine::GameObject* o = &hit->gameObject();
    return o == p.enemy || o->IsChildOf(*p.enemy);
  }

  // Shots as the weapon in hand fires them (a player hears and sees every one).
  void CountShots() {
    auto* inventory = eng_.FindFirst<fps::WeaponInventory>();
    auto* weapon = inventory ? dynamic_cast<game::WeaponBehavior*>(inventory->CurrentSlot()) : nullptr;
    if (!weapon) return;
    if (weapon == lastWeapon_ && weapon->shotState.shootStartTime != lastShotTime_) ++report_.shotsFired;
    lastWeapon_ = weapon;
    lastShotTime_ = weapon->shotState.shootStartTime;
  }

  // Hits and headshots as the enemies' receivers report them. Enemies are followed from the moment they
  // are registered until they die (the registry drops them at their death, in the frame of the hit).
  void CountHits() {
    if (auto* enemies = game::EnemyManager::instance.Get()) {
      for (auto& ref : enemies->activeEnemies) {
        engine::GameObject* e = ref.Get();
        if (!e) continue;
        bool known =
            std::any_of(tracked_.begin(), tracked_.end(), [&](auto& t) { return t.first.Get() == e; });
        if (!known) {
          fps::DamageReceiver* r = fps::DamageReceiver::Find(*e, fps::DamageKind::Character);
          if (r) tracked_.emplace_back(ref, r->hitPoints);
        }
      }
    }
    std::erase_if(tracked_, [&](auto& t) {
      engine::GameObject* e = t.first.Get();
      fps::DamageReceiver* r = e ? fps::DamageReceiver::Find(*e, fps::DamageKind::Character) : nullptr;
      if (!r) return true;
      if (r->hitPoints < t.second) {
        ++report_.hits;
        if (r->dead && r->headshot) ++report_.headshots;
      }
      t.second = r->hitPoints;
      return r->dead;
    });
  }

  Session& session_;
  engine::Engine& eng_;
  AutoplayReport& report_;
  const game::WeaponBehavior* lastWeapon_ = nullptr;
  float lastShotTime_ = 0;
  int sinceTrigger_ = kTriggerGap;
  int sinceZoom_ = kZoomHold;
  int sinceReload_ = 0;
  int lastFullMagazine_ = 0;
  float sweptDegrees_ = 0;
  float walkTurn_ = 0;
  int walkFrames_ = 0;
  int stuckCheck_ = 0;
  math::Vec3 stuckFrom_{0, 0, 0};
  int detourFrames_ = 0;
  int detourSide_ = 1;
  int sinceJump_ = 0;
  float nearestDistance_ = 0;
  float closestSoFar_ = 1e9f;
  int noProgress_ = 0;
  std::vector<std::pair<engine::Ref<engine::GameObject>, float>> tracked_;  // enemy, hit points last seen
};

}  // namespace

AutoplayReport RunAutoplay(Session& session, const AutoplayOptions& options) {
  AutoplayReport report;
  using P = game::PlayerPrefsManager;
  // A level the story does not have would play an empty level until the time runs out.
  if (const engine::TypeInfo* type = engine::Registry::Global().Find("GameData")) {
    std::string why;
    const game::GameData* data = nullptr;
    try {
      data = static_cast<const game::GameData*>(session.engine().content().FindData("GameData", *type));
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!data) {
      report.error = "the designer table GameData did not load" + (why.empty() ? std::string() : ": " + why);
      report.outcome = "failed";
      return report;
    }
    const std::size_t levels =
        (options.story == 1 ? data->levelCash_StoryOne : data->levelCash_StoryTwo).size();
    if (options.level < 1 || static_cast<std::size_t>(options.level) > levels) {
      report.error = "story " + std::to_string(options.story) + " has levels 1 to " + std::to_string(levels) +
                     " (GameData's levelCash table); there is no level " + std::to_string(options.level);
      report.outcome = "failed";
      return report;
    }
  }
  // What the menus would have stored for this choice; the bot pulls its own trigger.
  P::SetSMap(options.story);
  if (options.story == 1) {
    P::SetCurrentLevelOfStoryOne(options.level);
  } else {
    P::SetCurrentLevelOfStoryTwo(options.level);
  }
  if (P::GetSensitivity() <= 0) P::SetSensitivity(2.5f);
  if (P::GetFAR() <= 0) P::SetFAR(60);
  // A fresh install plays at medium (the boot stores it on the first run).
  if (!P::HasGameDifficulty()) P::SetGameDifficulty(1);
  P::SetAutoFireMode(P::kFalse);
  const int cashBefore = P::GetCash();

  std::string scene = options.story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels";
  // The stored view settings hold from the first frame of every start.
  game::Settings::ApplyStoredView(session.engine());
  if (!session.engine().LoadSceneNow(scene)) {
    report.error = "scene '" + scene + "' did not load: " + session.engine().lastLoadError();
    report.outcome = "failed";
    return report;
  }
  if (std::string error; !session.StartServicesPastBoot(&error)) {
    report.error = error;
    report.outcome = "failed";
    return report;
  }
  auto& inputModule = session.engine().Get<input::InputModule>();
  const long long limit =
      options.frameLimit > 0 ? options.frameLimit : static_cast<long long>(600.0 / session.dt());
  Bot bot(session, report);
  bool first = true;
  for (report.frames = 0; report.frames < limit; ++report.frames) {
    input::ScriptedInput in;
    if (!bot.Think(in)) break;
    inputModule.SetScripted(in, first ? input::ScriptedStart::kNewStep : input::ScriptedStart::kContinue);
    first = false;
    session.Frame();
  }
  inputModule.ClearScripted();
  if (report.outcome.empty()) report.outcome = "unfinished";
  report.timeTaken = session.engine().time().timeSinceLevelLoad;
  report.cashEarned = P::GetCash() - cashBefore;
  if (auto* enemies = game::EnemyManager::instance.Get()) {
    report.enemiesLeft =
        static_cast<int>(std::count_if(enemies->activeEnemies.begin(), enemies->activeEnemies.end(),
                                       [](const auto& e) { return e.Get() != nullptr; }));
  }
  return report;
}

}  // namespace headless
