#pragma once
// AdsManager: the one service through which the game shows rewarded videos and hands the reward to the
// place that asked for it. It drives the three networks of platform/ads (AdMob, Audience Network, the
// engine ad service), keeps one AdMob and one Audience Network video loading in the background and sends
// the player's stored consent with every AdMob request.
//
// How a reward comes back:
// - AdMob and Audience Network raise one of the seven reward flags below (by the purpose code of the
//   show); the screen that asked notices it in its own tick, clears it and pays. One raise pays once.
// - The engine ad service calls the context's result handler (AdCallbackhandlerFor...), which calls the
//   asking screen's or the level run controller's reward or no-reward operation.
//
// Layering: the service sits below the level and the screens (they include this header and call it). It
// reaches them only through the component registry, by type and operation name: the result handlers call
// e.g. "MainMenu"."YesMainMenuReward" on the live component of that type, and do nothing while there is
// none. A screen that wants the engine ad service's result therefore only registers those operations.
//
// For a screen's free-coins button (see GetFreeCoins in the screens):
//   auto* ads = AdsManager::instance.Get();
//   if (!ads || !ads->ShowRewardedVideo(AdsManager::kMainMenu)) NoMainMenuReward();
// and in its Tick: if (ads && ads->mainMenuReward.exchange(false)) GoogleRewardPlayer();
//
// Threads: AdMob's event handlers run on the SDK's thread; they only write the log, the reward flags and
// nothing else, so the flags and admobRewardPurpose are atomics. Everything else runs on the main thread.
//
// Lifecycle: the first instance becomes `instance` and survives scene loads; a second copy destroys its own
// object at creation and takes no part. Start-up (before the first tick) initialises AdMob, subscribes its
// seven events, clears the flags and requests one Audience Network and one AdMob video. Destruction
// releases the held Audience Network video and logs "RewardedVideoAdTest was destroyed!".
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "platform/ads/AdMob.h"
#include "platform/ads/AudienceNetwork.h"
#include "platform/ads/EngineAds.h"
#include "platform/engine/AtomicFields.h"
#include "platform/engine/Registry.h"

namespace game {

enum class AdMode { TestMode = 0, LiveMode = 1 };

class AdsManager : public engine::Component {
 public:
  // Purpose codes: which reward flag a network's reward raises.
  static constexpr int kGameplayCoins = 1;
  static constexpr int kSkipLevel = 2;
  static constexpr int kDoubleReward = 3;
  static constexpr int kCharacterSelection = 4;
  static constexpr int kMainMenu = 5;
  static constexpr int kLevelSelection = 6;
  static constexpr int kGunSelection = 7;

  static engine::Ref<AdsManager> instance;

  AdMode adMode = AdMode::TestMode;
  bool testMode = true;
  // The AdMob SDK's single rewarded-video object (the SDK owns it).
  ads::admob::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  // The current Audience Network video; owned here, released when its video closes and on destruction.
  std::unique_ptr<ads::audience::RewardedVideoAd> rewardedVideoAd;
  bool isFbRewardedVideoLoaded = false;
  bool didFbRewardedVideoClosed = false;
  std::string androidAppId;
  std::string androidRewardVideo;
  std::atomic<int> admobRewardPurpose{0};
  std::string fbAndroidRewardVideo;
  int fbRewardPurpose = 0;
  // The other mobile platform's identifiers; this build reads only the Android ones.
  std::string iOSAppId;
  std::string iOSRewardVideo;
  std::string fbIosRewardVideo;
  // The seven reward flags, one per purpose code.
  std::atomic<bool> mainMenuReward{false};
  std::atomic<bool> levelSelectionReward{false};
  std::atomic<bool> characterSelectionReward{false};
  std::atomic<bool> gunSelectionReward{false};
  std::atomic<bool> gameplayNativeReward{false};
  std::atomic<bool> doubleReward{false};
  std::atomic<bool> skipLevel{false};

  // Settings the scene may leave empty: they are then read from settings.json ("/ads/...").
  std::string testAppId;
  std::string testRewardVideo;
  std::string engineRewardedPlacement;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // --- AdMob ---------------------------------------------------------------------------------------------
  ads::admob::AdRequest CreateAdRequest();
  void RequestAdmobRewardBasedVideo();
  void ShowAdmobRewardBasedVideo(int purpose);
  // Shows a loaded video without changing admobRewardPurpose, then requests the next one (bindings only).
  void ShowAdmobRewardedVideo();
  bool IsAdmobRewardBasedVideoLoaded() const;
  void HandleRewardBasedVideoLoaded(ads::admob::RewardBasedVideoAd& sender,
                                    const ads::admob::EventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(ads::admob::RewardBasedVideoAd& sender,
                                          const ads::admob::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(ads::admob::RewardBasedVideoAd& sender,
                                    const ads::admob::EventArgs& args);
  void HandleRewardBasedVideoStarted(ads::admob::RewardBasedVideoAd& sender,
                                     const ads::admob::EventArgs& args);
  void HandleRewardBasedVideoRewarded(ads::admob::RewardBasedVideoAd& sender, const ads::admob::Reward& args);
  void HandleRewardBasedVideoClosed(ads::admob::RewardBasedVideoAd& sender,
                                    const ads::admob::EventArgs& args);
  void HandleRewardBasedVideoLeftApplication(ads::admob::RewardBasedVideoAd& sender,
                                             const ads::admob::EventArgs& args);

  // --- Audience Network ----------------------------------------------------------------------------------
  void RequestFacebookRewardedVideo();
  bool IsFacebookRewardedVideoAvailable() const { return isFbRewardedVideoLoaded; }
  void ShowFacebookRewardedVideo(int purpose);

  // --- engine ad service ---------------------------------------------------------------------------------
  // The engine ad service's default placement is ready (the callers' first test).
  bool IsEngineRewardedVideoReady() const;
  void ShowEngineRewardedVideoForDoubleReward();
  void ShowEngineRewardedVideoForSkipLevel();
  void ShowEngineRewardedVideoForGameplayCoins();
  void ShowEngineRewardedVideoForCharacterSelectCoins();
  void ShowEngineRewardedVideoForGunSelectCoins();
  void ShowEngineRewardedVideoForMainMenu();
  void ShowEngineRewardedVideoForLevelSelection();
  void AdCallbackhandlerForDoubleReward(ads::ShowResult result);
  void AdCallbackhandlerForSkipLevel(ads::ShowResult result);
  void AdCallbackhandlerForGameplayCoins(ads::ShowResult result);
  void AdCallbackhandlerForCharacterSelectCoins(ads::ShowResult result);
  void AdCallbackhandlerForGunSelectCoins(ads::ShowResult result);
  void AdCallbackhandlerForMainMenu(ads::ShowResult result);
  void AdCallbackhandlerForLevelSelection(ads::ShowResult result);

  // --- any network -----------------------------------------------------------------------------------------
  enum class Network { kEngine, kAudience, kAdmob };
  using NetworkOrder = std::array<Network, 3>;
  // The order every offer uses but the character selection's, which asks the Audience Network first.
  static constexpr NetworkOrder kEngineFirst{Network::kEngine, Network::kAudience, Network::kAdmob};
  static constexpr NetworkOrder kAudienceFirst{Network::kAudience, Network::kEngine, Network::kAdmob};
  // The first network in `order` that has a video ready shows it for `purpose` (the engine ad service through
  // the result handler of that context). False when none has one: the caller says so to the player.
  bool ShowRewardedVideo(int purpose, const NetworkOrder& order = kEngineFirst);

  // Clears all seven reward flags (bindings only).
  void RewardToFalse();
  // The flag of `purpose`, or nullptr for a code outside 1 to 7.
  std::atomic<bool>* FlagOf(int purpose);

  static void Describe(engine::TypeBuilder<AdsManager>& b);

 private:
  void RaiseFlag(int purpose);
  void ShowEngineRewardedVideo(void (AdsManager::*handler)(ads::ShowResult));
  void Unsubscribe();

  // An Audience Network video on screen whose object a fresh request has replaced; released at its close.
  std::unique_ptr<ads::audience::RewardedVideoAd> shownVideoAd_;
  // A second copy, destroyed at creation.
  bool duplicate_ = false;
  int tokens_[7] = {};
};

}  // namespace game
