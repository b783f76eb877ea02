// A page starts no programs: emscripten's C library declares posix_spawnp but has no body for it. The
// browser build opens addresses through the page (Device::Launcher::kHandler), so this only answers that
// spawning is not supported, should anything ask.
#include <errno.h>
#include <spawn.h>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
