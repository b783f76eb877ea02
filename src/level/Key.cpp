/*
 * Turns the player's touch into a flag on `hostage`; with none set it logs the error and the key's
 * object still hides.
 */
#include "level/Key.h"

#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"

namespace game {

void Key::OnTriggerEnter(physics::Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (hostage)
    hostage->haveKey = true;
  else
    engine::Log::Error("Key " + gameObject().Path() + ": no hostage is set; the key opens nothing");
  gameObject().SetActive(false);
}

LONGSHOT_REGISTER(Key);

}  // namespace game
