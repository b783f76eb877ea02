// Fills the framework's export table: the first-person framework reaches the game only through it.
//
// Filled by a static initializer so that the table is complete before any scene loads; Exports() is a
// function-local static, so the order of static initialization between the two modules does not matter.
#include "foundations/PlayerPrefsManager.h"
#include "level/GameStateManager.h"
#include "level/PlayerUIManager.h"
#include "platform/engine/Log.h"
#include "platform/fps/GameExports.h"
#include "platform/store/DefaultStore.h"

namespace game {
namespace {

// The delay between the player's death and the fail screen, in scaled seconds.
constexpr float kFailDelay = 3;

bool FillExports() {
  fps::GameExports& exports = fps::Exports();
  exports.playerDied = [](fps::PlayerController&) {
    if (GameStateManager::instance)
      GameStateManager::instance->LevelFailed(kFailDelay);
    else
      engine::Log::Error("The player died in a scene without a GameStateManager; no fail screen follows");
  };
  exports.hud = []() -> std::optional<fps::HudRefs> {
    if (!PlayerUIManager::instance) return std::nullopt;
    return PlayerUIManager::instance->Hud();
  };
  exports.gameType = [] { return store::DefaultStore().GetInt(PlayerPrefsManager::kGameTypeKey, 0); };
  exports.selectedGun = &PlayerPrefsManager::GetCurrentlySelectedGun;
  exports.farClip = &PlayerPrefsManager::GetFAR;
  exports.sensitivity = &PlayerPrefsManager::GetSensitivity;
  return true;
}

[[maybe_unused]] const bool kExportsFilled = FillExports();

}  // namespace
}  // namespace game
