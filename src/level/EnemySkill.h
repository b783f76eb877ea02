#pragma once
// EnemySkill: how well the enemies of a level shoot, from the stored difficulty and the level number.
//
// The difficulty (0 easy … 3 impossible) sets the enemies' aim, how long they take from noticing the
// player to the first shot, and how long they hold fire between bursts; later levels of a story sharpen
// all three a little. Every enemy also shouts, shows a muzzle glint and looks for cover when it notices
// the player, so a player who is not looking still gets a warning before the first shot.
//
// A store that never held a difficulty (a bare test store; the boot stores one on the first run) leaves
// the enemies as their template authors them.
#include <optional>

namespace engine {
class GameObject;
}

namespace game {

struct EnemySkill {
  float accuracy = 0;
  float reactionTime = 0;
  int burstShots = 0;
  float burstPause = 0;
  float coverRadius = 0;
  float maxSpread = 0;

  // The skill of `difficulty` (clamped to 0…3) at `level` (1-based) of a story of `levelCount` levels.
  static EnemySkill For(int difficulty, int level, int levelCount);
  // The skill of the stored difficulty and the current level of the stored story; none without a stored
  // difficulty.
  static std::optional<EnemySkill> FromStore();
  // Sets the enemy's NpcAi and NpcAttacker (the first of each on it or below it).
  void ApplyTo(engine::GameObject& enemy) const;
};

}  // namespace game
