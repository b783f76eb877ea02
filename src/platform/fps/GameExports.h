#pragma once
// The framework's export table: the only way the first-person framework calls into the game.
//
// The framework is platform code and never includes a game folder. Where a framework role must hand
// something to the game (the player died) or needs something only the game knows (which objects make up
// the HUD of the loaded scene, the player's stored settings: only the game's progress-store facade names
// store keys), it calls through this table. The game fills it once, from a static
// initializer in its own code, before any scene loads; an entry left empty is skipped (and logged where
// skipping changes what the player sees).
#include <functional>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"

namespace fps {

class PlayerController;

// The HUD objects the player controller copies at its creation. Any of them may be none: the controller
// tests each before use.
struct HudRefs {
  engine::Ref<engine::GameObject> canvasObj, painFadeObj, levelLoadFadeObj, healthUiObj, healthUiObjShadow,
      ammoUiObj, ammoUiObjShadow, hungerUiObj, hungerUiObjShadow, thirstUiObj, thirstUiObjShadow, helpGuiObj,
      helpGuiObjShadow, waveUiObj, waveUiObjShadow, warmupUiObj, warmupUiObjShadow, crosshairUiObj;
  engine::Ref<ui::Image> crosshairUiImage;
  engine::Ref<ui::RectLayout> crosshairUiRect;
  engine::Ref<engine::GameObject> hitmarkerUiObj;
};

struct GameExports {
  // Called once when the player dies (the game schedules its fail end:
  // GameStateManager::instance->LevelFailed(3)).
  std::function<void(class PlayerController&)> playerDied;
  // The HUD of the loaded scene (the game returns PlayerUIManager::instance's references), or nothing.
  std::function<std::optional<HudRefs>()> hud;

  // The player's stored settings, as the progress store holds them (0 when never stored). An empty entry
  // reads as 0.
  std::function<int()> gameType;       // the game mode: 2 is wave survival
  std::function<int()> selectedGun;    // the chosen weapon's index (slot index - 1)
  std::function<int()> farClip;        // the view distance in metres; 0: keep the authored far clip
  std::function<float()> sensitivity;  // the look sensitivity; 0: keep the authored one
};

// An entry's answer, or 0 when the game left it empty.
template <class T>
T Stored(const std::function<T()>& entry) {
  return entry ? entry() : T{};
}

// Process-wide; the game fills it from a static initializer in src/level. Tests may replace entries and
// must put back what they found.
GameExports& Exports();

}  // namespace fps
