#include "level/EnemySkill.h"

#include <algorithm>
#include <array>

#include "foundations/PlayerPrefsManager.h"
#include "platform/engine/GameObject.h"
#include "platform/fps/NpcAi.h"
#include "platform/fps/NpcAttacker.h"

namespace game {
namespace {

// By difficulty: easy, medium, hard, impossible.
constexpr std::array<float, 4> kAccuracy = {0.1f, 0.25f, 0.5f, 0.7f};
constexpr std::array<float, 4> kReaction = {2.5f, 1.8f, 1.1f, 0.6f};
constexpr std::array<int, 4> kBurst = {2, 3, 4, 5};
constexpr std::array<float, 4> kPause = {6.0f, 5.5f, 3.5f, 2.0f};
// What the last level of a story adds to the aim and takes off the waits.
constexpr float kLateAccuracy = 0.2f;
constexpr float kLateReactionCut = 0.4f;
constexpr float kLatePauseCut = 0.3f;
constexpr float kCoverRadius = 4.0f;
// Degrees of aim error at accuracy 0: wide, so that accuracy spans a newcomer's to a marksman's aim.
constexpr float kMaxSpread = 12.0f;
// Story one has 12 levels, story two 10.
constexpr int kStoryOneLevels = 12;
constexpr int kStoryTwoLevels = 10;

}  // namespace

EnemySkill EnemySkill::For(int difficulty, int level, int levelCount) {
  const auto d = static_cast<std::size_t>(std::clamp(difficulty, 0, 3));
  const float late =
      levelCount > 1
          ? std::clamp((static_cast<float>(level) - 1) / static_cast<float>(levelCount - 1), 0.0f, 1.0f)
          : 0.0f;
  EnemySkill skill;
  skill.accuracy = std::min(1.0f, kAccuracy[d] + kLateAccuracy * late);
  skill.reactionTime = kReaction[d] * (1 - kLateReactionCut * late);
  skill.burstShots = kBurst[d];
  skill.burstPause = kPause[d] * (1 - kLatePauseCut * late);
  skill.coverRadius = kCoverRadius;
  skill.maxSpread = kMaxSpread;
  return skill;
}

std::optional<EnemySkill> EnemySkill::FromStore() {
  using Prefs = PlayerPrefsManager;
  if (!Prefs::HasGameDifficulty()) return std::nullopt;
  const bool storyTwo = Prefs::GetMap() == 2;
  const int level = storyTwo ? Prefs::GetCurrentLevelOfStoryTwo() : Prefs::GetCurrentLevelOfStoryOne();
  return For(Prefs::GetGameDifficulty(), level, storyTwo ? kStoryTwoLevels : kStoryOneLevels);
}

void EnemySkill::ApplyTo(engine::GameObject& enemy) const {
  if (auto* ai = enemy.GetComponentInChildren<fps::NpcAi>(true)) {
    ai->reactionTime = reactionTime;
    ai->burstShots = burstShots;
    ai->burstPause = burstPause;
    ai->coverRadius = coverRadius;
  }
  if (auto* gun = enemy.GetComponentInChildren<fps::NpcAttacker>(true)) {
    gun->accuracy = accuracy;
    gun->maxSpread = maxSpread;
  }
}

}  // namespace game
