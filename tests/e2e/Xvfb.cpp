/*
 * Launches Xvfb as a child process, learns over a pipe which display number it chose, and
 * terminates and reaps it on destruction. Once the display is stored, later Start calls return it
 * without spawning again.
 */
#include "Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::optional<std::string> Xvfb::Start(std::string& error) {
  if (display_) return display_;
  int fds[2];
  if (pipe(fds) != 0) {
    error = "no pipe for Xvfb";
    return std::nullopt;
  }
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                        "1280x720x24", "-nolisten",  "tcp",      nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its own write end: otherwise a server that exits without reporting
  // would leave the read loop below blocked instead of ending it with end-of-file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    // Keeps the destructor from signalling a process that never started.
    pid_ = -1;
    error = "cannot start Xvfb (install xvfb: scripts/setup does)";
    return std::nullopt;
  }
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb started but reported no display";
    return std::nullopt;
  }
  display_ = ":" + number;
  return display_;
}

}  // namespace e2e
