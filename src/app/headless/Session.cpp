/*
 * Sets up one headless run and tears it down again, and works out where the program, its assets
 * and its data live. The constructor picks the data folder first, since the log, store and
 * analytics files go into it, then fills the process-wide defaults, and only then builds the
 * engine whose modules and components use them. The destructor goes the other way, engine first.
 * The free functions at the end need no session: ProgramPath feeds AssetsCandidates, and
 * DefaultAssetsDir picks among the results.
 */
#include "app/headless/Session.h"

#include "app/headless/StoreNotice.h"

#include <unistd.h>
#include <cstdlib>
#include <system_error>

#include "platform/analytics/DefaultReporter.h"
#include "platform/analytics/JsonLinesSink.h"
#include "platform/analytics/RecordingSink.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"
#include "platform/device/Device.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/UiModule.h"
#include "services/AdsManager.h"

namespace headless {

namespace {
std::filesystem::path MakeTempDir() {
  // mkdtemp overwrites the six X in place, so `pattern` has to be a writable string and holds the
  // real folder name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "longshot-run-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary data folder in " + pattern);
  return pattern;
}
}  // namespace

Session::Session(SessionOptions options) : options_(std::move(options)) {
  if (options_.dataDir) {
    dataDir_ = *options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
  } else {
    dataDir_ = MakeTempDir();
    // Only a folder made here is marked for removal; one passed in through the options outlives
    // the session.
    removeDataDir_ = true;
  }
  engine::Log::SetFile(dataDir_ / "longshot.log");
  store::SetDefaultStore(store::KeyValueStore::Open(dataDir_ / "progress.db"));
  analytics::ResetReporter();
  // The session keeps its own shared_ptr to this sink because analyticsEvents() reads from it; the
  // JSON lines sink is handed over to the reporter entirely.
  recording_ = std::make_shared<analytics::RecordingSink>();
  analytics::Reporter().AddSink(recording_);
  analytics::Reporter().AddSink(std::make_shared<analytics::JsonLinesSink>(dataDir_ / "analytics.jsonl"));

  // Addresses and identifiers; a broken settings file stops the run with the loader's message.
  std::filesystem::path settingsFile = options_.assets / "settings.json";
  std::error_code ec;
  // A missing settings file is fine and leaves the defaults as they are; only a file that exists
  // and does not load throws.
  if (!options_.assets.empty() && std::filesystem::exists(settingsFile, ec)) {
    std::string error;
    auto settings = device::Settings::Load(settingsFile, &error);
    if (!settings) throw std::runtime_error(error);
    // Has to come before the device is made, which takes its package identifier from
    // DefaultSettings().
    device::SetDefaultSettings(*settings);
  }
  // Headless, opened addresses are recorded, never launched.
  device::SetDefaultDevice(std::make_unique<device::Device>(
      device::Device::Config{.packageIdentifier = device::DefaultSettings().PackageIdentifier(),
                             .launcher = device::Device::Launcher::kRecord}));

  engine::EngineConfig config;
  config.seed = options_.seed;
  engine_ = std::make_unique<engine::Engine>(config);
  engine_->content().SetAssetsDir(options_.assets);
  // The platform's modules, in the order their phases run: input first, then the pointer's consumers.
  engine_->Get<input::InputModule>();
  engine_->Get<gui::GuiModule>();
  engine_->Get<ui::UiModule>();
  engine_->Get<physics::PhysicsModule>();
  engine_->Get<render::RenderModule>();
  engine_->Get<anim::AnimModule>();
  engine_->Get<audio::AudioModule>();
  // Comes last because it needs both the store opened above and a finished engine to put an object
  // into.
  StoreNotice::ShowIfNotSaving(*engine_);
}

bool Session::StartServicesPastBoot(std::string* error) {
  engine::Engine& e = *engine_;
  if (game::AdsManager::instance) return true;
  // The front of the build list is taken as the boot scene. With an empty list there is none, so
  // the template is looked up.
  if (!e.buildList().empty() && e.activeSceneName() == e.buildList().front()) return true;
  std::string hint;
  const engine::Template* t = nullptr;
  try {
    // Two failures are told apart here: a throw means the template is there but broken, which
    // returns false, while a null result means the assets have none, which only logs a warning.
    t = e.content().FindTemplate("AdsManager", &hint);
  } catch (const std::exception& ex) {
    if (error)
      *error = std::string("the rewarded-video service's template AdsManager does not load: ") + ex.what();
    return false;
  }
  // An assets folder without the template (a test's own small fixture) plays on without videos.
  if (!t) {
    engine::Log::Warning("no template AdsManager in the assets: this run offers no rewarded videos");
    return true;
  }
  e.Instantiate(*t);
  return true;
}

Session::~Session() {
  // Components may still reach the store, reporter or device while they are destroyed, so the
  // engine goes before any of these are dropped.
  engine_.reset();
  analytics::ResetReporter();
  store::SetDefaultStore(nullptr);
  device::ResetDefaultDevice();
  engine::Log::SetFile({});
  if (removeDataDir_) {
    // The store and the log have been let go of by now, so the folder can be deleted. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

std::filesystem::path ProgramPath(const char* argv0) {
  std::error_code ec;
  // /proc/self/exe names the program even when it was started through PATH or a symbolic link.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A successful weakly_canonical clears `ec`, so the single test below covers both attempts: the
  // path is empty only when the link could not be read and argv0 was absent or did not resolve.
  if (ec && argv0 && *argv0) exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
  return ec ? std::filesystem::path() : exe;
}

std::vector<std::filesystem::path> AssetsCandidates(const std::filesystem::path& program) {
  // The program sits in a build folder of the checkout (checkout/build/longshot) or in an installed
  // tree (prefix/bin/longshot beside prefix/share/longshot/assets); a folder holding both lies next to it.
  const std::filesystem::path dir = program.parent_path();
  // A program path without a folder part, including the empty one from ProgramPath, yields no
  // candidates. For /opt/bin/longshot they are /opt/bin/assets, /opt/assets and
  // /opt/share/longshot/assets.
  if (dir.empty()) return {};
  return {dir / "assets", dir.parent_path() / "assets", dir.parent_path() / "share" / "longshot" / "assets"};
}

std::filesystem::path DefaultAssetsDir(const char* argv0) {
  std::error_code ec;
  for (const auto& dir : AssetsCandidates(ProgramPath(argv0)))
    if (std::filesystem::is_directory(dir / "scenes", ec)) return dir;
  return {};
}

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset. With neither variable usable, the data goes
  // under the current folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "longshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "longshot";
  return std::filesystem::current_path() / "longshot-data";
}

}  // namespace headless
