/*
 * Runs the simulated ad networks from one step per frame. Networks queue delayed callbacks in due_
 * and put a video in video_; OnInput advances the clock, ends a video whose time is up, then runs
 * what has come due, either directly or through the worker thread. The two threads take turns, the
 * main one blocking while the worker runs a batch. The mutex guards only that hand-over, so due_,
 * video_ and clock_ rely on the alternation.
 */
#include "platform/ads/AdsModule.h"

#include <algorithm>

#include "platform/ads/AdMob.h"
#include "platform/ads/EngineAds.h"
#include "platform/ads/VideoOverlay.h"
#include "platform/audio/AudioModule.h"
#include "platform/device/DefaultSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ads {

const char* NetworkName(Network network) {
  switch (network) {
    case Network::kEngine:
      return "engine ad service";
    case Network::kAudience:
      return "Audience Network";
    case Network::kAdMob:
      return "AdMob";
  }
  return "?";
}

AdsModule::AdsModule(engine::Engine& engine)
    : engine_(engine),
      admob_(std::make_unique<admob::MobileAds>(*this)),
      advertisement_(std::make_unique<Advertisement>(*this)) {
  const device::Settings& settings = device::DefaultSettings();
  if (const auto* inv = settings.Get("/ads/inventory")) {
    try {
      // FromJson throws before the assignment happens, so a bad section leaves inventory_ at its
      // defaults rather than half read.
      inventory_ = Inventory::FromJson(*inv, settings.Source() + " /ads/inventory");
    } catch (const BadInventory& e) {
      // The settings loader has no say over this section; a player keeps every network ready.
      engine::Log::Error(std::string("ads: ") + e.what() + "; every network stays ready");
    }
  }
  // The engine ad service starts itself from the build's settings, as on a phone.
  std::vector<std::string> placements;
  if (auto id = settings.GetText("/ads/engineAds/rewardedPlacementId")) placements.push_back(*id);
  // Only an explicit false turns test mode off; a missing or non-boolean value counts as true.
  const auto* test = settings.Get("/ads/testValues");
  advertisement_->Initialize(settings.GetText("/ads/engineAds/gameId").value_or("0000000"),
                             !test || !test->is_boolean() || test->get<bool>(), std::move(placements));
  worker_ = std::thread([this] { WorkerLoop(); });
}

AdsModule::~AdsModule() {
  {
    // Set under the mutex, so the worker cannot test its wait condition, miss the change and then
    // sleep through the notify.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // The engine is going away with its other modules (some perhaps already gone): nothing to unmute.
}

void AdsModule::AtMain(double delay, Action action) {
  // A negative delay counts as zero. The serial number settles equal due times in favour of the
  // action queued first.
  due_.push_back({clock_ + std::max(0.0, delay), ++serial_, false, std::move(action)});
}

void AdsModule::AtSdkThread(double delay, Action action) {
  due_.push_back({clock_ + std::max(0.0, delay), ++serial_, true, std::move(action)});
}

void AdsModule::OnInput() {
  clock_ += engine_.time().unscaledDeltaTime;
  if (video_) {
    video_->shown.elapsed += engine_.time().unscaledDeltaTime;
    // The early close is tested first, so a frame that passes both limits still counts as early. A
    // 3 s video with a close at 1.5 s ends in the first frame at or past 1.5 s.
    if (video_->autoCloseAt && video_->shown.elapsed >= *video_->autoCloseAt)
      EndVideo(true);
    else if (video_->shown.elapsed >= video_->shown.length)
      EndVideo(false);
  }
  // Everything due, in due order; what an action schedules for "now" waits for the next frame, so a chain
  // of events never runs away inside one frame.
  const double now = clock_;
  std::vector<Due> ready;
  auto split = std::stable_partition(due_.begin(), due_.end(), [now](const Due& d) { return d.at > now; });
  std::move(split, due_.end(), std::back_inserter(ready));
  due_.erase(split, due_.end());
  std::sort(ready.begin(), ready.end(),
            [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.serial < b.serial; });
  // Consecutive AdMob events go to the SDK thread as one batch; the main thread waits for each batch.
  std::vector<Action> batch;
  // Due actions in the order main, SDK, SDK, main run as one direct call, one batch of two, then
  // one direct call. Flushing the batch before each main-thread action keeps the due order across
  // both threads.
  for (auto& d : ready) {
    if (d.sdkThread) {
      batch.push_back(std::move(d.action));
      continue;
    }
    if (!batch.empty()) RunOnSdkThread(std::exchange(batch, {}));
    d.action();
  }
  if (!batch.empty()) RunOnSdkThread(std::move(batch));
}

bool AdsModule::StartVideo(Network network, float length, std::optional<float> autoCloseAt, VideoEnd onEnd,
                           Action onClick) {
  if (video_) return false;
  Playing p;
  p.shown.network = network;
  p.shown.label = std::string("TEST AD - ") + NetworkName(network);
  p.shown.length = std::max(0.0f, length);
  p.autoCloseAt = autoCloseAt;
  p.onEnd = std::move(onEnd);
  p.onClick = std::move(onClick);
  video_ = std::move(p);
  if (!overlay_) {
    engine::GameObject* o = engine_.CreateObject("AdsVideoOverlay");
    engine_.DontDestroyOnLoad(o);
    overlay_ = o->AddComponent<VideoOverlay>();
  }
  if (auto* audio = engine_.Find<audio::AudioModule>()) {
    // Kept so that sound which was already muted stays muted after the video.
    mutedBefore_ = audio->muted();
    audio->SetMuted(true);
  }
  engine::Log::Info(std::string("ads: ") + NetworkName(network) + " video on screen for " +
                    std::to_string(static_cast<int>(length + 0.5f)) + " s");
  return true;
}

void AdsModule::CloseVideo() {
  if (video_) EndVideo(video_->shown.elapsed < video_->shown.length);
}

void AdsModule::ClickVideo() {
  if (video_ && video_->onClick) video_->onClick();
}

void AdsModule::EndVideo(bool early) {
  // Callers make sure a video is present. It is moved out and the mute restored before the
  // callback runs, so onEnd can start another video without being refused or recording the wrong
  // mute state.
  Playing ended = std::move(*video_);
  video_.reset();
  if (auto* audio = engine_.Find<audio::AudioModule>()) audio->SetMuted(mutedBefore_);
  if (ended.onEnd) ended.onEnd(early);
}

void AdsModule::RunOnSdkThread(std::vector<Action> batch) {
  std::unique_lock lock(mutex_);
  batch_ = std::move(batch);
  batchPending_ = true;
  wake_.notify_all();
  done_.wait(lock, [this] { return !batchPending_; });
}

void AdsModule::WorkerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || batchPending_; });
    // Tested before stop_, so a batch already handed over still runs before the thread ends.
    if (batchPending_) {
      std::vector<Action> batch = std::move(batch_);
      lock.unlock();
      // Runs unlocked, yet the main thread stays parked, because batchPending_ clears only after
      // the last action.
      for (auto& a : batch)
        a();
      lock.lock();
      batchPending_ = false;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

}  // namespace ads
