#pragma once
// A private X server (Xvfb, 1280×720×24, no TCP) for the programs that run the game's window without a
// display of their own: the e2e tests and the window benchmark. Started on first use, stopped when the
// object goes.
#include <sys/types.h>

#include <optional>
#include <string>

namespace e2e {

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb();
  // The server's display (":N"), started on the first call; nothing, with the reason in `error`, when it
  // cannot start.
  std::optional<std::string> Start(std::string& error);

 private:
  pid_t pid_ = -1;
  std::optional<std::string> display_;
};

}  // namespace e2e
