#pragma once
// OnOffManager: buttons that show or hide a scene object, with the click sound. HideOwnObject: animation
// events that hide their own object or stop its animator at the end of a clip.
#include "platform/audio/AudioSource.h"
#include "platform/engine/Registry.h"

namespace game {

class OnOffManager : public engine::Component {
 public:
  engine::Ref<audio::AudioSource> buttonAudioSource;

  // The name is the one the scenes bind: plays the click and hides `g`.
  void SetFasle(engine::GameObject* g);
  // Plays the click and shows `g`.
  void SetActive(engine::GameObject* g);

  static void Describe(engine::TypeBuilder<OnOffManager>& b) {
    b.Field("buttonAudioSource", &OnOffManager::buttonAudioSource);
    b.Op("SetFasle", &OnOffManager::SetFasle).Op("SetActive", &OnOffManager::SetActive);
  }
};

class HideOwnObject : public engine::Component {
 public:
  void HideThis();
  // Switches off the animator on this object, leaving the pose of its last frame.
  void HideAnimator();

  static void Describe(engine::TypeBuilder<HideOwnObject>& b) {
    b.Op("HideThis", &HideOwnObject::HideThis).Op("HideAnimator", &HideOwnObject::HideAnimator);
  }
};

}  // namespace game
