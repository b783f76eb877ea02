#pragma once
// WaveSurvival: the "Wave Survival" game type. It sits in the scene's wave-survival NPC group, so it runs
// exactly when the pause menu activated that group for the stored "Game Type" 2.
//
// - At the level's hand-over the level configuration spawns only the player and calls Begin(): the story's
//   own population is replaced by five waves (`waveSizes`: 3, 5, 7, 9 and 11 enemies) drawn from the level's
//   areas other than the player's.
// - Each wave follows a warm-up of `warmupSeconds` of scaled time (a pause holds it), shown by the HUD's
//   warm-up readout counting down; the wave readout shows "2 / 5" from the warm-up of that wave on.
// - The registry's death operation asks WaveCleared() when it runs empty: while waves remain, the next
//   warm-up starts and the level goes on (true); after the last wave it returns false and the level is
//   complete as in the story, with the level's reward. During a warm-up an empty registry (a mine going off)
//   ends nothing.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace game {

class LevelManager;

class WaveSurvival : public engine::Component {
 public:
  enum class Phase { Idle = 0, WarmUp = 1, Fighting = 2, Done = 3 };

  static engine::Ref<WaveSurvival> instance;

  std::vector<int> waveSizes{3, 5, 7, 9, 11};
  float warmupSeconds = 8;
  engine::Ref<ui::Text> waveText, waveTextShadow, warmupText, warmupTextShadow;
  // The warm-up readout's objects (value and shadow), shown only during a warm-up.
  engine::Ref<engine::GameObject> warmupObj, warmupObjShadow;

  // Reports.
  Phase phase = Phase::Idle;
  int currentWave = 0;  // 1-based once the first warm-up starts
  float warmupLeft = 0;

  // The wave-survival group is active in this scene: the level spawns waves instead of its population.
  static WaveSurvival* Running();

  void Begin(LevelManager& level, int playerArea);
  bool WaveCleared();

  void OnCreate() override;
  void Tick() override;

  static void Describe(engine::TypeBuilder<WaveSurvival>& b);

 private:
  void StartWarmUp();
  void SpawnWave();
  void ShowTexts();

  engine::Ref<LevelManager> level_;
  int playerArea_ = -1;
  int shownSeconds_ = -1;
};

}  // namespace game
