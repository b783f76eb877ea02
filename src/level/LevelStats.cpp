/*
 * Counts the player's shots, hits and kills and turns them into HUD feedback and end-screen text.
 * The Record calls update the counters at once, while Tick polls the player, the weapon in hand
 * and the enemy population, and rewrites the weapon and enemy labels only on a change. RecordShot
 * must come before the RecordHit calls of the same shot, because the shot count identifies that
 * shot. The banner and the hit arrows each store an end time, with -1 meaning that none is
 * running.
 */
#include "level/LevelStats.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "level/EnemyManager.h"
#include "level/Visibility.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/render/Camera.h"

namespace game {

engine::Ref<LevelStats> LevelStats::instance;

namespace {

void Write(const engine::Ref<ui::Text>& label, std::string_view value) {
  if (ui::Text* t = label.Get()) t->SetText(value);
}

std::string Clock(float seconds) {
  // Negative times read "00:00" and fractions are cut, so 125.9 gives 125 whole seconds and
  // "02:05".
  const int whole = static_cast<int>(std::max(0.0f, seconds));
  char out[16];
  std::snprintf(out, sizeof out, "%02d:%02d", whole / 60, whole % 60);
  return out;
}

}  // namespace

void LevelStats::OnCreate() {
  instance = this;
  SetShown(killBanner, false);
}

void LevelStats::RecordShot() {
  ++shots;
}

void LevelStats::RecordHit(bool headshot, bool killed) {
  // A shotgun's pellets, or a body zone and the character it belongs to, are one shot's hits.
  if (lastHitShot_ != shots) {
    // With `shots` at 7, the first pellet to strike stores 7 and adds a hit; the other pellets
    // find 7 already stored and add none.
    lastHitShot_ = shots;
    ++hits;
  }
  // Headshots keep their own mark, so a body hit that is reported first does not stop a head hit
  // of the same shot from counting.
  if (headshot && lastHeadShot_ != shots) {
    lastHeadShot_ = shots;
    ++headshots;
  }
  if (!killed) return;
  // Kills count per call, not per shot, so one shot that kills two enemies adds two.
  ++kills;
  Write(killBanner, headshot ? "HEADSHOT" : "ENEMY DOWN");
  if (ui::Text* banner = killBanner.Get())
    banner->color = headshot ? math::Color{1, 0.84f, 0.25f, 1} : math::Color{1, 1, 1, 1};
  SetShown(killBanner, true);
  // A further kill while the banner is up moves the end time on, so the banner stays for the full
  // interval after the latest kill.
  bannerUntil_ = engine().time().unscaledTime + kBannerSeconds;
  if (audio::AudioSource* sound = callSound.Get()) {
    const std::string& clip = headshot ? headshotClip : killClip;
    if (!clip.empty()) sound->PlayOneShot(clip);
  }
}

int LevelStats::AccuracyPercent() const {
  // The 100.0 keeps the division in floating point: 2 hits in 3 shots give 66.67, rounded to 67.
  // Testing `shots` first avoids a division by zero.
  return shots > 0 ? static_cast<int>(std::lround(100.0 * hits / shots)) : 0;
}

void LevelStats::ShowComplete() {
  runSeconds = static_cast<float>(engine().time().timeSinceLevelLoad);
  Write(statsText, "Shots " + std::to_string(shots) + "   Hits " + std::to_string(hits) + "   Headshots " +
                       std::to_string(headshots));
  Write(accuracyText, "Accuracy " + std::to_string(AccuracyPercent()) + "%   Time " + Clock(runSeconds));
}

void LevelStats::ShowFail(bool timeOver) {
  runSeconds = static_cast<float>(engine().time().timeSinceLevelLoad);
  std::string reason = "You were killed.";
  // Time over wins over any earlier damage. Otherwise the search includes inactive objects, so a
  // player already switched off is still found; with no player, or with cause Other, the general
  // sentence stays.
  if (timeOver) {
    reason = "The clock ran out before the job was done.";
  } else if (const auto* player =
                 engine().FindFirst<fps::PlayerController>(engine::FindMode::kIncludeInactive)) {
    switch (player->lastDamageCause) {
      case fps::DamageCause::Shot:
        reason = "Shot down by an enemy.";
        break;
      case fps::DamageCause::Blast:
        reason = "Caught in a blast.";
        break;
      case fps::DamageCause::Fall:
        reason = "Killed by a fall.";
        break;
      case fps::DamageCause::Other:
        break;
    }
  }
  Write(failReasonText, reason);
  SetShown(failReasonText, true);
}

template <class T>
T* LevelStats::Cached(engine::Ref<T>& kept) const {
  // An inactive or vanished object triggers a new search. Its result may be null, in which case
  // the next call searches again.
  if (T* t = kept.Get(); t && t->gameObject().activeInHierarchy()) return t;
  kept.Reset(engine().FindFirst<T>());
  return kept.Get();
}

void LevelStats::FollowPlayerHits() {
  const auto* player = Cached(player_);
  const double now = engine().time().time;
  engine::GameObject* arrows = hitDirection.Get();
  // Expiry comes before the player test below, so the arrows go out even when no player is found.
  if (arrows && hitDirectionUntil_ >= 0 && now >= hitDirectionUntil_) {
    hitDirectionUntil_ = -1;
    for (std::size_t i = 0; i < arrows->childCount(); ++i)
      arrows->child(i)->SetActive(false);
  }
  if (!player || player->lastDamageTime < 0 || player->lastDamageTime == lastPlayerDamage_) return;
  // Marked as handled before the early returns below; otherwise a hit without arrows or a usable
  // direction would play its sound again on the next tick.
  lastPlayerDamage_ = player->lastDamageTime;
  if (audio::AudioSource* sound = callSound.Get(); sound && !playerHitClip.empty())
    sound->PlayOneShot(playerHitClip);
  if (!arrows) return;
  const render::Camera* camera = render::Camera::main(engine());
  const engine::Transform& view = camera ? camera->transform() : player->transform();
  math::Vec3 to = player->lastDamageFrom - view.position();
  math::Vec3 forward = view.forward();
  // Dropping the height leaves only the heading, so looking up or down does not change the side.
  to.y = forward.y = 0;
  if (glm::length(to) < 1e-3f || glm::length(forward) < 1e-3f) return;  // a blast at the feet: no side
  // Headings are measured from +z toward +x: with the view along +z and the damage coming from +x
  // they are 0 and 90, so the bearing is 90 and "Right" shows.
  const float bearing = math::DeltaAngle(std::atan2(forward.x, forward.z) * math::kRadToDeg,
                                         std::atan2(to.x, to.z) * math::kRadToDeg);
  const char* side = std::abs(bearing) <= 45    ? "Front"
                     : std::abs(bearing) >= 135 ? "Back"
                     : bearing > 0              ? "Right"
                                                : "Left";
  for (std::size_t i = 0; i < arrows->childCount(); ++i)
    arrows->child(i)->SetActive(arrows->child(i)->name() == side);
  hitDirectionUntil_ = now + kHitDirectionSeconds;
}

void LevelStats::ShowWeaponName() {
  if (!weaponNameText) return;
  const auto* inventory = Cached(inventory_);
  const engine::GameObject* object = inventory ? inventory->CurrentWeaponObject() : nullptr;
  if (object == shownWeapon_) return;
  // This pointer serves only for the comparison above and is never read through.
  shownWeapon_ = object;
  std::string name;
  const fps::WeaponSlot* slot = fps::WeaponInventory::InHand(inventory);
  if (object && slot && !slot->IsUnarmed()) {
    const std::string& raw = object->name();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      // A space goes in only where a capital follows a lower-case letter, so "AK47" stays one
      // word. The casts are needed because the <cctype> functions do not accept negative char
      // values.
      if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
          std::islower(static_cast<unsigned char>(raw[i - 1])))
        name += ' ';
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  // With no weapon object or an unarmed slot `name` is still empty, which clears the label.
  Write(weaponNameText, name);
}

void LevelStats::Tick() {
  FollowPlayerHits();
  ShowWeaponName();
  if (bannerUntil_ >= 0 && engine().time().unscaledTime >= bannerUntil_) {
    bannerUntil_ = -1;
    SetShown(killBanner, false);
  }
  const EnemyManager* population = EnemyManager::instance.Get();
  if (!population) return;
  int alive = 0;
  for (const auto& e : population->activeEnemies)
    if (e.Get()) ++alive;
  // `enemiesLeft` starts at -1, so the first count is written even when it is 0.
  if (alive == enemiesLeft) return;
  enemiesLeft = alive;
  Write(enemiesLeftText, "ENEMIES LEFT " + std::to_string(alive));
}

void LevelStats::Describe(engine::TypeBuilder<LevelStats>& b) {
  b.Field("statsText", &LevelStats::statsText)
      .Field("accuracyText", &LevelStats::accuracyText)
      .Field("failReasonText", &LevelStats::failReasonText)
      .Field("enemiesLeftText", &LevelStats::enemiesLeftText)
      .Field("killBanner", &LevelStats::killBanner)
      .Field("hitDirection", &LevelStats::hitDirection)
      .Field("weaponNameText", &LevelStats::weaponNameText)
      .Field("playerHitClip", &LevelStats::playerHitClip)
      .Field("callSound", &LevelStats::callSound)
      .Field("headshotClip", &LevelStats::headshotClip)
      .Field("killClip", &LevelStats::killClip)
      .Field("shots", &LevelStats::shots)
      .Field("hits", &LevelStats::hits)
      .Field("headshots", &LevelStats::headshots)
      .Field("kills", &LevelStats::kills)
      .Field("enemiesLeft", &LevelStats::enemiesLeft)
      .Field("runSeconds", &LevelStats::runSeconds);
  b.Op("RecordShot", &LevelStats::RecordShot).Op("ShowComplete", &LevelStats::ShowComplete);
}

LONGSHOT_REGISTER(LevelStats);

}  // namespace game
