#pragma once
// The AdMob-like SDK: initialise with an application identifier, then use its single rewarded-video object
// (load with a request and a unit identifier, is-loaded, show) and its seven events.
//
// Events are raised on the SDK's own thread (see AdsModule); handlers must only touch state that is safe
// to share with the main thread. Subscribing and unsubscribing are safe from any thread.
//
// With the inventory's stock: "ready" loads after load_seconds and plays video_seconds, then raises
// rewarded (10 "coins") and closed; "skip" closes half-way without rewarded; "fail" fails the load with a
// message; "none" never answers a load. A load while a video is already loaded keeps that video.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ads {
class AdsModule;
}

namespace ads::admob {

enum class Gender { kUnknown, kMale, kFemale };

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Date&) const = default;
};

// What the game asks of a load; the SDK keeps the last one so a test can read it.
struct AdRequest {
  // The SDK's marker for "any emulator".
  static constexpr const char* kTestDeviceSimulator = "SIMULATOR";

  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  Gender gender = Gender::kUnknown;
  std::optional<Date> birthday;
  std::optional<bool> childDirected;
  // In the order added; a key added twice keeps its last value in its first place.
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& AddTestDevice(std::string id);
  AdRequest& AddKeyword(std::string keyword);
  AdRequest& SetGender(Gender g);
  AdRequest& SetBirthday(Date d);
  AdRequest& TagForChildDirectedTreatment(bool tag);
  AdRequest& AddExtra(std::string key, std::string value);
  // The extra `key`, or "" when absent.
  std::string Extra(const std::string& key) const;
};

struct EventArgs {};
struct AdFailedToLoadEventArgs {
  std::string Message;
};
struct Reward {
  std::string Type;
  double Amount = 0;
};

class RewardBasedVideoAd;

// One event: handlers run in the order added, each with the sender and the arguments.
template <class Args>
class Event {
 public:
  using Handler = std::function<void(RewardBasedVideoAd& sender, const Args& args)>;
  // Returns a token for Remove().
  int Add(Handler h) {
    std::lock_guard lock(mutex_);
    handlers_.emplace(++last_, std::move(h));
    return last_;
  }
  void Remove(int token) {
    std::lock_guard lock(mutex_);
    handlers_.erase(token);
  }
  void Raise(RewardBasedVideoAd& sender, const Args& args) {
    std::vector<Handler> copy;
    {
      std::lock_guard lock(mutex_);
      for (auto& [token, h] : handlers_)
        copy.push_back(h);
    }
    for (auto& h : copy)
      h(sender, args);
  }

 private:
  std::mutex mutex_;
  std::map<int, Handler> handlers_;
  int last_ = 0;
};

class RewardBasedVideoAd {
 public:
  explicit RewardBasedVideoAd(AdsModule& module) : module_(module) {}

  Event<EventArgs> OnAdLoaded;
  Event<AdFailedToLoadEventArgs> OnAdFailedToLoad;
  Event<EventArgs> OnAdOpening;
  Event<EventArgs> OnAdStarted;
  Event<Reward> OnAdRewarded;
  Event<EventArgs> OnAdClosed;
  Event<EventArgs> OnAdLeavingApplication;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loaded_.load(); }
  // Shows the loaded video; nothing without one.
  void Show();

  // What the last load asked for, and how many loads were asked since start.
  AdRequest lastRequest() const;
  std::string lastAdUnitId() const;
  int loadRequests() const { return loadRequests_.load(); }

 private:
  AdsModule& module_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> loading_{false};
  std::atomic<int> loadRequests_{0};
  mutable std::mutex requestMutex_;
  AdRequest lastRequest_;
  std::string lastAdUnitId_;
};

class MobileAds {
 public:
  explicit MobileAds(AdsModule& module) : rewardBasedVideo_(module) {}
  void Initialize(const std::string& appId);
  bool initialized() const { return !appId_.empty(); }
  const std::string& appId() const { return appId_; }
  // The SDK's single rewarded-video object; the SDK owns it.
  RewardBasedVideoAd& Instance() { return rewardBasedVideo_; }

 private:
  std::string appId_;
  RewardBasedVideoAd rewardBasedVideo_;
};

}  // namespace ads::admob
