/*
 * Plays rewarded videos from three ad networks and routes each reward back in one of two ways.
 * OnCreate decides which copy is the service and OnStart connects AdMob, so AdMob calls made
 * earlier find a null object and do nothing. A show for a purpose stores the purpose code first
 * and plays second; AdMob's reward event or the Audience Network's close later turns the stored
 * code into a flag through RaiseFlag. Engine ad results bypass the flags: a member-function
 * handler passes them to CallLive, which finds the receiver by name. ShowRewardedVideo sits on top
 * and picks the network.
 */
#include "services/AdsManager.h"

#include <sstream>

#include "foundations/PlayerPrefsManager.h"
#include "platform/ads/AdsModule.h"
#include "platform/device/DefaultSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

// The constant exists only so that the registration runs during static initialisation; nothing
// reads it, hence maybe_unused.
[[maybe_unused]] static const bool kAdModeNames =
    engine::RegisterEnum<AdMode>({{"TestMode", AdMode::TestMode}, {"LiveMode", AdMode::LiveMode}});

LONGSHOT_REGISTER(AdsManager);

// Empty until the first OnCreate, so callers must test it before use.
engine::Ref<AdsManager> AdsManager::instance;

namespace {

using ads::admob::AdFailedToLoadEventArgs;
using ads::admob::EventArgs;
using ads::admob::Reward;
using ads::admob::RewardBasedVideoAd;

void Log(const std::string& line) {
  engine::Log::Info(line);
}

// A value set on the component wins over the settings file. When neither has one the result is an
// empty string, which is passed on as it is, without an error.
std::string Setting(const std::string& own, const char* pointer) {
  if (!own.empty()) return own;
  return device::DefaultSettings().GetText(pointer).value_or("");
}

// Calls `operation` (no arguments) on the live component registered as `typeName`, inactive ones
// included (a screen may be hidden behind the video). Nothing when there is none: the layer above may not
// be loaded, or not built into this program at all.
void CallLive(engine::Engine& engine, const char* typeName, const char* operation) {
  // A type or operation name that is not registered ends the call silently, so a misspelt string
  // in one of the handlers below shows up as a missing reward, not as an error.
  const engine::TypeInfo* type = engine::Registry::Global().Find(typeName);
  if (!type) return;
  const engine::Operation* op = type->FindOperation(operation);
  if (!op) return;
  engine::Component* found = nullptr;
  engine.ForEachComponent(engine::FindMode::kIncludeInactive, [&](engine::Component& c) {
    // Types are compared by address, so only a component of exactly this registered type matches,
    // not one derived from it.
    if (c.Type() == type) found = &c;
    // The visitor returns true while nothing has been found and false once there is a match, so
    // that one component receives the call.
    return found == nullptr;
  });
  // Invoked after the walk, not inside it, so an operation that creates or destroys components
  // does not do so in the middle of the iteration.
  if (found) op->invoke(*found, {});
}

// A stream drops trailing zeros: 10.0 gives "10", where std::to_string would give "10.000000".
std::string NumberText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

void AdsManager::Describe(engine::TypeBuilder<AdsManager>& b) {
  // The strings are the names under which the members are registered, separate from the C++
  // identifiers, so both must be kept in step by hand. A registered testMode value does not last:
  // OnCreate derives it again from adMode.
  b.Field("adMode", &AdsManager::adMode)
      .Field("testMode", &AdsManager::testMode)
      .Field("isFbRewardedVideoLoaded", &AdsManager::isFbRewardedVideoLoaded)
      .Field("didFbRewardedVideoClosed", &AdsManager::didFbRewardedVideoClosed)
      .Field("androidAppId", &AdsManager::androidAppId)
      .Field("androidRewardVideo", &AdsManager::androidRewardVideo)
      .Field("admobRewardPurpose", &AdsManager::admobRewardPurpose)
      .Field("fbAndroidRewardVideo", &AdsManager::fbAndroidRewardVideo)
      .Field("fbRewardPurpose", &AdsManager::fbRewardPurpose)
      .Field("iOSAppId", &AdsManager::iOSAppId)
      .Field("iOSRewardVideo", &AdsManager::iOSRewardVideo)
      .Field("fbIosRewardVideo", &AdsManager::fbIosRewardVideo)
      .Field("mainMenuReward", &AdsManager::mainMenuReward)
      .Field("levelSelectionReward", &AdsManager::levelSelectionReward)
      .Field("characterSelectionReward", &AdsManager::characterSelectionReward)
      .Field("gunSelectionReward", &AdsManager::gunSelectionReward)
      .Field("gameplayNativeReward", &AdsManager::gameplayNativeReward)
      .Field("doubleReward", &AdsManager::doubleReward)
      .Field("skipLevel", &AdsManager::skipLevel)
      .Field("testAppId", &AdsManager::testAppId)
      .Field("testRewardVideo", &AdsManager::testRewardVideo)
      .Field("engineRewardedPlacement", &AdsManager::engineRewardedPlacement);
  // ShowRewardedVideo is not registered, so it can be reached from C++ only; the operations here
  // each address one particular network.
  b.Op("RequestAdmobRewardBasedVideo", &AdsManager::RequestAdmobRewardBasedVideo)
      .Op("ShowAdmobRewardBasedVideo", &AdsManager::ShowAdmobRewardBasedVideo)
      .Op("ShowAdmobRewardedVideo", &AdsManager::ShowAdmobRewardedVideo)
      .Op("RequestFacebookRewardedVideo", &AdsManager::RequestFacebookRewardedVideo)
      .Op("ShowFacebookRewardedVideo", &AdsManager::ShowFacebookRewardedVideo)
      .Op("ShowEngineRewardedVideoForDoubleReward", &AdsManager::ShowEngineRewardedVideoForDoubleReward)
      .Op("ShowEngineRewardedVideoForSkipLevel", &AdsManager::ShowEngineRewardedVideoForSkipLevel)
      .Op("ShowEngineRewardedVideoForGameplayCoins", &AdsManager::ShowEngineRewardedVideoForGameplayCoins)
      .Op("ShowEngineRewardedVideoForCharacterSelectCoins",
          &AdsManager::ShowEngineRewardedVideoForCharacterSelectCoins)
      .Op("ShowEngineRewardedVideoForGunSelectCoins", &AdsManager::ShowEngineRewardedVideoForGunSelectCoins)
      .Op("ShowEngineRewardedVideoForMainMenu", &AdsManager::ShowEngineRewardedVideoForMainMenu)
      .Op("ShowEngineRewardedVideoForLevelSelection", &AdsManager::ShowEngineRewardedVideoForLevelSelection)
      .Op("RewardToFalse", &AdsManager::RewardToFalse);
  // Before every screen and the level run controller, so that a service made in a scene's first frame
  // has started before they poll it.
  b.ExecutionOrder(-100);
}

// --- lifecycle ---------------------------------------------------------------------------------------------

void AdsManager::OnCreate() {
  // The second test lets the registered instance itself pass. Only a different, still living
  // holder makes this copy a duplicate.
  if (instance && instance.Get() != this) {
    // Set before the destroy request because OnStart and OnDestroy test it: without it a duplicate
    // would subscribe to AdMob a second time, or log the service's destruction while the real one
    // lives on.
    duplicate_ = true;
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  // adMode is the single source for this flag, which later selects between the test and the live
  // AdMob identifiers.
  testMode = adMode == AdMode::TestMode;
  engine().DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnStart() {
  if (duplicate_) return;
  const std::string appId = testMode ? Setting(testAppId, "/ads/admob/testAppId")
                                     : Setting(androidAppId, "/ads/admob/androidAppId");
  auto& sdk = engine().Get<ads::AdsModule>().admob();
  // The SDK is initialised with the app identifier before its video object is fetched and any
  // video is requested.
  sdk.Initialize(appId);
  rewardBasedVideo = &sdk.Instance();
  RewardBasedVideoAd& v = *rewardBasedVideo;
  // The handlers hold a reference, not the pointer: one arriving after the service is gone does nothing.
  engine::Ref<AdsManager> self(this);
  // Wraps a member function as an event handler. The argument type is left generic so that one
  // wrapper fits plain events, load failures and rewards alike, and the reference is resolved on
  // every call.
  auto bind = [self](auto method) {
    return [self, method](RewardBasedVideoAd& s, const auto& a) {
      if (AdsManager* m = self.Get()) (m->*method)(s, a);
    };
  };
  // Each token's slot is fixed by position: Unsubscribe removes slot 0 from OnAdLoaded, slot 1
  // from OnAdFailedToLoad and so on. A new event needs the same index in both places and a larger
  // tokens_ array.
  tokens_[0] = v.OnAdLoaded.Add(bind(&AdsManager::HandleRewardBasedVideoLoaded));
  tokens_[1] = v.OnAdFailedToLoad.Add(bind(&AdsManager::HandleRewardBasedVideoFailedToLoad));
  tokens_[2] = v.OnAdOpening.Add(bind(&AdsManager::HandleRewardBasedVideoOpened));
  tokens_[3] = v.OnAdStarted.Add(bind(&AdsManager::HandleRewardBasedVideoStarted));
  tokens_[4] = v.OnAdRewarded.Add(bind(&AdsManager::HandleRewardBasedVideoRewarded));
  tokens_[5] = v.OnAdClosed.Add(bind(&AdsManager::HandleRewardBasedVideoClosed));
  tokens_[6] = v.OnAdLeavingApplication.Add(bind(&AdsManager::HandleRewardBasedVideoLeftApplication));
  // Clearing comes before the first requests, so it cannot wipe a reward that one of those videos
  // earns.
  RewardToFalse();
  RequestFacebookRewardedVideo();
  RequestAdmobRewardBasedVideo();
}

void AdsManager::Unsubscribe() {
  // A null pointer means OnStart never subscribed or the handlers are already removed; in both
  // cases the tokens must not be used.
  if (!rewardBasedVideo) return;
  RewardBasedVideoAd& v = *rewardBasedVideo;
  v.OnAdLoaded.Remove(tokens_[0]);
  v.OnAdFailedToLoad.Remove(tokens_[1]);
  v.OnAdOpening.Remove(tokens_[2]);
  v.OnAdStarted.Remove(tokens_[3]);
  v.OnAdRewarded.Remove(tokens_[4]);
  v.OnAdClosed.Remove(tokens_[5]);
  v.OnAdLeavingApplication.Remove(tokens_[6]);
  // Besides making a second call harmless, this turns later AdMob requests and shows into no-ops.
  rewardBasedVideo = nullptr;
}

void AdsManager::OnDestroy() {
  if (duplicate_) return;
  // Handlers are removed before the rest is torn down, so AdMob events stop being routed here
  // first.
  Unsubscribe();
  shownVideoAd_.reset();
  if (rewardedVideoAd) {
    rewardedVideoAd->Dispose();
    rewardedVideoAd.reset();
  }
  Log("RewardedVideoAdTest was destroyed!");
}

// --- flags -------------------------------------------------------------------------------------------------

std::atomic<bool>* AdsManager::FlagOf(int purpose) {
  switch (purpose) {
    case kGameplayCoins:
      return &gameplayNativeReward;
    case kSkipLevel:
      return &skipLevel;
    case kDoubleReward:
      return &doubleReward;
    case kCharacterSelection:
      return &characterSelectionReward;
    case kMainMenu:
      return &mainMenuReward;
    case kLevelSelection:
      return &levelSelectionReward;
    case kGunSelection:
      return &gunSelectionReward;
    default:
      return nullptr;
  }
}

// An unknown code raises nothing. Flags do not count: two raises before the screen clears the flag
// pay once.
void AdsManager::RaiseFlag(int purpose) {
  if (auto* flag = FlagOf(purpose)) flag->store(true);
}

void AdsManager::RewardToFalse() {
  // Relies on the codes running from 1 to 7 without a gap. FlagOf's result is used unchecked here,
  // so a code added to this range needs its own case there first.
  for (int p = kGameplayCoins; p <= kGunSelection; ++p)
    FlagOf(p)->store(false);
}

// --- AdMob -------------------------------------------------------------------------------------------------

ads::admob::AdRequest AdsManager::CreateAdRequest() {
  ads::admob::AdRequest request;
  // The setting is optional: if it is absent or not an array the list stays empty, and entries
  // that are not strings are skipped.
  const auto* devices = device::DefaultSettings().Get("/ads/admob/testDevices");
  std::vector<std::string> ids;
  if (devices && devices->is_array())
    for (auto& d : *devices)
      if (d.is_string()) ids.push_back(d.get<std::string>());
  // The emulator marker always comes first, whatever the settings list.
  request.AddTestDevice(ads::admob::AdRequest::kTestDeviceSimulator);
  // The marker was added above, so a copy of it in the settings is passed over instead of being
  // registered twice.
  for (auto& id : ids)
    if (id != ads::admob::AdRequest::kTestDeviceSimulator) request.AddTestDevice(id);
  // The consent value goes out as the text extra "npa", for example 1 as "1". It is read anew for
  // every request, so a changed choice applies from the next request on, not to a video already
  // loaded.
  request.AddKeyword("game")
      .SetGender(ads::admob::Gender::kMale)
      .SetBirthday({1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .AddExtra("npa", std::to_string(PlayerPrefsManager::GetGDPRValue()));
  return request;
}

// Also covers the time before OnStart and after Unsubscribe, when the pointer is null, so callers
// that get true may use rewardBasedVideo directly.
bool AdsManager::IsAdmobRewardBasedVideoLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdsManager::RequestAdmobRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  // The test and live units are chosen at each request, by the same flag that chose the app
  // identifier in OnStart.
  const std::string unit = testMode ? Setting(testRewardVideo, "/ads/admob/testRewardVideo")
                                    : Setting(androidRewardVideo, "/ads/admob/androidRewardVideo");
  rewardBasedVideo->LoadAd(CreateAdRequest(), unit);
}

void AdsManager::ShowAdmobRewardBasedVideo(int purpose) {
  if (IsAdmobRewardBasedVideoLoaded()) {
    // Stored before Show because the reward handler reads it later from the SDK's thread. When no
    // video is ready the old purpose stays untouched.
    admobRewardPurpose = purpose;
    rewardBasedVideo->Show();
  } else {
    Log("Reward based video ad is not ready yet");
  }
  // Runs on both paths: after a show it asks for the next video, and after a miss it tries again.
  RequestAdmobRewardBasedVideo();
}

void AdsManager::ShowAdmobRewardedVideo() {
  // The reward goes to whatever purpose was stored last: after an earlier show for code 5 it
  // raises mainMenuReward, and with the initial 0 it raises nothing.
  if (IsAdmobRewardBasedVideoLoaded()) rewardBasedVideo->Show();
  RequestAdmobRewardBasedVideo();
}

// These run on the SDK's thread: the log and the atomics only.
void AdsManager::HandleRewardBasedVideoLoaded(RewardBasedVideoAd&, const EventArgs&) {
  Log("HandleRewardBasedVideoLoaded event received");
}
void AdsManager::HandleRewardBasedVideoFailedToLoad(RewardBasedVideoAd&,
                                                    const AdFailedToLoadEventArgs& args) {
  Log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}
void AdsManager::HandleRewardBasedVideoOpened(RewardBasedVideoAd&, const EventArgs&) {
  Log("HandleRewardBasedVideoOpened event received");
}
void AdsManager::HandleRewardBasedVideoStarted(RewardBasedVideoAd&, const EventArgs&) {
  Log("HandleRewardBasedVideoStarted event received");
}
// The amount and type are only logged. What the player receives is decided by whoever reads the
// flag.
void AdsManager::HandleRewardBasedVideoRewarded(RewardBasedVideoAd&, const Reward& args) {
  Log("HandleRewardBasedVideoRewarded event received for " + NumberText(args.Amount) + " " + args.Type);
  RaiseFlag(admobRewardPurpose.load());
}
// Closing pays nothing by itself on AdMob; only the rewarded event raises a flag, unlike the
// Audience Network's close below.
void AdsManager::HandleRewardBasedVideoClosed(RewardBasedVideoAd&, const EventArgs&) {
  Log("HandleRewardBasedVideoClosed event received");
  Log("Closed Or Something else");
}
void AdsManager::HandleRewardBasedVideoLeftApplication(RewardBasedVideoAd&, const EventArgs&) {
  Log("HandleRewardBasedVideoLeftApplication event received");
}

// --- Audience Network --------------------------------------------------------------------------------------

void AdsManager::RequestFacebookRewardedVideo() {
  const std::string placement = Setting(fbAndroidRewardVideo, "/ads/audienceNetwork/fbAndroidRewardVideo");
  // A video still on screen keeps its object until it closes: its close pays the reward.
  if (rewardedVideoAd && rewardedVideoAd->shown() && !rewardedVideoAd->disposed())
    shownVideoAd_ = std::move(rewardedVideoAd);
  // Whatever rewardedVideoAd still holds here is not an open video, so the assignment may destroy
  // it.
  rewardedVideoAd =
      std::make_unique<ads::audience::RewardedVideoAd>(engine().Get<ads::AdsModule>(), placement);
  ads::audience::RewardedVideoAd& ad = *rewardedVideoAd;
  // Used only for comparison in the close callback and never dereferenced, so it does no harm if
  // the object has been replaced meanwhile.
  ads::audience::RewardedVideoAd* own = &ad;
  ad.Register(&gameObject());
  // The callbacks reach the service through its registered object, so they never outlive it; they name the
  // object they belong to, so that a close releases whatever the service holds at that moment.
  ad.RewardedVideoAdDidLoad() = [this] {
    Log("RewardedVideo ad loaded.");
    // Makes the video available to ShowFacebookRewardedVideo, and starts a new cycle by clearing
    // the closed mark of the one before.
    isFbRewardedVideoLoaded = true;
    didFbRewardedVideoClosed = false;
  };
  ad.RewardedVideoAdDidFailWithError() = [](const std::string& error) {
    Log("RewardedVideo ad failed to load with error: " + error);
  };
  ad.RewardedVideoAdWillLogImpression() = [] { Log("RewardedVideo ad logged impression."); };
  ad.RewardedVideoAdDidClick() = [] { Log("RewardedVideo ad clicked."); };
  ad.RewardedVideoAdDidSucceed() = [] { Log("Rewarded video ad validated by server"); };
  ad.RewardedVideoAdDidFail() = [] { Log("Rewarded video ad not validated, or no response from server"); };
  // The purpose is read at the close, not when the callback is set, because this object is
  // requested before anyone has asked for a reward.
  ad.RewardedVideoAdDidClose() = [this, own] {
    Log("Rewarded video ad did close.");
    // Set first so that the activity-destroyed callback can tell a normal close from an activity
    // that ended without one.
    didFbRewardedVideoClosed = true;
    RaiseFlag(fbRewardPurpose);
    // The object that closed is released, wherever it is held; a fresh request made meanwhile stays.
    for (auto* held : {&rewardedVideoAd, &shownVideoAd_})
      if (held->get() == own) {
        (*held)->Dispose();
        held->reset();
      }
  };
  ad.RewardedVideoAdActivityDestroyed() = [this] {
    if (!didFbRewardedVideoClosed) {
      Log("Rewarded video activity destroyed without being closed first.");
      Log("Game should resume. User should not get a reward.");
    }
  };
  // Loading starts last, once every callback is in place, so no event of this video can arrive
  // unheard.
  ad.LoadAd();
}

void AdsManager::ShowFacebookRewardedVideo(int purpose) {
  if (isFbRewardedVideoLoaded) {
    fbRewardPurpose = purpose;
    if (rewardedVideoAd) rewardedVideoAd->Show();
    // One load allows one show: availability returns only when the next video reports that it has
    // loaded.
    isFbRewardedVideoLoaded = false;
  }
  // The next request follows two seconds later, whether or not a video was shown. If the shown
  // video is still open by then, the request moves it to shownVideoAd_, so its close still finds
  // it.
  Schedule("RequestFacebookRewardedVideo", 2.0f, [this] { RequestFacebookRewardedVideo(); });
}

// --- engine ad service -------------------------------------------------------------------------------------

bool AdsManager::IsEngineRewardedVideoReady() const {
  return engine().Get<ads::AdsModule>().advertisement().IsReady();
}

// Shared path of the seven context methods, which differ only in the handler they pass. If the
// placement is not ready, the handler is not called at all.
void AdsManager::ShowEngineRewardedVideo(void (AdsManager::*handler)(ads::ShowResult)) {
  ads::Advertisement& service = engine().Get<ads::AdsModule>().advertisement();
  const std::string placement = Setting(engineRewardedPlacement, "/ads/engineAds/rewardedPlacementId");
  if (!service.IsReady(placement)) return;
  engine::Ref<AdsManager> self(this);
  // The service may report after a scene change, so the callback resolves the reference first and
  // drops the result if the manager is gone.
  service.Show(placement, {.resultCallback = [self, handler](ads::ShowResult r) {
                 if (AdsManager* m = self.Get()) (m->*handler)(r);
               }});
}

bool AdsManager::ShowRewardedVideo(int purpose, const NetworkOrder& order) {
  // Stays null for an unknown code, which rules out the engine service only. With code 9 the other
  // two networks could still show a video, but its reward would raise no flag.
  void (AdsManager::*showEngine)() = nullptr;
  switch (purpose) {
    case kGameplayCoins:
      showEngine = &AdsManager::ShowEngineRewardedVideoForGameplayCoins;
      break;
    case kSkipLevel:
      showEngine = &AdsManager::ShowEngineRewardedVideoForSkipLevel;
      break;
    case kDoubleReward:
      showEngine = &AdsManager::ShowEngineRewardedVideoForDoubleReward;
      break;
    case kCharacterSelection:
      showEngine = &AdsManager::ShowEngineRewardedVideoForCharacterSelectCoins;
      break;
    case kMainMenu:
      showEngine = &AdsManager::ShowEngineRewardedVideoForMainMenu;
      break;
    case kLevelSelection:
      showEngine = &AdsManager::ShowEngineRewardedVideoForLevelSelection;
      break;
    case kGunSelection:
      showEngine = &AdsManager::ShowEngineRewardedVideoForGunSelectCoins;
      break;
    default:
      break;
  }
  // For example, with code 5 and the default order, if the engine service is not ready but an
  // Audience Network video is loaded, that video is shown, its close raises mainMenuReward, and
  // AdMob is not asked.
  for (Network network : order) {
    switch (network) {
      case Network::kEngine:
        if (showEngine && IsEngineRewardedVideoReady()) {
          (this->*showEngine)();
          return true;
        }
        break;
      case Network::kAudience:
        if (IsFacebookRewardedVideoAvailable()) {
          ShowFacebookRewardedVideo(purpose);
          return true;
        }
        break;
      case Network::kAdmob:
        if (IsAdmobRewardBasedVideoLoaded()) {
          ShowAdmobRewardBasedVideo(purpose);
          return true;
        }
        break;
    }
  }
  return false;
}

void AdsManager::ShowEngineRewardedVideoForDoubleReward() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForDoubleReward);
}
void AdsManager::ShowEngineRewardedVideoForSkipLevel() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForSkipLevel);
}
void AdsManager::ShowEngineRewardedVideoForGameplayCoins() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForGameplayCoins);
}
void AdsManager::ShowEngineRewardedVideoForCharacterSelectCoins() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForCharacterSelectCoins);
}
void AdsManager::ShowEngineRewardedVideoForGunSelectCoins() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForGunSelectCoins);
}
void AdsManager::ShowEngineRewardedVideoForMainMenu() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForMainMenu);
}
void AdsManager::ShowEngineRewardedVideoForLevelSelection() {
  ShowEngineRewardedVideo(&AdsManager::AdCallbackhandlerForLevelSelection);
}

// Every result other than Finished counts as a failure, so the receiver hears back either way.
void AdsManager::AdCallbackhandlerForDoubleReward(ads::ShowResult result) {
  CallLive(engine(), "GameStateManager",
           result == ads::ShowResult::Finished ? "DoubleTheReward" : "RewardedVideoFailed");
}
void AdsManager::AdCallbackhandlerForSkipLevel(ads::ShowResult result) {
  // Failure uses the same operation as the double reward, so the receiver cannot tell from the
  // call which of the two offers failed.
  CallLive(engine(), "GameStateManager",
           result == ads::ShowResult::Finished ? "SkipTheLevel" : "RewardedVideoFailed");
}
void AdsManager::AdCallbackhandlerForGameplayCoins(ads::ShowResult result) {
  if (result == ads::ShowResult::Finished) Log("Gameplay Coins Handler");
}
void AdsManager::AdCallbackhandlerForCharacterSelectCoins(ads::ShowResult result) {
  if (result == ads::ShowResult::Finished) {
    CallLive(engine(), "CharacterSelection", "YesCharacterSelectionReward");
    Log("Character Select Handler");
  } else {
    CallLive(engine(), "CharacterSelection", "NoCharacterSelectionReward");
  }
}
// The target strings must match the registered names exactly; here the component is
// "GearSelection" although the operations speak of guns.
void AdsManager::AdCallbackhandlerForGunSelectCoins(ads::ShowResult result) {
  CallLive(engine(), "GearSelection",
           result == ads::ShowResult::Finished ? "YesGunSelectionReward" : "NoGunSelectionReward");
}
void AdsManager::AdCallbackhandlerForMainMenu(ads::ShowResult result) {
  if (result == ads::ShowResult::Finished) {
    CallLive(engine(), "MainMenu", "YesMainMenuReward");
    Log("Main Menu Handler");
  } else {
    CallLive(engine(), "MainMenu", "NoMainMenuReward");
  }
}
// The component is registered as "LevelSelect", shorter than the name used in this method.
void AdsManager::AdCallbackhandlerForLevelSelection(ads::ShowResult result) {
  if (result == ads::ShowResult::Finished) {
    CallLive(engine(), "LevelSelect", "YesLevelSelectReward");
    Log("Level Selection Handler");
  } else {
    CallLive(engine(), "LevelSelect", "NoLevelSelectReward");
  }
}

}  // namespace game
