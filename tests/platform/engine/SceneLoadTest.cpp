/*
 * Checks when scene loads take effect, both those requested for the end of the frame and those
 * running over several frames. Each fixture scene builds one object with a Recorder named after
 * the scene, so the journal shows which scene was torn down or built and in what order. Tests that
 * need something to outlast the change mark it with DontDestroyOnLoad.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using enginetest::Journal;

// Samples the load's progress from Tick while a sequence waits on the same load, so both ways of
// following it are seen together.
class Loader : public engine::Component {
 public:
  std::shared_ptr<engine::AsyncLoad> op;
  std::vector<float> seen;
  bool resumed = false;
  engine::Sequence Load(std::string scene) {
    op = engine().LoadSceneAsync(scene);
    // Set before the wait, in the same step that makes the request, so the load cannot activate
    // its scene first.
    op->allowSceneActivation = false;
    co_await engine::WaitLoad{op};
    resumed = true;
  }
  void Tick() override {
    // Tick also runs in frames before a load was asked for, when op is still null.
    if (op) seen.push_back(op->progress);
  }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // The order of the names gives the build indices: Boot is 0, Menus 1, StoryOne_Levels 2 and
    // StoryTwo_Levels 3.
    for (const char* name : {"Boot", "Menus", "StoryOne_Levels", "StoryTwo_Levels"}) {
      eng.content().AddSceneBuilder(name, [name](engine::Engine& e) {
        enginetest::AddRecorder(*e.CreateObject(std::string(name) + "Root"), name);
      });
    }
  }
  engine::Engine eng;
};

TEST_F(SceneLoadTest, SyncLoadTakesEffectAtEndOfFrameAndSurvivorsStay) {
  ASSERT_TRUE(eng.LoadSceneNow("Boot"));
  auto* keep = eng.CreateObject("Service");
  enginetest::AddRecorder(*keep, "service");
  eng.DontDestroyOnLoad(keep);
  eng.Frame(0.1f);
  // The frame before this lets the start entries of Boot and the service pass, so what follows
  // holds the scene change alone.
  Journal().clear();
  EXPECT_TRUE(eng.LoadScene("Menus"));
  EXPECT_EQ(eng.activeSceneName(), "Boot") << "nothing changes before the end of the frame";
  eng.Frame(0.1f);
  EXPECT_EQ(eng.activeSceneName(), "Menus");
  // The old scene is gone before the new one is built. The service has no entry at all, so it was
  // neither deactivated nor created again.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"Boot.deactivate", "Boot.destroy", "Menus.create", "Menus.activate"}));
  EXPECT_NE(eng.FindObject("Service"), nullptr);
  EXPECT_EQ(eng.FindObject("BootRoot"), nullptr);
  // The clock restarts with the load, and the 0.1 s of the frame that made the change is not
  // counted.
  EXPECT_EQ(eng.time().timeSinceLevelLoad, 0);
  Journal().clear();
  eng.Frame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Menus.start"}));
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndChangesNothing) {
  ASSERT_TRUE(eng.LoadSceneNow("Boot"));
  auto mark = engine::Log::Mark();
  EXPECT_FALSE(eng.LoadScene("Nowhere"));
  EXPECT_FALSE(eng.LoadScene(9));
  EXPECT_EQ(eng.LoadSceneAsync("Nowhere"), nullptr);
  eng.Frame(0.1f);
  EXPECT_EQ(eng.activeSceneName(), "Boot");
  auto lines = engine::Log::LinesSince(mark);
  // One line for each refused request: by name, by the index 9 beyond the four scenes, and
  // asynchronous.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(SceneLoadTest, AsyncProgressHoldsAtExactlyPointNineUntilAllowed) {
  ASSERT_TRUE(eng.LoadSceneNow("Boot"));
  auto* loader = eng.CreateObject("Loader")->AddComponent<Loader>();
  // The loader must outlive Boot, because its fields are read after the new scene has replaced it.
  eng.DontDestroyOnLoad(&loader->gameObject());
  eng.Frame(0.1f);
  loader->StartSequence("load", loader->Load("StoryTwo_Levels"));
  for (int i = 0; i < 10; ++i)
    eng.Frame(0.1f);
  ASSERT_GE(loader->seen.size(), 4u);
  // Tick sees the value left by the frame before, so the first sample is 0 and the stages 0.3, 0.6
  // and 0.9 follow one per frame. The remaining samples of the ten stay at 0.9.
  EXPECT_EQ(loader->seen[0], 0.0f);
  EXPECT_EQ(loader->seen[1], 0.3f);
  EXPECT_EQ(loader->seen[2], 0.6f);
  EXPECT_EQ(loader->seen[3], 0.9f);
  EXPECT_EQ(loader->seen.back(), 0.9f);
  EXPECT_FALSE(loader->op->isDone);
  EXPECT_FALSE(loader->resumed);
  EXPECT_EQ(eng.activeSceneName(), "Boot");
  loader->op->allowSceneActivation = true;
  eng.Frame(0.1f);
  EXPECT_TRUE(loader->op->isDone);
  EXPECT_EQ(loader->op->progress, 1.0f);
  EXPECT_TRUE(loader->resumed);
  EXPECT_EQ(eng.activeSceneName(), "StoryTwo_Levels");
  EXPECT_EQ(eng.activeSceneIndex(), 3);
}

TEST_F(SceneLoadTest, LoadByBuildIndex) {
  ASSERT_TRUE(eng.LoadSceneNow("Boot"));
  auto op = eng.LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  // Three frames bring the progress to 0.9 and the fourth activates the scene, since nothing holds
  // it back here.
  for (int i = 0; i < 4; ++i)
    eng.Frame(0.1f);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(eng.activeSceneName(), "Menus");
}

TEST_F(SceneLoadTest, TimeScaleSurvivesLoads) {
  eng.SetTimeScale(0);
  ASSERT_TRUE(eng.LoadSceneNow("Menus"));
  eng.LoadScene("Boot");
  eng.Frame(0.1f);
  EXPECT_EQ(eng.time().timeScale, 0);
}

}  // namespace
