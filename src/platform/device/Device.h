#pragma once
// Device: the services the game asks of the phone it runs on — vibrate, open an address in the browser,
// quit, the application's package identifier and keeping the screen awake.
//
// Contract:
// - OpenUrl() hands only addresses that pass CheckAddress() (http and https, a host, no whitespace or
//   control characters) to the browser; any other is refused with a warning naming the (escaped) address
//   and the reason. With Launcher::kSpawn an accepted address starts `launcherProgram` (searched on PATH
//   when it holds no '/') with the address as its one argument, through posix_spawnp: never a shell, so no
//   character of the address is interpreted. The launcher runs in its own process group with stdin on
//   /dev/null, stdout joined to stderr (it must never write into a report on stdout) and none of the game's
//   other files open. OpenUrl() does not wait for it; a helper thread reaps it when it ends (no zombie) and
//   logs a non-zero exit status while this Device lives. With Launcher::kRecord (headless runs, tests) an
//   accepted address is only recorded. With Launcher::kHandler the front end's `open` gets the accepted
//   address (the browser build opens it in a new tab); its false is a failure, logged. In every mode
//   accepted addresses that opened are listed by OpenedAddresses().
// - Vibrate() counts, logs and forwards to the handler the front end installs (none headless).
// - Quit() only raises a request: the main loop reads QuitRequested() and ends the program in order.
// - SetScreenNeverSleeps() records the wish; the front end applies it to the window system.
// - One thread (the main thread) uses a Device; only the reaping runs elsewhere.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class Device {
 public:
  enum class Launcher { kSpawn, kRecord, kHandler };

  struct Config {
    std::string packageIdentifier;
    Launcher launcher = Launcher::kRecord;  // launching a browser is opted into by the desktop program
    std::string launcherProgram = "xdg-open";
    std::function<bool(const std::string& address)> open = nullptr;  // Launcher::kHandler only
  };

  explicit Device(Config config);
  Device() : Device(Config{}) {}
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // True when the address was accepted and recorded, or accepted and its launcher started. False when it
  // was refused or the launcher could not be started (both logged).
  bool OpenUrl(std::string_view address);
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }
  // Launchers started and not yet reaped.
  std::size_t RunningLaunches() const;
  // Waits until every started launcher was reaped or `timeout` passed; true when none is left.
  bool WaitForLaunches(std::chrono::milliseconds timeout) const;

  void Vibrate();
  int VibrateCount() const { return vibrations_; }
  void SetVibrateHandler(std::function<void()> handler) { vibrateHandler_ = std::move(handler); }

  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  const std::string& PackageIdentifier() const { return config_.packageIdentifier; }
  const Config& GetConfig() const { return config_; }

  void SetScreenNeverSleeps(bool neverSleeps);
  bool ScreenNeverSleeps() const { return screenNeverSleeps_; }

 private:
  struct Launches;  // shared with the reaper threads, which may outlive this Device

  bool Spawn(const std::string& address);

  Config config_;
  std::vector<std::string> opened_;
  std::shared_ptr<Launches> launches_;
  std::function<void()> vibrateHandler_;
  int vibrations_ = 0;
  bool quitRequested_ = false;
  bool screenNeverSleeps_ = false;
};

}  // namespace device
