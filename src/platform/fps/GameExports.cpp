#include "platform/fps/GameExports.h"

namespace fps {

GameExports& Exports() {
  // A function-local static: the game's static initializers may run before this translation unit's.
  static GameExports exports;
  return exports;
}

}  // namespace fps
