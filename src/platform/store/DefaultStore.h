#pragma once
// The process-wide store behind the game's progress facade (game::PlayerPrefsManager).
//
// The program opens the player's file at start-up and hands it over with SetDefaultStore(); until then, and
// in tests and tools that never set one, DefaultStore() opens an in-memory store on first use, so the facade
// always has somewhere to read and write.
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace store {

// The current default store; opens an in-memory one if none is set. The reference stays valid until the
// next SetDefaultStore() call.
KeyValueStore& DefaultStore();

// Replaces (and closes) the default store. Passing null drops it: the next DefaultStore() call opens a
// fresh in-memory store.
void SetDefaultStore(std::unique_ptr<KeyValueStore> store);

}  // namespace store
