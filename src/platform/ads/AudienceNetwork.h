#pragma once
// The Audience-Network-like SDK: one rewarded-video object per placement and request, with load,
// is-valid (loaded and not yet shown) and show, and callbacks delivered on the main thread through the
// scene object it is registered with (none while that object is gone, or before Register()).
//
// With the inventory's stock: "ready" loads after load_seconds and plays video_seconds, then validates
// with the server and closes; "skip" closes half-way (the network still calls close); "destroyed" has its
// activity destroyed half-way without a close; "fail" fails the load with an error text; "none" never
// answers a load. A press on the video is a click.
//
// The owner releases the object with Dispose() (or by destroying it); a released object raises nothing
// more. It is safe to release it from inside one of its own callbacks.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace ads {
class AdsModule;
}

namespace ads::audience {

class RewardedVideoAd {
 public:
  RewardedVideoAd(AdsModule& module, std::string placementId);
  ~RewardedVideoAd();
  RewardedVideoAd(const RewardedVideoAd&) = delete;
  RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

  // Callbacks; an empty one is skipped.
  std::function<void()>& RewardedVideoAdDidLoad() { return state_->didLoad; }
  std::function<void(const std::string&)>& RewardedVideoAdDidFailWithError() { return state_->didFail; }
  std::function<void()>& RewardedVideoAdWillLogImpression() { return state_->impression; }
  std::function<void()>& RewardedVideoAdDidClick() { return state_->click; }
  std::function<void()>& RewardedVideoAdDidSucceed() { return state_->validated; }
  std::function<void()>& RewardedVideoAdDidFail() { return state_->notValidated; }
  std::function<void()>& RewardedVideoAdDidClose() { return state_->close; }
  std::function<void()>& RewardedVideoAdActivityDestroyed() { return state_->destroyed; }

  const std::string& placementId() const { return state_->placement; }
  void Register(engine::GameObject* receiver) {
    state_->receiver = engine::Ref<engine::GameObject>(receiver);
  }
  void LoadAd();
  bool IsValid() const { return state_->loaded && !state_->shown && !state_->disposed; }
  void Show();
  void Dispose();
  bool disposed() const { return state_->disposed; }
  bool shown() const { return state_->shown; }

  // Objects alive now, and created since the program started (each request makes one).
  static int liveCount();
  static int createdCount();

 private:
  struct State {
    std::string placement;
    engine::Ref<engine::GameObject> receiver;
    bool loading = false;
    bool loaded = false;
    bool shown = false;
    bool disposed = false;
    std::function<void()> didLoad;
    std::function<void(const std::string&)> didFail;
    std::function<void()> impression, click, validated, notValidated, close, destroyed;
  };
  // Delivers `which` of `state` unless it was released or its receiver is gone.
  static void Deliver(const std::shared_ptr<State>& state, std::function<void()> State::*which);

  AdsModule& module_;
  std::shared_ptr<State> state_;
};

}  // namespace ads::audience
