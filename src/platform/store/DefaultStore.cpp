/*
 * Keeps one store pointer that both public functions share, filled on first use.
 */
#include "platform/store/DefaultStore.h"

#include <utility>

namespace store {
namespace {

// The local static is built on the first call, so even callers running during static
// initialisation find it ready.
std::unique_ptr<KeyValueStore>& Slot() {
  static std::unique_ptr<KeyValueStore> slot;
  return slot;
}

}  // namespace

KeyValueStore& DefaultStore() {
  std::unique_ptr<KeyValueStore>& slot = Slot();
  if (!slot) slot = KeyValueStore::OpenInMemory();
  return *slot;
}

void SetDefaultStore(std::unique_ptr<KeyValueStore> store) {
  Slot() = std::move(store);
}

}  // namespace store
