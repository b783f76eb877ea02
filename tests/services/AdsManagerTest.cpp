#include "services/AdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "foundations/PlayerPrefsManager.h"
#include "platform/ads/AdsModule.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace game {

// Stand-ins for the screens and the level run controller, which live in layers above the service: it reaches
// them by registered type and operation name only, so these names are all it needs.
struct Calls {
  std::vector<std::string> list;
};
// The list is a function-local static, so it outlives the engines and components that write to it;
// tests that reuse it for another case clear it themselves.
Calls& Called() {
  static Calls c;
  return c;
}
class MainMenu : public engine::Component {
 public:
  void YesMainMenuReward() { Called().list.push_back("YesMainMenuReward"); }
  void NoMainMenuReward() { Called().list.push_back("NoMainMenuReward"); }
  // Op ties the name the service calls by to the method, so the string has to stay equal to the
  // name the service uses even if the method is renamed.
  static void Describe(engine::TypeBuilder<MainMenu>& b) {
    b.Op("YesMainMenuReward", &MainMenu::YesMainMenuReward)
        .Op("NoMainMenuReward", &MainMenu::NoMainMenuReward);
  }
};
class GameStateManager : public engine::Component {
 public:
  void DoubleTheReward() { Called().list.push_back("DoubleTheReward"); }
  void SkipTheLevel() { Called().list.push_back("SkipTheLevel"); }
  void RewardedVideoFailed() { Called().list.push_back("RewardedVideoFailed"); }
  static void Describe(engine::TypeBuilder<GameStateManager>& b) {
    b.Op("DoubleTheReward", &GameStateManager::DoubleTheReward)
        .Op("SkipTheLevel", &GameStateManager::SkipTheLevel)
        .Op("RewardedVideoFailed", &GameStateManager::RewardedVideoFailed);
  }
};
LONGSHOT_REGISTER(MainMenu);
LONGSHOT_REGISTER(GameStateManager);

namespace {

using ads::Stock;

// Matches a fragment of any line logged since the mark, so an expectation need not spell out the
// whole line.
bool Logged(std::uint64_t mark, const std::string& text) {
  auto lines = engine::Log::LinesSince(mark);
  return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
}

class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    Called().list.clear();
    mark = engine::Log::Mark();
  }
  void TearDown() override {
    // The engine goes first, so its components are destroyed while the in-memory store is still
    // installed.
    engine_.reset();
    store::SetDefaultStore(nullptr);
    engine::Log::SetEcho(true);
  }
  // A fresh engine whose networks have `inv`, and the service on an object of its own.
  AdsManager& Start(ads::Inventory inv = {}) {
    // The new engine is built before the assignment destroys the old one. A second Start in the
    // same test therefore leaves references from the first one dangling, and objects such as the
    // controller must be created again.
    engine_ = std::make_unique<engine::Engine>();
    // The inventory has to be in place before the service starts, because starting is what
    // requests the first videos.
    engine_->Get<ads::AdsModule>().SetInventory(inv);
    ads = engine_->CreateObject("AdsManager")->AddComponent<AdsManager>();
    // One second is enough for the first loads to finish or fail, so tests begin with that outcome
    // settled.
    Run(1);
    return *ads;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole number of frames: Run(0.9f) is 9 frames even if the
    // division comes out slightly below 9.
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i)
      engine_->Frame(0.1f);
  }
  ads::AdsModule& module() { return engine_->Get<ads::AdsModule>(); }

  std::unique_ptr<engine::Engine> engine_;
  // The field shares its name with the namespace. Lookup before `::` considers only namespaces and
  // types, so ads::AdsModule still resolves inside the fixture.
  AdsManager* ads = nullptr;
  std::uint64_t mark = 0;
};

TEST_F(AdsManagerTest, StartUpLoadsOneVideoOfEachNetworkWithTheRequestTheSdkIsGiven) {
  AdsManager& a = Start();
  EXPECT_TRUE(a.testMode);
  EXPECT_TRUE(a.isFbRewardedVideoLoaded);
  EXPECT_TRUE(a.IsAdmobRewardBasedVideoLoaded());
  EXPECT_EQ(module().admob().appId(), "ca-app-pub-3940256099942544~3347511713");
  auto req = a.rewardBasedVideo->lastRequest();
  EXPECT_EQ(a.rewardBasedVideo->lastAdUnitId(), "ca-app-pub-3940256099942544/5224354917");
  ASSERT_EQ(req.testDevices.size(), 2u);
  EXPECT_EQ(req.testDevices[0], "SIMULATOR");
  // Only the length of the second device id is pinned, not its value.
  EXPECT_EQ(req.testDevices[1].size(), 32u);
  EXPECT_EQ(req.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(req.gender, ads::admob::Gender::kMale);
  EXPECT_EQ(req.birthday, (ads::admob::Date{1985, 1, 1}));
  EXPECT_EQ(req.childDirected, false);
  ASSERT_EQ(req.extras.size(), 2u);
  EXPECT_EQ(req.extras[0], (std::pair<std::string, std::string>{"color_bg", "9B30FF"}));
  // Only the key is checked here; its value depends on the stored consent, which the next test
  // covers.
  EXPECT_EQ(req.extras[1].first, "npa");
  EXPECT_TRUE(Logged(mark, "RewardedVideo ad loaded."));
  EXPECT_TRUE(Logged(mark, "HandleRewardBasedVideoLoaded event received"));
}

TEST_F(AdsManagerTest, NpaCarriesTheStoredConsent) {
  AdsManager& a = Start();
  EXPECT_EQ(a.CreateAdRequest().Extra("npa"), "0");  // never stored
  // A stored 0 sends the same "0" as a consent that was never stored, so the request does not tell
  // the two apart.
  for (auto [stored, sent] : {std::pair{1, "1"}, {0, "0"}}) {
    PlayerPrefsManager::SetGDPRValue(stored);
    EXPECT_EQ(a.CreateAdRequest().Extra("npa"), sent) << stored;
  }
}

TEST_F(AdsManagerTest, AdMobEventsArriveOnTheSdkThreadAndTheirFlagIsUpBeforeTheNextTick) {
  AdsManager& a = Start({.videoSeconds = 1});
  std::thread::id seen;
  // This handler sits on the same event the network raises for the reward, so it records which
  // thread the event is delivered on.
  a.rewardBasedVideo->OnAdRewarded.Add([&](auto&, auto&) { seen = std::this_thread::get_id(); });
  a.ShowAdmobRewardBasedVideo(AdsManager::kDoubleReward);
  EXPECT_EQ(a.admobRewardPurpose, AdsManager::kDoubleReward);
  // The video lasts one second: at 0.9 s it has not paid yet, and at 1.1 s the flag must be up.
  Run(0.9f);
  EXPECT_FALSE(a.doubleReward);
  Run(0.2f);
  EXPECT_TRUE(a.doubleReward);
  EXPECT_EQ(seen, module().sdkThreadId());
  EXPECT_NE(seen, std::this_thread::get_id());
  EXPECT_TRUE(Logged(mark, "HandleRewardBasedVideoRewarded event received for 10 coins"));
  EXPECT_TRUE(Logged(mark, "Closed Or Something else"));
  // A new video was asked for at the show, and only the double-reward flag went up.
  EXPECT_TRUE(a.IsAdmobRewardBasedVideoLoaded());
  for (int p = 1; p <= 7; ++p)
    if (p != AdsManager::kDoubleReward) {
      EXPECT_FALSE(*a.FlagOf(p)) << p;
    }
}

// The viewer's close button before the end, on each network.
TEST_F(AdsManagerTest, AVideoClosedEarly) {
  struct Case {
    const char* network;
    // Lambdas without captures convert to plain function pointers, which lets the table hold the
    // call that differs between networks.
    void (*show)(AdsManager&);
    bool flag;
    std::vector<std::string> calls;
  } cases[] = {
      {"Audience Network pays on close",
       [](AdsManager& a) { a.ShowFacebookRewardedVideo(AdsManager::kSkipLevel); },
       true,
       {}},
      {"AdMob pays only on its rewarded event",
       [](AdsManager& a) { a.ShowAdmobRewardBasedVideo(AdsManager::kSkipLevel); },
       false,
       {}},
      {"engine ad service reports Skipped",
       [](AdsManager& a) { a.ShowEngineRewardedVideoForSkipLevel(); },
       false,
       {"RewardedVideoFailed"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.network);
    Called().list.clear();
    // Each case gets its own engine, so no flag or loaded video carries over; the controller has
    // to be added after Start, to that new engine.
    AdsManager& a = Start();
    engine_->CreateObject("Controller")->AddComponent<GameStateManager>();
    c.show(a);
    Run(1);
    // With the default video length the video is still running after a second, so the close that
    // follows counts as an early one.
    ASSERT_NE(module().onScreen(), nullptr);
    module().CloseVideo();
    Run(0.3f);
    // The flag and the call list are checked together because the networks report differently: the
    // engine's ad service calls the controller and leaves skipLevel down.
    EXPECT_EQ(a.skipLevel, c.flag);
    EXPECT_EQ(Called().list, c.calls);
  }
}

TEST_F(AdsManagerTest, EngineResultsReachTheScreenByNameAndNothingWhenItIsAbsent) {
  AdsManager& a = Start({.videoSeconds = 1});
  // The result is still handled and logged, but with no component of that type there is nothing to
  // call.
  a.ShowEngineRewardedVideoForMainMenu();  // no main menu in the scene
  Run(1.2f);
  EXPECT_TRUE(Called().list.empty());
  EXPECT_TRUE(Logged(mark, "Main Menu Handler"));

  auto* screen = engine_->CreateObject("Menu")->AddComponent<MainMenu>();
  screen->gameObject().SetActive(false);  // hidden screens still get their result
  a.ShowEngineRewardedVideoForMainMenu();
  Run(1.2f);
  // The gameplay-coins result is only logged: it adds no call and raises no flag, so the list
  // still holds just the main menu's entry.
  a.ShowEngineRewardedVideoForGameplayCoins();
  Run(1.2f);
  EXPECT_EQ(Called().list, std::vector<std::string>{"YesMainMenuReward"});
  EXPECT_TRUE(Logged(mark, "Gameplay Coins Handler"));
  EXPECT_FALSE(a.gameplayNativeReward);
}

TEST_F(AdsManagerTest, EngineServiceFailureAndNoInventory) {
  // A failing service accepts the show and then reports the failure to the controller. One with no
  // inventory, tested further down, is not ready and calls nobody.
  AdsManager& a = Start({.engine = Stock::kFail});
  engine_->CreateObject("Controller")->AddComponent<GameStateManager>();
  a.ShowEngineRewardedVideoForDoubleReward();
  Run(0.2f);
  EXPECT_EQ(module().onScreen(), nullptr);
  EXPECT_EQ(Called().list, std::vector<std::string>{"RewardedVideoFailed"});

  Called().list.clear();
  AdsManager& b = Start({.engine = Stock::kNone});
  engine_->CreateObject("Controller")->AddComponent<GameStateManager>();
  EXPECT_FALSE(b.IsEngineRewardedVideoReady());
  b.ShowEngineRewardedVideoForDoubleReward();  // not ready: no callback at all
  Run(1);
  EXPECT_TRUE(Called().list.empty());
}

TEST_F(AdsManagerTest, AudienceShowsOnceAndEachShowSchedulesARequestThatAPauseHoldsBack) {
  AdsManager& a = Start({.videoSeconds = 1});
  // The count belongs to the class, not to one engine, so it is read as a baseline and compared by
  // difference.
  const int created = ads::audience::RewardedVideoAd::createdCount();
  a.ShowFacebookRewardedVideo(AdsManager::kMainMenu);
  // The first show used up the loaded video, so this one plays nothing and leaves the purpose at
  // kMainMenu. It still schedules a request, which is why two new objects are expected below.
  a.ShowFacebookRewardedVideo(AdsManager::kLevelSelection);
  EXPECT_EQ(a.fbRewardPurpose, AdsManager::kMainMenu);
  EXPECT_FALSE(a.isFbRewardedVideoLoaded);
  // At time scale zero the video runs to its end and pays, but the wait before each request stands
  // still, so five seconds create no new object.
  engine_->SetTimeScale(0);
  Run(5);
  EXPECT_TRUE(a.mainMenuReward);  // the video plays on unscaled time
  EXPECT_FALSE(a.levelSelectionReward);
  EXPECT_EQ(ads::audience::RewardedVideoAd::createdCount(), created);
  engine_->SetTimeScale(1);
  // The wait is 2 s of scaled time, so 2.1 s lets both requests through. The 0.6 s after that is
  // for loading, and one object stays alive because each request replaces the object before it.
  Run(2.1f);
  EXPECT_EQ(ads::audience::RewardedVideoAd::createdCount(), created + 2);
  Run(0.6f);
  EXPECT_TRUE(a.isFbRewardedVideoLoaded);
  EXPECT_EQ(ads::audience::RewardedVideoAd::liveCount(), 1);
}

TEST_F(AdsManagerTest, AudienceVideoOnScreenWhenTheFreshRequestReplacesItStillPaysAtItsClose) {
  // A four-second video outlasts the 2 s wait, so its object is replaced while it is still
  // playing. The reward must follow the close at 4 s, not the replacement.
  AdsManager& a = Start({.videoSeconds = 4});
  a.ShowFacebookRewardedVideo(AdsManager::kGunSelection);
  Run(3);  // the fresh request came at 2 s, the video is still on screen
  EXPECT_FALSE(a.gunSelectionReward);
  Run(1.2f);
  EXPECT_TRUE(a.gunSelectionReward);
  Run(1);
  EXPECT_TRUE(a.isFbRewardedVideoLoaded);  // the fresh object was kept
}

TEST_F(AdsManagerTest, FailuresAreLoggedAndNotRetried) {
  AdsManager& a = Start({.audience = Stock::kFail, .admob = Stock::kFail});
  // The first loads have already failed during Start, so any growth of these counts over the next
  // ten seconds would be a retry.
  const int created = ads::audience::RewardedVideoAd::createdCount();
  const int loads = a.rewardBasedVideo->loadRequests();
  Run(10);
  EXPECT_TRUE(Logged(mark, "RewardedVideo ad failed to load with error: No fill"));
  EXPECT_TRUE(Logged(mark, "HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
  EXPECT_FALSE(a.isFbRewardedVideoLoaded);
  EXPECT_FALSE(a.IsAdmobRewardBasedVideoLoaded());
  EXPECT_EQ(ads::audience::RewardedVideoAd::createdCount(), created);
  EXPECT_EQ(a.rewardBasedVideo->loadRequests(), loads);

  a.ShowAdmobRewardBasedVideo(AdsManager::kMainMenu);
  EXPECT_TRUE(Logged(mark, "Reward based video ad is not ready yet"));
  // A show with nothing ready still asks AdMob for a new video, so showing is what leads to
  // another attempt after a failure.
  EXPECT_EQ(a.rewardBasedVideo->loadRequests(), loads + 1);
}

TEST_F(AdsManagerTest, AudienceActivityDestroyedWithoutACloseGrantsNothing) {
  AdsManager& a = Start({.audience = Stock::kDestroyed, .videoSeconds = 1});
  // This network pays when the video is closed, so an activity that goes away without a close
  // leaves the flag down and only logs.
  a.ShowFacebookRewardedVideo(AdsManager::kCharacterSelection);
  Run(1);
  EXPECT_FALSE(a.characterSelectionReward);
  EXPECT_TRUE(Logged(mark, "Rewarded video activity destroyed without being closed first."));
  EXPECT_TRUE(Logged(mark, "Game should resume. User should not get a reward."));
}

TEST_F(AdsManagerTest, PurposeCodesOutsideTheTableRaiseNothingAndRewardToFalseClearsAll) {
  AdsManager& a = Start({.videoSeconds = 1});
  // Code 9 is outside 1 to 7: the video plays to its end, but there is no flag to raise.
  a.ShowAdmobRewardBasedVideo(9);
  Run(1.5f);
  for (int p = 1; p <= 7; ++p)
    EXPECT_FALSE(*a.FlagOf(p)) << p;
  // FlagOf returns null for a code without a flag, so the result may be dereferenced only for 1 to
  // 7, as the loops here do.
  EXPECT_EQ(a.FlagOf(0), nullptr);
  // All the flags are raised first, so one that RewardToFalse missed would show up below.
  for (int p = 1; p <= 7; ++p)
    *a.FlagOf(p) = true;
  a.RewardToFalse();
  for (int p = 1; p <= 7; ++p)
    EXPECT_FALSE(*a.FlagOf(p)) << p;
}

TEST_F(AdsManagerTest, ARaisedFlagWaitsAcrossASceneLoadForItsConsumer) {
  AdsManager& a = Start();
  engine_->content().AddScene("Menus", nlohmann::json::parse(R"({"objects": [{"name": "Canvas"}]})"));
  a.mainMenuReward = true;
  ASSERT_TRUE(engine_->LoadScene("Menus"));
  // The scene is checked only after a few frames, which give the requested load time to take
  // effect.
  Run(0.3f);
  EXPECT_EQ(engine_->activeSceneName(), "Menus");
  EXPECT_EQ(AdsManager::instance.Get(), &a);
  EXPECT_TRUE(a.mainMenuReward);
  EXPECT_TRUE(a.isFbRewardedVideoLoaded);  // its videos came along
}

TEST_F(AdsManagerTest, OneServiceSurvivesLoadsAndASecondCopyRemovesItself) {
  AdsManager& a = Start();
  EXPECT_EQ(AdsManager::instance.Get(), &a);
  EXPECT_TRUE(engine_->SurvivesLoads(a.gameObject()));
  auto* second = engine_->CreateObject("Second")->AddComponent<AdsManager>();
  // The second object is expected to disappear, so it is held by a Ref, which tests false once its
  // target is destroyed; a raw pointer could not be checked.
  engine::Ref<engine::GameObject> secondObject(&second->gameObject());
  Run(0.2f);
  EXPECT_FALSE(secondObject);
  EXPECT_EQ(AdsManager::instance.Get(), &a);
  EXPECT_EQ(ads::audience::RewardedVideoAd::liveCount(), 1);

  // No frame runs between Destroy and the checks, so the log line, the release of the ad and the
  // clearing of the instance must all happen within the call.
  engine_->Destroy(&a.gameObject());
  EXPECT_TRUE(Logged(mark, "RewardedVideoAdTest was destroyed!"));
  EXPECT_EQ(ads::audience::RewardedVideoAd::liveCount(), 0);
  EXPECT_FALSE(AdsManager::instance);
}

}  // namespace
}  // namespace game
