/*
 * Drives a level as a series of timed waves. Begin() starts the first warm-up, Tick() counts it
 * down and spawns the wave, and WaveCleared() starts the next warm-up or finishes the run. The
 * phase decides which of these steps may act, and currentWave picks the wave's size. Begin() must
 * come first, because it supplies the level whose areas the enemies come from.
 */
#include "level/WaveSurvival.h"

#include <cmath>
#include <string>

#include "level/Area.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

[[maybe_unused]] static const bool kPhaseNames =
    engine::RegisterEnum<WaveSurvival::Phase>({{"Idle", WaveSurvival::Phase::Idle},
                                               {"WarmUp", WaveSurvival::Phase::WarmUp},
                                               {"Fighting", WaveSurvival::Phase::Fighting},
                                               {"Done", WaveSurvival::Phase::Done}});

engine::Ref<WaveSurvival> WaveSurvival::instance;

namespace {

void Set(const engine::Ref<ui::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

WaveSurvival* WaveSurvival::Running() {
  WaveSurvival* w = instance.Get();
  // A component that exists but is disabled or inactive counts as not running, so callers get
  // null.
  return w && w->IsActiveAndEnabled() ? w : nullptr;
}

void WaveSurvival::OnCreate() {
  instance = this;
}

void WaveSurvival::Begin(LevelManager& level, int playerArea) {
  level_ = &level;
  playerArea_ = playerArea;
  // StartWarmUp() raises this to 1, so the first wave uses waveSizes[0].
  currentWave = 0;
  StartWarmUp();
}

void WaveSurvival::StartWarmUp() {
  ++currentWave;
  phase = Phase::WarmUp;
  warmupLeft = warmupSeconds;
  // The displayed seconds are clamped to zero or more, so -1 matches none of them and forces the
  // warm-up text to be written again.
  shownSeconds_ = -1;
  Show(warmupObj, true);
  Show(warmupObjShadow, true);
  ShowTexts();
}

void WaveSurvival::ShowTexts() {
  const std::string wave = std::to_string(currentWave) + " / " + std::to_string(waveSizes.size());
  Set(waveText, wave);
  Set(waveTextShadow, wave);
  // Rounding up keeps a started second on display: 7.2 seconds left shows 8, and 0 appears only
  // when the time is up. The text is rewritten only when this whole number changes.
  const int seconds = static_cast<int>(std::ceil(std::max(warmupLeft, 0.0f)));
  if (seconds != shownSeconds_) {
    shownSeconds_ = seconds;
    Set(warmupText, std::to_string(seconds));
    Set(warmupTextShadow, std::to_string(seconds));
  }
}

void WaveSurvival::Tick() {
  if (phase != Phase::WarmUp) return;
  warmupLeft -= engine().time().deltaTime;
  ShowTexts();
  // SpawnWave() leaves the WarmUp phase, so the test at the top stops later ticks from spawning
  // the same wave again.
  if (warmupLeft <= 0) SpawnWave();
}

void WaveSurvival::SpawnWave() {
  phase = Phase::Fighting;
  Show(warmupObj, false);
  Show(warmupObjShadow, false);
  LevelManager* level = level_.Get();
  // A wave number outside the list gives size 0, which the check below handles without spawning.
  const int size = currentWave >= 1 && currentWave <= static_cast<int>(waveSizes.size())
                       ? waveSizes[static_cast<std::size_t>(currentWave - 1)]
                       : 0;
  std::vector<Area*> areas;
  if (level)
    for (int i = 0; i < static_cast<int>(level->areas.size()); ++i)
      if (Area* a = level->areas[static_cast<std::size_t>(i)].Get(); a && i != playerArea_)
        areas.push_back(a);
  if (areas.empty() || size <= 0) {
    engine::Log::Error("WaveSurvival " + gameObject().Path() + ": wave " + std::to_string(currentWave) +
                       " has no area other than the player's to come from; the level ends as cleared");
    // From here Tick() does nothing and WaveCleared() returns false.
    phase = Phase::Done;
    return;
  }
  // Every wave comes from all sides: its enemies are dealt across the areas in turn, from a random first one.
  const int first = engine().random().Range(0, static_cast<int>(areas.size()));
  // With 3 areas, first 2 and size 5, the areas are used in the order 2, 0, 1, 2, 0, so their
  // shares differ by at most one enemy.
  for (int n = 0; n < size; ++n)
    areas[static_cast<std::size_t>((first + n) % static_cast<int>(areas.size()))]->SpawnEnemies(1);
}

bool WaveSurvival::WaveCleared() {
  switch (phase) {
    case Phase::Idle:
    case Phase::Done:
      return false;
    case Phase::WarmUp:
      return true;  // nothing of this wave has come yet
    case Phase::Fighting:
      break;
  }
  // With five waves, clearing wave 4 starts the warm-up of wave 5; clearing wave 5 fails this test
  // and ends the run.
  if (currentWave < static_cast<int>(waveSizes.size())) {
    StartWarmUp();
    return true;
  }
  phase = Phase::Done;
  return false;
}

void WaveSurvival::Describe(engine::TypeBuilder<WaveSurvival>& b) {
  using W = WaveSurvival;
  b.Field("waveSizes", &W::waveSizes)
      .Field("warmupSeconds", &W::warmupSeconds)
      .Field("waveText", &W::waveText)
      .Field("waveTextShadow", &W::waveTextShadow)
      .Field("warmupText", &W::warmupText)
      .Field("warmupTextShadow", &W::warmupTextShadow)
      .Field("warmupObj", &W::warmupObj)
      .Field("warmupObjShadow", &W::warmupObjShadow)
      .Field("phase", &W::phase)
      .Field("currentWave", &W::currentWave)
      .Field("warmupLeft", &W::warmupLeft);
}

LONGSHOT_REGISTER(WaveSurvival);

}  // namespace game
