#pragma once
// The framework's export table: the only way the first-person framework calls into the game.
//
// The framework is platform code and never includes a game folder. Where a framework role must hand
// something to the game (the player died) or needs something only the game knows (which objects make up
// the HUD of the loaded scene), it calls through this table. The game fills it once, from a static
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
};

// Process-wide; the game fills it from a static initializer in src/level. Tests may replace entries and
// must put back what they found.
GameExports& Exports();

}  // namespace fps
