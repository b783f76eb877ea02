#include "app/headless/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/headless/WalkGrid.h"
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
#include "platform/fps/WeaponConfigSource.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/widgets/MinimapView.h"
#include "services/Settings.h"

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
// What the bot's plans walk on and cannot see through: everything but the characters.
constexpr physics::LayerMask kSolid =
    physics::kAllLayers & ~physics::LayerMaskOf({physics::kPlayer, physics::kEnemy});
// Seconds between two plans of the walk (enemies move; a plan also follows every kill and every stop).
constexpr double kReplanSeconds = 1.0;
// An enemy's eye over the surface it stands on: what a lookout must see.
constexpr float kEnemyEye = 1.5f;
// Metres beyond the map's edge an arrow on the edge is taken to be, and how near such a place the bot
// walks before it looks again.
constexpr float kBeyondEdge = 15.0f;
constexpr float kOffMapReach = 12.0f;
// Farthest a lookout may be from the enemy it looks at.
constexpr float kLookRange = 60.0f;
// Sight lines one plan may cast before it settles for walking nearer, the enemies (or groups) it looks
// for, and how far along the way it tests every cell (beyond, every other cell each way).
constexpr int kMaxSightTests = 6000;
constexpr std::size_t kLookTargets = 2;
constexpr float kDenseMetres = 6.0f;
// Metres before the end of a walk from where the view turns to the enemy.
constexpr float kLookAhead = 4.0f;
// Seconds at a lookout without the enemy in sight before it counts as tried, and how long that holds.
constexpr double kLookoutSeconds = 1.5;
constexpr double kForgetTriedSeconds = 45.0;
// Metres of walk to a place explored, and how far it must be from every place explored before.
constexpr float kExploreMetres = 20.0f;
// Seconds a cell the bot got stuck at stays out of its plans.
constexpr double kBlockSeconds = 20.0;

// An enemy's arrow on the minimap, as a place in the level: at the surface it stands on (once planned),
// or, off the map's edge, only somewhere that way.
struct Sighting {
  math::Vec3 at{0, 0, 0};
  bool offMap = false;
};

// A lookout that did not show its enemy (the enemy moved, or something the grid does not know is in
// the way).
struct Tried {
  int cell = -1;
  math::Vec3 enemy{0, 0, 0};
  double when = 0;
};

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
      lastSeen_ = target->enemy->transform().position();
      sweptDegrees_ = 0;
      walkFrames_ = 0;
      nextPlan_ = 0;  // the walk is planned afresh once this one is down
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
      Search(in, player->gameObject(), look, rig);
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

  // Where the minimap puts each enemy's arrow, as a player reads it off the HUD: the map turns with the
  // player (up is straight ahead) and its disc's edge is `range / zoom` metres away. An arrow on the edge
  // says only which way the enemy is; it is placed a little beyond the edge. False without a minimap.
  bool ReadMinimap(const engine::GameObject& player) {
    sightings_.clear();
    const widgets::MinimapView* view = eng_.FindFirst<widgets::MinimapView>();
    if (!view || !view->rotateWithPlayer) return false;
    const math::Vec2 centre{view->rect().width * 0.5f, view->rect().height * 0.5f};
    const float radius = std::min(view->rect().width, view->rect().height) * 0.5f;
    mapRange_ = view->range / (view->zoom > 0 ? view->zoom : 1.0f);
    if (!(radius > 0) || !(mapRange_ > 0)) return false;
    const math::Vec3 at = player.transform().position();
    const math::Vec3 f = player.transform().forward();
    const float yaw = std::atan2(f.x, f.z);
    const float s = std::sin(yaw);
    const float c = std::cos(yaw);
    for (const widgets::MinimapBlip& blip : view->blips()) {
      if (blip.icon != widgets::MarkerIcon::kArrow) continue;  // the enemies' arrows; not keys or hostages
      math::Vec2 local = (blip.position - centre) * (mapRange_ / radius);
      local.y = -local.y;
      if (blip.clamped && glm::length(local) > 1e-3f) local *= (mapRange_ + kBeyondEdge) / glm::length(local);
      const math::Vec3 where = at + math::Vec3(local.x * c + local.y * s, 0, -local.x * s + local.y * c);
      sightings_.push_back({where, blip.clamped});
    }
    return true;
  }

  // No target: walk where an enemy on the minimap (or, with nothing on it, the last one seen) can be
  // seen from, round what stands in the way. With nothing to go by, sweep the view round and, after
  // every full turn, walk somewhere not yet explored.
  void Search(input::ScriptedInput& in, engine::GameObject& player, const fps::MouseLook* look,
              const fps::CameraRig* rig) {
    render::Camera* camera = render::Camera::main(eng_);
    if (!camera) return;
    const float pitch = PitchOf(camera->transform().forward());
    const bool hasMap = ReadMinimap(player);
    if (sightings_.empty() && lastSeen_) sightings_.push_back({*lastSeen_, false});
    if (!gridTried_ && (hasMap || lastSeen_ || sweptDegrees_ >= 360.0f)) BuildGrid(*camera, player);
    const math::Vec3 feet = player.transform().position();
    const double now = eng_.time().time;
    if (!sightings_.empty()) {
      exploring_ = false;
      if (now >= nextPlan_ || pathIndex_ >= path_.size()) Plan(feet);
      if (!Walk(in, feet, *camera, look, rig)) nextPlan_ = now;
      return;
    }
    if (exploring_ && !path_.empty() && arrivedSince_ < 0) {
      exploring_ = Walk(in, feet, *camera, look, rig);
      return;
    }
    exploring_ = false;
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
      if (Explore(feet)) {
        exploring_ = true;
      } else {
        walkFrames_ = static_cast<int>(3.0f / session_.dt());
      }
    }
  }

  // A walk to the nearest place some way off and away from every place explored before.
  bool Explore(const math::Vec3& feet) {
    const int start = grid_.empty() ? -1 : StartCell(feet);
    if (start < 0) return false;
    float reached = 0;
    auto fresh = [&](int cell) {
      const math::Vec3 c = grid_.Centre(cell);
      return reached >= kExploreMetres &&
             std::none_of(explored_.begin(), explored_.end(), [&](const auto& e) {
               return glm::length(math::Vec2(e.x - c.x, e.z - c.z)) < kExploreMetres;
             });
    };
    if (!grid_.FindPath(start, fresh, path_, [&](int, float cost) { reached = cost; })) return false;
    explored_.push_back(feet);
    explored_.push_back(grid_.Centre(path_.back()));
    pathIndex_ = 0;
    arrivedSince_ = -1;
    goalCell_ = path_.back();
    goalLook_ = grid_.Centre(path_.back()) + math::Vec3(0, eyeHeight_, 0);
    return true;
  }

  // The level's ground, once: the grid spans the static colliders' placements (the perimeter's walls
  // bound every level) and leaves out what moves or only senses.
  void BuildGrid(const render::Camera& camera, const engine::GameObject& player) {
    gridTried_ = true;
    math::Vec2 min{1e9f, 1e9f};
    math::Vec2 max{-1e9f, -1e9f};
    float high = 0;
    for (physics::Collider* collider : eng_.FindAll<physics::Collider>()) {
      if (collider->isTrigger || collider->attachedRigidbody() || !collider->enabled()) continue;
      const math::Vec3 p = collider->transform().position();
      min = glm::min(min, math::Vec2(p.x, p.z));
      max = glm::max(max, math::Vec2(p.x, p.z));
      high = std::max(high, p.y);
    }
    if (min.x > max.x) return;
    constexpr float kMargin = 2.0f;
    constexpr float kLargest = 600.0f;  // a stray far collider must not make the grid huge
    const math::Vec2 at{player.transform().position().x, player.transform().position().z};
    min = glm::max(min - kMargin, at - kLargest * 0.5f);
    max = glm::min(max + kMargin, at + kLargest * 0.5f);
    WalkGrid::Options options;
    options.layerMask = kSolid;
    options.ceiling = high * 2 + 50;
    grid_.Build(eng_.Get<physics::PhysicsModule>(), min, max, options);
    eyeHeight_ = std::clamp(camera.transform().position().y - player.transform().position().y, 1.0f, 2.0f);
  }

  // The height of the surface under (x, z): where an enemy the map shows stands.
  float FloorAt(const math::Vec3& p) {
    physics::RayQuery ray;
    ray.origin = {p.x, grid_.options().ceiling, p.z};
    ray.direction = {0, -1, 0};
    ray.layerMask = kSolid;
    ray.triggers = physics::QueryTriggerInteraction::kIgnore;
    auto hit = eng_.Get<physics::PhysicsModule>().Raycast(ray);
    return hit ? hit->point.y : p.y;
  }

  bool ClearLine(const math::Vec3& from, const math::Vec3& to) {
    physics::LineQuery line;
    line.from = from;
    line.to = to;
    line.layerMask = kSolid;
    line.triggers = physics::QueryTriggerInteraction::kIgnore;
    return !eng_.Get<physics::PhysicsModule>().Linecast(line);
  }

  // The cell the bot stands in, or the neighbour whose surface is nearest its feet (the disc of a cell
  // beside a wall reads the wall's top).
  int StartCell(const math::Vec3& feet) const {
    const int own = grid_.CellAt(feet);
    if (own < 0 || std::abs(grid_.Top(own) - feet.y) < 0.6f) return own;
    int best = own;
    float bestGap = std::abs(grid_.Top(own) - feet.y);
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int cell = grid_.CellAt(feet + math::Vec3(dx, 0, dz) * grid_.options().cell);
        if (cell < 0) continue;
        const float gap = std::abs(grid_.Top(cell) - feet.y);
        if (gap < bestGap) {
          best = cell;
          bestGap = gap;
        }
      }
    }
    return best;
  }

  // Chooses where to walk: the nearest place (by the way there) from which an enemy the map shows could
  // be seen, not counting places already tried for that enemy; an enemy off the map's edge is walked
  // toward. Without either, the reachable place nearest an enemy.
  void Plan(const math::Vec3& feet) {
    const double now = eng_.time().time;
    nextPlan_ = now + kReplanSeconds;
    pathIndex_ = 0;
    path_.clear();
    std::erase_if(blocked_, [&](const auto& b) {
      if (b.second > now) return false;
      grid_.Unblock(b.first);
      return true;
    });
    std::erase_if(tried_, [&](const Tried& t) { return now - t.when > kForgetTriedSeconds; });
    // The places to be seen: the enemies on the map, nearest first, those standing together as one (a
    // place that shows one shows the others); only the nearest few are looked for.
    std::sort(sightings_.begin(), sightings_.end(), [&](const Sighting& a, const Sighting& b) {
      return glm::distance(a.at, feet) < glm::distance(b.at, feet);
    });
    looks_.clear();
    for (const Sighting& s : sightings_) {
      if (s.offMap || looks_.size() >= kLookTargets) continue;
      const bool together = std::any_of(looks_.begin(), looks_.end(), [&](const math::Vec3& l) {
        return glm::length(math::Vec2(l.x - s.at.x, l.z - s.at.z)) < 2.0f;
      });
      if (!together) looks_.push_back({s.at.x, FloorAt(s.at) + kEnemyEye, s.at.z});
    }
    const int start = grid_.empty() ? -1 : StartCell(feet);
    if (start < 0) return;
    const float lookRange = std::min(mapRange_, kLookRange);
    const float cellSize = grid_.options().cell;
    int tests = 0;
    int lastTested = -1;
    int nearest = start;
    float nearestGap = 1e9f;
    float reached = 0;
    auto accept = [&](int cell) {
      const math::Vec3 c = grid_.Centre(cell);
      const math::Vec3 eye = c + math::Vec3(0, eyeHeight_, 0);
      const float gap = glm::length(math::Vec2(sightings_.front().at.x - c.x, sightings_.front().at.z - c.z));
      if (gap < nearestGap) {
        nearestGap = gap;
        nearest = cell;
      }
      for (const Sighting& s : sightings_) {
        if (s.offMap && glm::length(math::Vec2(s.at.x - c.x, s.at.z - c.z)) < kOffMapReach) {
          goalLook_ = {s.at.x, c.y + eyeHeight_, s.at.z};
          return true;
        }
      }
      // Beyond the first steps, every other cell each way: a lookout is seldom one cell wide.
      const bool sparse = reached > kDenseMetres && (static_cast<int>(std::floor(c.x / cellSize)) % 2 != 0 ||
                                                     static_cast<int>(std::floor(c.z / cellSize)) % 2 != 0);
      if (sparse || tests >= kMaxSightTests) return false;
      for (const math::Vec3& l : looks_) {
        if (glm::length(math::Vec2(l.x - c.x, l.z - c.z)) > lookRange || WasTried(cell, l)) continue;
        ++tests;
        lastTested = cell;
        if (ClearLine(eye, l)) {
          goalLook_ = l;
          return true;
        }
      }
      return false;
    };
    if (!grid_.FindPath(start, accept, path_, [&](int, float cost) { reached = cost; })) {
      // No lookout within what one plan may test: on to the edge of what it tested, and plan again
      // there. Nowhere at all: as near the nearest enemy as the way allows.
      const int goal = tests >= kMaxSightTests && lastTested >= 0 ? lastTested : nearest;
      auto isGoal = [&](int cell) { return cell == goal; };
      if (!grid_.FindPath(start, isGoal, path_)) return;
      goalLook_ = looks_.empty() ? sightings_.front().at : looks_.front();
    }
    // The time spent at a lookout counts on while the plans keep choosing it.
    if (path_.back() != goalCell_) arrivedSince_ = -1;
    goalCell_ = path_.back();
  }

  bool WasTried(int cell, const math::Vec3& enemy) const {
    return std::any_of(tried_.begin(), tried_.end(), [&](const Tried& t) {
      return t.cell == cell && glm::length(math::Vec2(t.enemy.x - enemy.x, t.enemy.z - enemy.z)) < 3.0f;
    });
  }

  // Follows the planned path: toward the farthest of the next cells a straight walk reaches, jumping
  // where the path climbs; near its end it looks where the enemy should show. False when it got stuck
  // (the way needs planning again) or found, at the end, that the enemy does not show from there.
  bool Walk(input::ScriptedInput& in, const math::Vec3& feet, const render::Camera& camera,
            const fps::MouseLook* look, const fps::CameraRig* rig) {
    const math::Vec3 forward = camera.transform().forward();
    const math::Vec3 eye = camera.transform().position();
    if (path_.empty()) {
      // No way known (no grid): straight at the nearest enemy, jumping over what is low.
      const Sighting& s = sightings_.front();
      Turn(in, math::DeltaAngle(YawOf(forward), YawOf(s.at - eye)), -PitchOf(forward), look, rig);
      in.move = {0, 1};
      in.sprint = true;
      if (++sinceJump_ > 60) {
        in.jump = true;
        sinceJump_ = 0;
      }
      return true;
    }
    auto flat = [](const math::Vec3& a, const math::Vec3& b) {
      return glm::length(math::Vec2(a.x - b.x, a.z - b.z));
    };
    // Catch up with the path: the nearest of the next cells is where the bot is now.
    const std::size_t ahead = std::min(path_.size(), pathIndex_ + 8);
    for (std::size_t j = pathIndex_ + 1; j < ahead; ++j) {
      if (flat(grid_.Centre(path_[j]), feet) < flat(grid_.Centre(path_[pathIndex_]), feet)) pathIndex_ = j;
    }
    const float cell = grid_.options().cell;
    if (pathIndex_ + 1 < path_.size() && flat(grid_.Centre(path_[pathIndex_]), feet) < 0.5f * cell)
      ++pathIndex_;
    const math::Vec3 last = grid_.Centre(path_.back());
    const bool arrived = pathIndex_ + 1 >= path_.size() && flat(last, feet) < 0.75f * cell;
    const double now = eng_.time().time;

    math::Vec3 steer = grid_.Centre(path_[pathIndex_]);
    for (std::size_t j = std::min(path_.size(), pathIndex_ + 12); j-- > pathIndex_ + 1;) {
      if (grid_.StraightWalk(feet, grid_.Centre(path_[j]))) {
        steer = grid_.Centre(path_[j]);
        break;
      }
    }
    float remaining = flat(feet, steer);
    for (std::size_t j = pathIndex_ + 1; j < path_.size(); ++j)
      remaining += flat(grid_.Centre(path_[j - 1]), grid_.Centre(path_[j]));

    // Near the end, the view goes where the enemy should show; on the way, it looks along the walk.
    const math::Vec3 lookAt = remaining < kLookAhead ? goalLook_ : math::Vec3(steer.x, eye.y, steer.z);
    const float yawError = math::DeltaAngle(YawOf(forward), YawOf(lookAt - eye));
    const float pitchError = (remaining < kLookAhead ? PitchOf(lookAt - eye) : 0.0f) - PitchOf(forward);
    Turn(in, std::clamp(yawError, -kSweepDegrees * 3, kSweepDegrees * 3) / 0.6f, pitchError, look, rig);

    if (arrived) {
      // There, and no enemy in sight after a while: the place does not show this one.
      if (arrivedSince_ < 0) arrivedSince_ = now;
      if (now - arrivedSince_ > kLookoutSeconds && std::abs(yawError) < 10.0f) {
        tried_.push_back({path_.back(), goalLook_, now});
        lastSeen_.reset();  // not there any more
        arrivedSince_ = now;
        return false;
      }
      stuckFrom_ = feet;
      stuckSince_ = now;
      return true;
    }
    // The walk, in the view's own axes: the bot may look one way and walk another.
    const float walkError = math::DeltaAngle(YawOf(forward), YawOf(steer - feet)) * math::kDegToRad;
    in.move = {std::sin(walkError), std::cos(walkError)};
    in.sprint = std::abs(walkError) < 0.5f;
    const int next = path_[std::min(pathIndex_ + 1, path_.size() - 1)];
    const bool climb = grid_.Top(path_[pathIndex_]) > feet.y + grid_.options().stepHeight * 0.8f ||
                       (flat(grid_.Centre(next), feet) < 1.5f * cell &&
                        grid_.Top(next) > feet.y + grid_.options().stepHeight * 0.8f);
    ++sinceJump_;
    if (climb && sinceJump_ > 20) {
      in.jump = true;
      sinceJump_ = 0;
    }
    // Stuck: barely moved for a second. Something the grid does not know stands ahead: keep off its
    // cell for a while, jump, and plan again.
    if (flat(feet, stuckFrom_) > 0.5f) {
      stuckFrom_ = feet;
      stuckSince_ = now;
    } else if (now - stuckSince_ > 1.0) {
      const int cellAhead = grid_.CellAt(
          feet +
          glm::normalize(math::Vec3(steer.x - feet.x, 0, steer.z - feet.z) + math::Vec3(1e-4f, 0, 0)) * cell);
      if (cellAhead == path_.back()) {
        tried_.push_back({path_.back(), goalLook_, now});  // the lookout itself cannot be reached
      } else if (cellAhead >= 0 && cellAhead != grid_.CellAt(feet)) {
        grid_.Block(cellAhead);
        blocked_.emplace_back(cellAhead, now + kBlockSeconds);
      }
      if (sinceJump_ > 20) {
        in.jump = true;
        sinceJump_ = 0;
      }
      stuckFrom_ = feet;
      stuckSince_ = now;
      return false;
    }
    return true;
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

  // Shots as the weapon in hand fires them (a player hears and sees every one): each new shot time,
  // read the way the view model reads it for its kick.
  void CountShots() {
    const fps::WeaponSlot* weapon = fps::WeaponInventory::InHand(eng_.FindFirst<fps::WeaponInventory>());
    if (!fps::WeaponConfigSource::Read(weapon, shotConfig_)) return;
    if (weapon == lastWeapon_ && shotConfig_.shootStartTime != lastShotTime_) ++report_.shotsFired;
    lastWeapon_ = weapon;
    lastShotTime_ = shotConfig_.shootStartTime;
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
  fps::WeaponFrameworkConfig shotConfig_;
  const fps::WeaponSlot* lastWeapon_ = nullptr;
  float lastShotTime_ = 0;
  int sinceTrigger_ = kTriggerGap;
  int sinceZoom_ = kZoomHold;
  int sinceReload_ = 0;
  int lastFullMagazine_ = 0;
  float sweptDegrees_ = 0;
  float walkTurn_ = 0;
  int walkFrames_ = 0;
  int sinceJump_ = 0;
  // The walk: the level's grid, the planned cells and how far along them the bot is, where it will look
  // at the end, and what it learnt on the way.
  WalkGrid grid_;
  bool gridTried_ = false;
  float eyeHeight_ = 1.6f;
  float mapRange_ = 60.0f;
  std::vector<Sighting> sightings_;
  std::vector<math::Vec3> looks_;  // the points a lookout must see
  std::vector<int> path_;
  std::size_t pathIndex_ = 0;
  math::Vec3 goalLook_{0, 0, 0};
  double nextPlan_ = 0;
  double arrivedSince_ = -1;
  int goalCell_ = -1;
  std::vector<Tried> tried_;
  std::optional<math::Vec3> lastSeen_;  // where the last enemy in sight stood
  bool exploring_ = false;
  std::vector<math::Vec3> explored_;
  std::vector<std::pair<int, double>> blocked_;  // cell, until
  math::Vec3 stuckFrom_{0, 0, 0};
  double stuckSince_ = 0;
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
  if (P::GetFAR() <= 0) P::SetFAR(P::kFirstRunFAR);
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
