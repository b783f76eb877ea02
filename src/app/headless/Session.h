#pragma once
// A run of the game without a window: the engine, the data folder, the progress store, the log file and
// the analytics sinks, set up the same way for scenarios, the bot and tests.
//
// Without a data folder the session makes a fresh temporary one and removes it at the end, so a headless
// run never touches the player's own store.
//
// The store, the settings, the analytics reporter and the device stay process-wide (DefaultStore(),
// DefaultSettings(), Reporter(), DefaultDevice()); the session only sets them at its start and drops them
// at its end. The store sits behind the game's class-wide PlayerPrefsManager, whose static operations are
// called from everywhere with no engine in reach, and the others are called the same way from components
// and services; owning them here would thread a session through some ninety call sites for what nothing
// needs: two sessions alive in one process (tests run one at a time and put back what they set).
// fps::Exports() is no session state at all: the game fills it once from a static initializer.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace analytics {
class RecordingSink;
}

namespace headless {

struct SessionOptions {
  std::filesystem::path assets;
  std::optional<std::filesystem::path> dataDir;
  std::uint32_t seed = 1;
  float dt = 1.0f / 60.0f;
};

class Session {
 public:
  explicit Session(SessionOptions options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  float dt() const { return options_.dt; }
  // Every analytics event sent since the session began.
  const analytics::RecordingSink& analyticsEvents() const { return *recording_; }
  void Frame() { engine_->Frame(options_.dt); }
  // A run that starts past the boot scene (a scenario's start, --story/--level, the bot) gets the
  // rewarded-video service from its template, as the boot would have made it, before its first frame: every
  // scene can then offer videos. Nothing when the service exists or the boot scene is loaded (the boot
  // makes it once the consent is known). False, with `error` set, when the template does not load.
  bool StartServicesPastBoot(std::string* error = nullptr);
  int frames() const { return static_cast<int>(engine_->time().frameCount); }

 private:
  SessionOptions options_;
  std::filesystem::path dataDir_;
  bool removeDataDir_ = false;
  std::shared_ptr<analytics::RecordingSink> recording_;
  std::unique_ptr<engine::Engine> engine_;
};

// The assets folder that goes with the program: beside it, one folder up (a build folder of the checkout),
// or share/longshot/assets of the prefix it is installed under. Empty when none holds a scenes/ folder:
// the caller says so and asks for --assets.
std::filesystem::path DefaultAssetsDir(const char* argv0);
// Where DefaultAssetsDir looks, in order, for the program at `program`.
std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& program);
// $XDG_DATA_HOME/longshot, else ~/.local/share/longshot.
std::filesystem::path DefaultDataDir();

}  // namespace headless
