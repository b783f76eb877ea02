/*
 * Answers whether a placement can play and turns a show into a result for the caller's callback.
 * Show checks readiness and stock first, then lets the module run the video and maps its early
 * flag to Skipped or Finished.
 */
#include "platform/ads/EngineAds.h"

#include <algorithm>

#include "platform/ads/AdsModule.h"
#include "platform/engine/Log.h"

namespace ads {

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "?";
}

void Advertisement::Initialize(std::string gameId, bool testMode, std::vector<std::string> placements) {
  gameId_ = std::move(gameId);
  testMode_ = testMode;
  placements_ = std::move(placements);
  initialized_ = true;
}

bool Advertisement::Known(std::string_view placementId) const {
  return placementId.empty() || placementId == kDefaultPlacement ||
         std::find(placements_.begin(), placements_.end(), placementId) != placements_.end();
}

// Stock "fail" still counts as ready here; the failure appears only when Show is called.
bool Advertisement::IsReady(std::string_view placementId) const {
  return initialized_ && Known(placementId) && module_.inventory().engine != Stock::kNone &&
         !module_.videoPlaying();
}

void Advertisement::Show(std::string_view placementId, ShowOptions options) {
  auto report = [cb = options.resultCallback](ShowResult r) {
    if (cb) cb(r);
  };
  const Stock stock = module_.inventory().engine;
  if (!IsReady(placementId) || stock == Stock::kFail) {
    engine::Log::Info("ads: engine ad service could not show '" + std::string(placementId) + "'");
    // The failure is queued, not reported inside Show, so the caller has returned before its
    // callback runs.
    module_.AtMain(0, [report] { report(ShowResult::Failed); });
    return;
  }
  ++shows_;
  const float length = module_.inventory().videoSeconds;
  std::optional<float> autoClose;
  if (stock == Stock::kSkip) autoClose = length / 2;
  // IsReady has already ruled out a video on screen, so this start is not refused.
  module_.StartVideo(Network::kEngine, length, autoClose,
                     [report](bool early) { report(early ? ShowResult::Skipped : ShowResult::Finished); });
}

}  // namespace ads
