#include "platform/device/Device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/device/AddressCheck.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace device {

struct Device::Launches {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::size_t running = 0;
  // Cleared by ~Device under `mutex`: a reaper logs only while it is set, so no line is written after the
  // Device (and, for the default device at exit, the log it was created after) is gone.
  bool ownerAlive = true;
};

namespace {

// The address as it may appear in one log line: bytes outside visible ASCII shown as \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    }
  }
  return out;
}

// Owns the posix_spawn attribute and file-action objects for one launch.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Returns 0 or the first error code.
  int Prepare() {
    sigset_t none;
    sigemptyset(&none);
    // Signals the game ignores would stay ignored across exec; the launcher gets the defaults.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
      sigaddset(&defaults, sig);
    int rc = posix_spawnattr_setflags(&attributes_,
                                      POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    if (rc == 0) rc = posix_spawnattr_setsigmask(&attributes_, &none);
    if (rc == 0) rc = posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // Its own process group: a Ctrl-C meant for the game does not close the player's browser.
    if (rc == 0) rc = posix_spawnattr_setpgroup(&attributes_, 0);
    if (rc == 0) rc = posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions_, STDERR_FILENO, STDOUT_FILENO);
    // The store's database, the log file and sockets stay the game's own.
    if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    return rc;
  }

  const posix_spawnattr_t* Attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

Device::Device(Config config) : config_(std::move(config)), launches_(std::make_shared<Launches>()) {}

Device::~Device() {
  std::lock_guard lock(launches_->mutex);
  launches_->ownerAlive = false;
}

bool Device::OpenUrl(std::string_view address) {
  const AddressCheck check = CheckAddress(address);
  if (!check.ok) {
    engine::Log::Warning("device: refused to open the address '" + Printable(address) + "': it " +
                         check.reason);
    return false;
  }
  std::string accepted(address);
  if (config_.launcher == Launcher::kRecord) {
    engine::Log::Info("device: open address (recorded, not launched): " + accepted);
    opened_.push_back(std::move(accepted));
    return true;
  }
  if (config_.launcher == Launcher::kHandler) {
    if (!config_.open || !config_.open(accepted)) {
      engine::Log::Warning("device: the address '" + accepted + "' did not open");
      return false;
    }
    engine::Log::Info("device: opening " + accepted);
    opened_.push_back(std::move(accepted));
    return true;
  }
  if (!Spawn(accepted)) return false;
  engine::Log::Info("device: opening " + accepted + " with " + config_.launcherProgram);
  opened_.push_back(std::move(accepted));
  return true;
}

bool Device::Spawn(const std::string& address) {
  const std::string& program = config_.launcherProgram;
  SpawnSetup setup;
  int rc = setup.Prepare();
  pid_t pid = -1;
  if (rc == 0) {
    // posix_spawnp takes char* const[] for historical reasons; it does not write through them.
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(address.c_str()), nullptr};
    rc = posix_spawnp(&pid, program.c_str(), setup.Actions(), setup.Attributes(), argv, environ);
  }
  if (rc != 0) {
    engine::Log::Error("device: cannot start the browser launcher '" + program + "' to open " + address +
                       ": " + std::strerror(rc) +
                       " (install it, e.g. xdg-utils, or set another launcher program)");
    return false;
  }
  {
    std::lock_guard lock(launches_->mutex);
    ++launches_->running;
  }
  // The reaper holds the shared state, not the Device: it may finish after the Device is gone.
  try {
    std::thread([launches = launches_, pid, program, address] {
      int status = 0;
      pid_t done = -1;
      do {
        done = ::waitpid(pid, &status, 0);
      } while (done == -1 && errno == EINTR);
      std::lock_guard lock(launches->mutex);
      --launches->running;
      if (launches->ownerAlive && done == pid) {
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
          engine::Log::Warning("device: the browser launcher '" + program + "' exited with status " +
                               std::to_string(WEXITSTATUS(status)) + " for " + address);
        } else if (WIFSIGNALED(status)) {
          engine::Log::Warning("device: the browser launcher '" + program + "' was ended by signal " +
                               std::to_string(WTERMSIG(status)) + " for " + address);
        }
      }
      launches->changed.notify_all();
    }).detach();
  } catch (const std::system_error& e) {
    // The launcher runs; it stays a zombie until the game ends, which costs one process table entry.
    std::lock_guard lock(launches_->mutex);
    --launches_->running;
    engine::Log::Warning(std::string("device: cannot start a thread to reap the browser launcher: ") +
                         e.what());
  }
  return true;
}

std::size_t Device::RunningLaunches() const {
  std::lock_guard lock(launches_->mutex);
  return launches_->running;
}

bool Device::WaitForLaunches(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(launches_->mutex);
  return launches_->changed.wait_for(lock, timeout, [this] { return launches_->running == 0; });
}

void Device::Vibrate() {
  ++vibrations_;
  engine::Log::Info("device: vibrate");
  if (vibrateHandler_) vibrateHandler_();
}

void Device::Quit() {
  if (!quitRequested_) engine::Log::Info("device: quit requested");
  quitRequested_ = true;
}

void Device::SetScreenNeverSleeps(bool neverSleeps) {
  if (neverSleeps != screenNeverSleeps_) {
    engine::Log::Info(neverSleeps ? "device: the screen never sleeps" : "device: the screen may sleep");
  }
  screenNeverSleeps_ = neverSleeps;
}

}  // namespace device
