#pragma once
// The ad platform: the three simulated rewarded-video networks and the one video they can have on screen.
//
// Each network is a small SDK with the surface the game calls (AdMob.h, AudienceNetwork.h,
// EngineAds.h); what it has to give comes from an Inventory (settings or a scenario). Its delays count
// unscaled frame time on the module's own clock, advanced at the start of every frame, so a paused game
// (time scale 0) still loads and plays videos, and a run's outcome never depends on the machine's speed.
//
// Threads: AdMob delivers its events on the SDK's own thread, as the real SDK does. Every event due in a
// frame is handed to that thread in the frame's input phase and the main thread waits until they have
// been delivered, so everything they cause is in place before the frame's first tick. The Audience
// Network and the engine ad service deliver on the main thread, in the same phase.
//
// On screen: a shown video is a full-screen overlay (a test-ad label, a countdown and a close button,
// drawn by the front end from VideoOnScreen). Closing it before its end is a skip. While it is on screen
// the game's sound is muted and no other video can start.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/Inventory.h"
#include "platform/engine/Module.h"

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
}

namespace ads {

namespace admob {
class MobileAds;
}
class Advertisement;
class VideoOverlay;

enum class Network { kEngine, kAudience, kAdMob };
const char* NetworkName(Network network);

struct VideoOnScreen {
  Network network = Network::kEngine;
  // The overlay's headline, e.g. "TEST AD".
  std::string label;
  float length = 0;
  // Unscaled seconds since the video started.
  double elapsed = 0;
  float Remaining() const { return elapsed >= length ? 0.0f : static_cast<float>(length - elapsed); }
};

class AdsModule : public engine::Module {
 public:
  using Action = std::function<void()>;
  // The video ended: `early` when it was closed before its end (the viewer's close button, or the
  // inventory's skip).
  using VideoEnd = std::function<void(bool early)>;

  explicit AdsModule(engine::Engine& engine);
  ~AdsModule() override;
  AdsModule(const AdsModule&) = delete;
  AdsModule& operator=(const AdsModule&) = delete;

  // The inventory starts from the settings ("/ads/inventory", else every network ready); a scenario
  // replaces it before its first frame. It governs loads and shows that start afterwards.
  void SetInventory(const Inventory& inventory) { inventory_ = inventory; }
  const Inventory& inventory() const { return inventory_; }

  admob::MobileAds& admob() { return *admob_; }
  Advertisement& advertisement() { return *advertisement_; }

  // Unscaled seconds the module has seen.
  double clock() const { return clock_; }
  void OnInput() override;

  // --- the overlay ------------------------------------------------------------------------------------
  const VideoOnScreen* onScreen() const { return video_ ? &video_->shown : nullptr; }
  // The close button: ends the video on screen early. Nothing without one.
  void CloseVideo();
  // A press on the video itself: the network's click (AdMob: the viewer leaves the application).
  void ClickVideo();

  // --- for the networks -------------------------------------------------------------------------------
  // Runs `action` on the main thread in the first frame at least `delay` unscaled seconds from now.
  void AtMain(double delay, Action action);
  // Runs `action` on the AdMob SDK's thread in the first frame it is due; the frame waits for it.
  void AtSdkThread(double delay, Action action);
  // Puts a video on screen. `autoCloseAt` (seconds, when given) closes it early by itself, as a viewer
  // who skips would. `onClick` answers ClickVideo(). False, doing nothing, while another video plays.
  bool StartVideo(Network network, float length, std::optional<float> autoCloseAt, VideoEnd onEnd,
                  Action onClick = {});
  bool videoPlaying() const { return video_.has_value(); }
  // The SDK thread's id (tests check where events arrive).
  std::thread::id sdkThreadId() const { return worker_.get_id(); }

 private:
  struct Due {
    double at;
    std::uint64_t serial;
    bool sdkThread;
    Action action;
  };
  struct Playing {
    VideoOnScreen shown;
    std::optional<float> autoCloseAt;
    VideoEnd onEnd;
    Action onClick;
  };

  void EndVideo(bool early);
  void RunOnSdkThread(std::vector<Action> batch);
  void WorkerLoop();

  engine::Engine& engine_;
  Inventory inventory_;
  double clock_ = 0;
  std::uint64_t serial_ = 0;
  std::vector<Due> due_;
  std::optional<Playing> video_;
  bool mutedBefore_ = false;
  engine::Ref<VideoOverlay> overlay_;

  std::unique_ptr<admob::MobileAds> admob_;
  std::unique_ptr<Advertisement> advertisement_;

  // The SDK thread and its hand-over: a batch of actions, run in order, then `batchDone_`.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<Action> batch_;
  bool batchPending_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace ads
