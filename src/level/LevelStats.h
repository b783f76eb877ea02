#pragma once
// LevelStats: what the player's shooting did in this run, and the feedback that says so at a glance.
//
// - The weapon reports every shot it fires (RecordShot) and every shot that struck a living enemy
//   (RecordHit; the pellets of one shot count once, a head zone makes it a headshot, a kill reports it).
// - A kill shows `killBanner` ("HEADSHOT" or "ENEMY DOWN") for kBannerSeconds of real time (so a slowed
//   bullet camera does not hold it) and plays `headshotClip` or `killClip` on `callSound`.
// - `enemiesLeftText` reads "ENEMIES LEFT n" while the population has enemies to count; it changes only
//   when the count does.
// - A hit on the player plays `playerHitClip` and shows, for kHitDirectionSeconds, the one child of
//   `hitDirection` that points where the shot came from (named Front, Back, Left, Right; ahead means
//   within 45 degrees of the view's heading).
// - The controller's end calls fill the end screens: ShowComplete writes the shots, hits, headshots,
//   accuracy and time lines; ShowFail writes the reason, one per cause (shot, blast, fall, time over).
// - OnCreate publishes it as `instance`. Every reference is optional.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/WeaponInventory.h"
#include "platform/ui/Text.h"

namespace game {

class LevelStats : public engine::Component {
 public:
  static engine::Ref<LevelStats> instance;
  static constexpr float kBannerSeconds = 1.6f;
  static constexpr float kHitDirectionSeconds = 1.2f;

  engine::Ref<ui::Text> statsText;     // the complete screen: shots, hits, headshots
  engine::Ref<ui::Text> accuracyText;  // the complete screen: accuracy and time
  engine::Ref<ui::Text> failReasonText;
  engine::Ref<ui::Text> enemiesLeftText;
  engine::Ref<ui::Text> killBanner;
  engine::Ref<engine::GameObject> hitDirection;
  // The name of the weapon in hand, beside its ammunition ("SNIPER RIFLE" for the object SniperRifle).
  engine::Ref<ui::Text> weaponNameText;
  engine::Ref<audio::AudioSource> callSound;
  std::string headshotClip;
  std::string killClip;
  std::string playerHitClip;

  // --- reports ---------------------------------------------------------------------------------------------
  int shots = 0;
  int hits = 0;
  int headshots = 0;
  int kills = 0;
  int enemiesLeft = -1;  // as last shown; -1 before the first count
  float runSeconds = 0;  // the run's game time, as of the end screen

  void RecordShot();
  void RecordHit(bool headshot, bool killed);
  void ShowComplete();
  // `timeOver`: the countdown ran out; otherwise the player died and the last damage's cause is named.
  void ShowFail(bool timeOver);
  // The accuracy in whole percent (0 with no shots).
  int AccuracyPercent() const;

  void OnCreate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<LevelStats>& b);

 private:
  void FollowPlayerHits();
  void ShowWeaponName();
  // The first active one in the scene, kept while its object stays active (a search of every object
  // each frame cost more than the rest of the HUD).
  template <class T>
  T* Cached(engine::Ref<T>& kept) const;

  engine::Ref<fps::PlayerController> player_;
  engine::Ref<fps::WeaponInventory> inventory_;

  int lastHitShot_ = -1;
  float lastPlayerDamage_ = -1;
  double hitDirectionUntil_ = -1;
  int lastHeadShot_ = -1;
  double bannerUntil_ = -1;
  const engine::GameObject* shownWeapon_ = nullptr;
};

}  // namespace game
