/*
 * Turns the player's entry into the trigger into a timed hint while the key is missing, otherwise
 * into the level's delayed complete end.
 */
#include "level/Hostage.h"

#include "level/GameStateManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void Hostage::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  GameStateManager* controller = GameStateManager::instance.Get();
  if (!haveKey) {
    if (controller) controller->SetObjectiveInGameplay(msg, kHintSeconds);
    return;
  }
  if (hostageAnim) hostageAnim->SetTrigger("Free");
  // The delayed completion is scheduled on the controller, not here, so it does not need this
  // object to stay active.
  gameObject().SetActive(false);
  if (controller)
    controller->LevelCompleted(kCompleteDelay);
  else
    engine::Log::Error("Hostage: the scene has no GameStateManager; freeing the hostage completes nothing");
}

LONGSHOT_REGISTER(Hostage);

}  // namespace game
