/*
 * Keeps the object in the AudioModule's list of listeners while active; the stored pointer lets
 * deactivation leave that same module.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioModule.h"
#include "platform/engine/Registry.h"

namespace audio {

void AudioListener::OnActivate() {
  module_ = &engine().Get<AudioModule>();
  module_->AddListener(*this);
}

void AudioListener::OnDeactivate() {
  if (module_ != nullptr) module_->RemoveListener(*this);
  module_ = nullptr;
}

LONGSHOT_REGISTER(AudioListener);

}  // namespace audio
