#pragma once
// What the harnesses share: a quiet log, the game's assets, and a hard stop for a broken promise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/Log.h"

namespace fuzz {

// Where the harnesses read the shipped templates and data from: LONGSHOT_FUZZ_ASSETS (ctest and
// scripts/fuzz set it), else assets/ of the folder the fuzzer runs in.
inline std::string AssetsDir() {
  const char* dir = std::getenv("LONGSHOT_FUZZ_ASSETS");
  return dir ? dir : "assets";
}

// A fault of ours, not of the input: stop so that the fuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "broken promise: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
