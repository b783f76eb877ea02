#include "services/PlayServices.h"

#include "platform/engine/Engine.h"

namespace game {

engine::Ref<PlayServices> PlayServices::instance;

void PlayServices::OnCreate() {
  if (instance && instance.Get() != this) {
    engine().Destroy(&gameObject());
    return;
  }
  // Only a root object can survive scene loads; DontDestroyOnLoad moves it to the roots.
  engine().DontDestroyOnLoad(&gameObject());
  instance = this;
}

LONGSHOT_REGISTER(PlayServices);

}  // namespace game
