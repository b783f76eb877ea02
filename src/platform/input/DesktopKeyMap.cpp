/*
 * Resolves a key by scanning the bindings in list order; an unbound key gives none.
 */
#include "platform/input/DesktopKeyMap.h"

#include "platform/input/InputSnapshot.h"

namespace input {

std::optional<Button> DesktopKeyMap::ButtonFor(std::string_view key) const {
  for (const Binding& binding : buttons) {
    if (SameKey(binding.key, key)) return binding.button;
  }
  return std::nullopt;
}

}  // namespace input
