#pragma once
// The engine's own ad service: placements that are ready or not, and a show that reports its result to the
// options' callback on the main thread: Finished when the video ran to its end, Skipped when it was closed
// early, Failed when it could not play.
//
// It initialises itself with the module, from the settings' "/ads/engineAds" (game identifier, test mode,
// rewarded placement); the default placement "video" always exists. Placements are ready while the
// inventory's stock is not "none" and no video is on screen.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

class AdsModule;

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* ShowResultName(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class Advertisement {
 public:
  static constexpr const char* kDefaultPlacement = "video";

  explicit Advertisement(AdsModule& module) : module_(module) {}
  void Initialize(std::string gameId, bool testMode, std::vector<std::string> placements);
  bool isInitialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }

  // The default placement when `placementId` is empty.
  bool IsReady(std::string_view placementId = {}) const;
  // Shows the placement; an unknown or unready placement reports Failed.
  void Show(std::string_view placementId, ShowOptions options);
  int shows() const { return shows_; }

 private:
  bool Known(std::string_view placementId) const;

  AdsModule& module_;
  bool initialized_ = false;
  bool testMode_ = true;
  std::string gameId_;
  std::vector<std::string> placements_;
  int shows_ = 0;
};

}  // namespace ads
