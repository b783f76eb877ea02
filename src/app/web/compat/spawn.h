#pragma once
// emscripten's C library has posix_spawn (which fails: a page starts no programs) but not glibc's
// close-from extension. The browser build opens addresses through the page instead, so this only has to
// compile.
#include_next <spawn.h>

inline int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t*, int) {
  return 0;
}
