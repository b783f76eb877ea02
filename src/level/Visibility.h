#pragma once
// Showing and hiding the scene objects that the level's components hold references to.
//
// The level's components test optional references before use and skip the step when one is empty, so
// these helpers do nothing for an empty (or destroyed) reference.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace game {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Shows or hides the scene object that carries `component`.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

// The object is there and shown itself (its parents aside).
inline bool IsShown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeSelf();
}

}  // namespace game
