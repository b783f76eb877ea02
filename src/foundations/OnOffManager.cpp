/*
 * Plays a click sound and switches scene objects on or off for button handlers, while a second
 * component lets an object deactivate itself or disable its own animator.
 */
#include "foundations/OnOffManager.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace game {

LONGSHOT_REGISTER(OnOffManager);
LONGSHOT_REGISTER(HideOwnObject);

void OnOffManager::SetFasle(engine::GameObject* g) {
  if (buttonAudioSource) buttonAudioSource->Play();
  if (g) g->SetActive(false);
}

void OnOffManager::SetActive(engine::GameObject* g) {
  if (buttonAudioSource) buttonAudioSource->Play();
  if (g) g->SetActive(true);
}

void HideOwnObject::HideThis() {
  gameObject().SetActive(false);
}

// An object without an animator is left alone.
void HideOwnObject::HideAnimator() {
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) animator->SetEnabled(false);
}

}  // namespace game
