/*
 * Simulates one rewarded ad through its load and a single show, with the outcome picked from the
 * inventory. LoadAd and Show give the module callbacks that hold the shared State rather than the
 * ad object, so they can still run after the object is destroyed, when the disposed flag silences
 * them.
 */
#include "platform/ads/AudienceNetwork.h"

#include <atomic>

#include "platform/ads/AdsModule.h"

namespace ads::audience {

namespace {
std::atomic<int> g_live{0};
std::atomic<int> g_created{0};
}  // namespace

int RewardedVideoAd::liveCount() {
  return g_live.load();
}
int RewardedVideoAd::createdCount() {
  return g_created.load();
}

RewardedVideoAd::RewardedVideoAd(AdsModule& module, std::string placementId)
    : module_(module), state_(std::make_shared<State>()) {
  state_->placement = std::move(placementId);
  ++g_live;
  ++g_created;
}

RewardedVideoAd::~RewardedVideoAd() {
  Dispose();
  --g_live;
}

void RewardedVideoAd::Dispose() {
  state_->disposed = true;
}

void RewardedVideoAd::Deliver(const std::shared_ptr<State>& state, std::function<void()> State::*which) {
  if (state->disposed || !state->receiver) return;
  // A copy: the callback may release the object (and reassign its own callbacks) while it runs.
  std::function<void()> call = (*state).*which;
  if (call) call();
}

void RewardedVideoAd::LoadAd() {
  State& s = *state_;
  // A repeat call during a load or after a success does nothing. A failed load clears loading and
  // leaves loaded false, so the owner may try again.
  if (s.loading || s.loaded || s.disposed) return;
  const Inventory& inv = module_.inventory();
  if (inv.audience == Stock::kNone) return;
  s.loading = true;
  const bool fails = inv.audience == Stock::kFail;
  module_.AtMain(inv.loadSeconds, [state = state_, fails] {
    state->loading = false;
    if (state->disposed || !state->receiver) return;
    if (fails) {
      auto call = state->didFail;
      if (call) call("No fill");
      return;
    }
    state->loaded = true;
    Deliver(state, &State::didLoad);
  });
}

void RewardedVideoAd::Show() {
  // A refusal because another video is playing leaves shown untouched, so this ad can still be
  // shown later.
  if (!IsValid() || module_.videoPlaying()) return;
  state_->shown = true;
  const Inventory& inv = module_.inventory();
  std::optional<float> autoClose;
  // Both stocks stop half-way: a 3 s video closes at 1.5 s.
  if (inv.audience == Stock::kSkip || inv.audience == Stock::kDestroyed) autoClose = inv.videoSeconds / 2;
  const bool destroyed = inv.audience == Stock::kDestroyed;
  module_.AtMain(0, [state = state_] { Deliver(state, &State::impression); });
  module_.StartVideo(
      Network::kAudience, inv.videoSeconds, autoClose,
      [state = state_, destroyed](bool early) {
        if (destroyed) {
          Deliver(state, &State::destroyed);
          return;
        }
        // The server confirms a video watched to its end; an early close is not validated.
        Deliver(state, early ? &State::notValidated : &State::validated);
        // Deliver checks disposed on each call, so releasing the ad in one callback drops the ones
        // after it.
        Deliver(state, &State::close);
        Deliver(state, &State::destroyed);
      },
      [state = state_] { Deliver(state, &State::click); });
}

}  // namespace ads::audience
