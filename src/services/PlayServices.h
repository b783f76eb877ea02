#pragma once
// PlayServices: the game-services connection's place holder: one instance lives from its first creation to
// the end of the program. A copy created later (another scene's) destroys its own object at once and the
// first stays `instance`.
#include "platform/engine/Registry.h"

namespace game {

class PlayServices : public engine::Component {
 public:
  static engine::Ref<PlayServices> instance;

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<PlayServices>&) {}
};

}  // namespace game
