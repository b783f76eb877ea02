/*
 * Builds the JSON content and the fixture behaviour that the level tests share. The builders
 * return plain Json, which a test combines and hands to LevelTest::Load; that adds it to the
 * engine's content and loads it, and the frame helpers then advance the game. AreaObjects and
 * AreaLevel belong together, since the second refers by path to what the first creates. SetUp
 * replaces process-wide state before each test and TearDown resets the store and the reporter. The
 * lookup helpers report a wrong path as a test failure instead of crashing on it.
 */
#include "LevelTestSupport.h"

#include "level/EnemyManager.h"
#include "platform/engine/Log.h"
#include "platform/store/DefaultStore.h"

namespace leveltest {

Json GameplayScene(const Json& levelFields, const Json& extra) {
  Json scene = Json::parse(R"({"objects": [
    {"name": "Game", "components": [
      {"type": "GameStateManager", "gameData": "GameData", "pauseButton": "HUD/Pause", "timeBar": "HUD/TimeBar",
       "gameplayScreen": "HUD", "timeText": "HUD/TimeBar/Time", "objectiveDuringGameplay": "HUD/Message",
       "winEffect": "win", "loseEffect": "lose", "alarm": "alarm", "gamePauseScreen": "Screens/Pause",
       "levelCompletedScreen": "Screens/Complete", "gameRateScreen": "Screens/Rate",
       "currentEarnedCash": "Screens/Complete/Cash", "levelFailScreen": "Screens/Fail",
       "timesUpText": "Screens/Fail/TimesUp", "miniMap": "HUD/MiniMap", "loading": "Screens/Loading"},
      {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Enemies", "components": [{"type": "EnemyManager"}]},
    {"name": "HUD", "children": [
      {"name": "Pause"},
      {"name": "TimeBar", "children": [{"name": "Time", "components": [{"type": "Text", "text": "--:--"}]}]},
      {"name": "Message", "active": false, "components": [{"type": "Text"}]},
      {"name": "MiniMap"}]},
    {"name": "Screens", "children": [
      {"name": "Pause", "active": false},
      {"name": "Complete", "active": false, "children": [{"name": "Cash", "components": [{"type": "Text"}]}]},
      {"name": "Rate", "active": false},
      {"name": "Fail", "active": false, "children": [{"name": "TimesUp", "components": [{"type": "Text"}]}]},
      {"name": "Loading", "active": false}]},
    {"name": "Level", "components": [{"type": "LevelManager", "areas": [], "levels": [
        {"numberOfEnemies": 0}, {"numberOfEnemies": 0}, {"numberOfEnemies": 0}, {"numberOfEnemies": 0},
        {"numberOfEnemies": 0}, {"numberOfEnemies": 0}, {"numberOfEnemies": 0}, {"numberOfEnemies": 0},
        {"numberOfEnemies": 0}, {"numberOfEnemies": 0}]}]}
  ]})");
  // Position 4 is the "Level" object and its first component is the LevelManager. An object
  // inserted before it in the text above would send the fields to the wrong component, so the
  // index must move with it.
  Json& level = scene["objects"][4]["components"][0];
  // Each key replaces the whole default value. A "levels" array of two records therefore leaves
  // two records, not twelve, and keys that are not given keep their defaults.
  for (auto it = levelFields.begin(); it != levelFields.end(); ++it)
    level[it.key()] = it.value();
  // Extra objects go to the end, so the positions of the built-in ones do not shift.
  for (const Json& object : extra)
    scene["objects"].push_back(object);
  return scene;
}

// Story two has three entries per table against five for story one, so index 3 or 4 is valid in
// one story and past the end in the other. The briefing test relies on this with map 2 and index
// 4, and on the exact texts and amounts.
Json DesignerData() {
  return Json::parse(R"({"type": "GameData",
    "levelObjectives_StoryOne": ["One-1", "One-2", "One-3", "One-4", "One-5"],
    "levelObjectives_StoryTwo": ["Two-1", "Two-2", "Two-3"],
    "levelCash_StoryOne": [100, 150, 200, 250, 300],
    "levelCash_StoryTwo": [500, 600, 700],
    "levelExperience_StoryOne": [10, 20, 30, 40, 50],
    "levelExperience_StoryTwo": [50, 60, 70],
    "playerTemplate": "Player"})");
}

Json AreaObjects(int count) {
  Json areas = Json::array();
  for (int i = 0; i < count; ++i) {
    // The markers are addressed by full path from the scene root, for example "Areas/A1/P0", so
    // this prefix must match the names given to the area and to the root object.
    const std::string path = "Areas/A" + std::to_string(i);
    areas.push_back(
        {{"name", "A" + std::to_string(i)},
         {"position", {100 * i, 0, 0}},
         {"components",
          {{{"type", "Area"},
            {"gameData", "GameData"},
            {"enemyTemplate", "Enemy"},
            {"spawnPositions", {path + "/P0", path + "/P1"}},
            {"EnemyPaths", {nullptr, nullptr}}}}},
         {"children",
          {{{"name", "P0"}}, {{"name", "P1"}, {"position", {0, 0, 5}}, {"rotation", {0, 90, 0}}}}}});
  }
  return Json::array({{{"name", "Areas"}, {"children", areas}}});
}

// Each entry has the form "Areas/A0#Area": the object's path, then the component on it. The scene
// also needs AreaObjects with at least the same count, or some paths lead nowhere.
Json AreaLevel(int count, const Json& levels) {
  Json areas = Json::array();
  for (int i = 0; i < count; ++i)
    areas.push_back("Areas/A" + std::to_string(i) + "#Area");
  return {{"useTime", false}, {"areas", areas}, {"levels", levels}};
}

// Rounding to the nearest hundred lets an object stand away from its area's origin: x = 230 gives
// 2.3 and so area 2, while x = 260 would already count as area 3.
int AreaOf(const engine::GameObject& object) {
  return static_cast<int>(std::lround(object.transform().position().x / 100));
}

Json EnemyTemplate() {
  return Json::parse(R"({"name": "Enemy", "tag": "Flesh", "layer": 13, "components": [
    {"type": "NPCEnemey"},
    {"type": "NpcAi", "enabled": false},
    {"type": "DamageReceiver", "enabled": false, "kind": "Character", "hitPoints": 50,
     "onDeath": [{"target": "Enemy#NPCEnemey", "call": "Dead"}]},
    {"type": "NpcAttacker", "enabled": false},
    {"type": "MinimapMarker", "enabled": false}]})");
}

// The store, the reporter and the rate counter are shared by the whole process, so values from an
// earlier test would show up here. A derived fixture with its own SetUp has to call this one
// before it loads a scene.
void LevelTest::SetUp() {
  store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
  analytics::ResetReporter();
  sink_ = std::make_shared<analytics::RecordingSink>();
  analytics::Reporter().AddSink(sink_);
  game::GameStateManager::rateScreenCounter = 1;
}

// Runs while the engine member still exists; that is destroyed afterwards, together with the
// fixture.
void LevelTest::TearDown() {
  analytics::ResetReporter();
  store::SetDefaultStore(nullptr);
}

std::string LevelTest::Load(const Json& scene) {
  // Added once: a scene of an earlier Load may still hold the data asset and the template.
  if (!contentAdded_) {
    contentAdded_ = true;
    eng.content().AddData("GameData", DesignerData());
    // The lookup comes first so that a template the test added before Load is kept. The enemy
    // template below follows the same rule.
    if (!eng.content().FindTemplate("Player"))
      eng.content().AddTemplate("Player", Json::parse(R"({"name": "Player", "tag": "Player", "layer": 11})"));
    eng.content().AddScene("Menus", Json::parse(R"({"objects": []})"));
    if (!eng.content().FindTemplate("Enemy")) eng.content().AddTemplate("Enemy", EnemyTemplate());
  }
  // This stays outside the block above because each Load brings its own scene, under the same
  // name.
  eng.content().AddScene("StoryOne_Levels", scene);
  eng.LoadSceneNow("StoryOne_Levels");
  return eng.lastLoadError();
}

// At the default step of 0.125 s eight frames make one second, so Run(2) comes to 16 frames.
void LevelTest::Frames(int count, float dt) {
  for (int i = 0; i < count; ++i)
    eng.Frame(dt);
}

// A missing object records a failure and also returns false, so a test that expects "not active"
// cannot pass on a mistyped path. The check includes the parents: an active child of a hidden
// screen counts as inactive.
bool LevelTest::Active(const char* path) const {
  engine::GameObject* object = eng.FindObject(path);
  EXPECT_NE(object, nullptr) << path;
  return object && object->activeInHierarchy();
}

std::string LevelTest::TextAt(const char* path) const {
  engine::GameObject* object = eng.FindObject(path);
  auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
  EXPECT_NE(text, nullptr) << path;
  return text ? text->text : "<none>";
}

// Without an EnemyManager the list is empty, which a test cannot tell apart from a manager with no
// enemies.
std::vector<engine::GameObject*> LevelTest::Registered() const {
  std::vector<engine::GameObject*> out;
  if (game::EnemyManager::instance)
    for (const auto& e : game::EnemyManager::instance->activeEnemies)
      out.push_back(e.Get());
  return out;
}

// SetUp creates a new sink for each test, so events of earlier tests do not appear here.
std::vector<std::string> LevelTest::EventNames() const {
  std::vector<std::string> names;
  for (const auto& e : sink_->Events())
    names.push_back(e.name);
  return names;
}

}  // namespace leveltest
