/*
 * Simulates the loading and showing of a rewarded video. LoadAd() records the request and lets the
 * module's inventory decide the outcome after a delay; Show() uses up the loaded video and hands
 * playback to AdsModule. Event raises are queued through AtSdkThread, and the loaded and loading
 * flags are atomic because the queued work and the callers share them.
 */
#include "platform/ads/AdMob.h"

#include "platform/ads/AdsModule.h"
#include "platform/engine/Log.h"

namespace ads::admob {

AdRequest& AdRequest::AddTestDevice(std::string id) {
  testDevices.push_back(std::move(id));
  return *this;
}
AdRequest& AdRequest::AddKeyword(std::string keyword) {
  keywords.push_back(std::move(keyword));
  return *this;
}
AdRequest& AdRequest::SetGender(Gender g) {
  gender = g;
  return *this;
}
AdRequest& AdRequest::SetBirthday(Date d) {
  birthday = d;
  return *this;
}
AdRequest& AdRequest::TagForChildDirectedTreatment(bool tag) {
  childDirected = tag;
  return *this;
}
AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
  // A linear search keeps the insertion order; a known key is overwritten in place, so no key
  // appears twice through this method.
  for (auto& [k, v] : extras)
    if (k == key) {
      v = std::move(value);
      return *this;
    }
  extras.emplace_back(std::move(key), std::move(value));
  return *this;
}
std::string AdRequest::Extra(const std::string& key) const {
  for (auto& [k, v] : extras)
    if (k == key) return v;
  return {};
}

void MobileAds::Initialize(const std::string& appId) {
  // initialized() tests this string, so an empty identifier leaves the SDK reporting itself as not
  // initialised.
  appId_ = appId;
  engine::Log::Info("ads: AdMob initialised with application " + appId);
}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
  // Counted and recorded before the checks below, so a load that is then ignored still shows up in
  // the reports.
  ++loadRequests_;
  {
    std::lock_guard lock(requestMutex_);
    lastRequest_ = request;
    lastAdUnitId_ = adUnitId;
  }
  // One load at a time, and a loaded video stays until it is shown.
  if (loaded_ || loading_) return;
  const Inventory& inv = module_.inventory();
  // Returns before loading_ is set, so a later request is not blocked by this unanswered one.
  if (inv.admob == Stock::kNone) return;
  loading_ = true;
  const bool fails = inv.admob == Stock::kFail;
  module_.AtSdkThread(inv.loadSeconds, [this, fails] {
    // Cleared before the events are raised, so a handler for a failed load can ask for another one
    // straight away.
    loading_ = false;
    if (fails) {
      OnAdFailedToLoad.Raise(*this, {"No fill: the test inventory has no rewarded video"});
      return;
    }
    loaded_ = true;
    OnAdLoaded.Raise(*this, {});
  });
}

void RewardBasedVideoAd::Show() {
  if (!loaded_ || module_.videoPlaying()) return;
  // The video is used up when shown, not when closed, so a new load is accepted while it plays.
  loaded_ = false;
  const Inventory& inv = module_.inventory();
  std::optional<float> autoClose;
  // A 30 second video would close after 15; for other stock autoClose stays empty.
  if (inv.admob == Stock::kSkip) autoClose = inv.videoSeconds / 2;
  module_.AtSdkThread(0, [this] {
    OnAdOpening.Raise(*this, {});
    OnAdStarted.Raise(*this, {});
  });
  module_.StartVideo(
      Network::kAdMob, inv.videoSeconds, autoClose,
      [this](bool early) {
        module_.AtSdkThread(0, [this, early] {
          // The reward is raised before the close, so a close handler can already know whether it
          // was earned.
          if (!early) OnAdRewarded.Raise(*this, {"coins", 10});
          OnAdClosed.Raise(*this, {});
        });
      },
      [this] { module_.AtSdkThread(0, [this] { OnAdLeavingApplication.Raise(*this, {}); }); });
}

AdRequest RewardBasedVideoAd::lastRequest() const {
  // The lock covers the copy, so a load on another thread cannot change the request halfway
  // through.
  std::lock_guard lock(requestMutex_);
  return lastRequest_;
}

std::string RewardBasedVideoAd::lastAdUnitId() const {
  std::lock_guard lock(requestMutex_);
  return lastAdUnitId_;
}

}  // namespace ads::admob
