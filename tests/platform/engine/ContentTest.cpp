/*
 * Loads scenes, templates and data assets written as JSON into an engine and checks the objects
 * that come out. The types below register themselves before the tests run, and their Describe
 * functions tell the loader which fields and operations the JSON may name. The fixture adds one
 * template and one data asset, and LoadError then loads a scene and returns the message, empty on
 * success. Good scenes are checked field by field; broken ones must give an exact pointer and
 * leave no objects behind.
 */
#include "platform/engine/Content.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace {

using engine::Json;

enum class Difficulty { Easy, Hard };
// The initializer runs the registration at program start; the variable exists only for that. These
// names are what scenes must write and what the bad enum case expects to be listed.
[[maybe_unused]] const bool kDifficultyNames =
    engine::RegisterEnum<Difficulty>({{"Easy", Difficulty::Easy}, {"Hard", Difficulty::Hard}});

// A plain value held inside a list, not a component. Fields left out keep the initial values here,
// so {} in a scene gives a count of 5.
struct Record {
  int count = 5;
  int minimum = 1;
  static void Describe(engine::TypeBuilder<Record>& b) {
    b.Field("count", &Record::count).Field("minimum", &Record::minimum);
  }
};
LONGSHOT_REGISTER(Record);

// Registered as data, so scenes refer to it by asset name and do not contain it. Its spawn field
// names a template to create later, not an object in the scene.
struct Table {
  std::vector<int> cash;
  engine::TemplateRef spawn;
  static void Describe(engine::TypeBuilder<Table>& b) {
    b.Field("cash", &Table::cash).Field("spawn", &Table::spawn);
  }
};
LONGSHOT_REGISTER_DATA(Table);

// The receiving end of references and events. Since lastText is not described, JSON cannot set it,
// and a value there shows that Say was called.
class Target : public engine::Component {
 public:
  int hits = 0;
  std::string lastText;
  void Hit(int amount) { hits += amount; }
  void Say(std::string text) { lastText = std::move(text); }
  static void Describe(engine::TypeBuilder<Target>& b) {
    b.Field("hits", &Target::hits);
    b.Op("Hit", &Target::Hit).Op("Say", &Target::Say);
  }
};
LONGSHOT_REGISTER(Target);

// Has a field for each kind of value the loader is tested on. The scene writes values that differ
// from the defaults here, so a field that was skipped while loading shows up.
class Widget : public engine::Component {
 public:
  int minutes = 2;
  float speed = 1.5f;
  bool on = true;
  std::string label = "PLAY";
  Difficulty difficulty = Difficulty::Easy;
  math::Vec3 offset{0, 1, 0};
  math::Color tint;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<Target> target;
  std::vector<engine::Ref<engine::GameObject>> areas;
  std::vector<Record> levels;
  engine::DataRef<Table> table;
  engine::EventBinding onClick;
  static void Describe(engine::TypeBuilder<Widget>& b) {
    // The order counts: the unknown field case expects the message to list minutes and speed
    // first.
    b.Field("minutes", &Widget::minutes)
        .Field("speed", &Widget::speed)
        .Field("on", &Widget::on)
        .Field("label", &Widget::label)
        .Field("difficulty", &Widget::difficulty)
        .Field("offset", &Widget::offset)
        .Field("tint", &Widget::tint)
        .Field("panel", &Widget::panel)
        .Field("target", &Widget::target)
        .Field("areas", &Widget::areas)
        .Field("levels", &Widget::levels)
        .Field("table", &Widget::table)
        .Field("onClick", &Widget::onClick);
  }
};
LONGSHOT_REGISTER(Widget);

// Canvas refers to Panel and Areas, which come later in the text, so references can be resolved
// only after the objects exist. "#Target" picks a component on the object at the path; the second
// click entry names just the object, and Say must still be found on it. Panel is inactive, so
// references and calls have to reach inactive objects too.
Json GoodScene() {
  return Json::parse(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Widget", "minutes": 3, "speed": 2, "difficulty": "Hard",
        "offset": [1, 2, 3], "tint": "#ff000080", "panel": "Canvas/Panel", "target": "Canvas/Panel#Target",
        "areas": ["Areas/North", "Areas/South"], "levels": [{"count": 7}, {}], "table": "Cash",
        "onClick": [{"target": "Canvas/Panel#Target", "call": "Hit", "args": [4]},
                    {"target": "Canvas/Panel", "call": "Say", "args": ["hello"]}]}],
     "children": [{"name": "Panel", "active": false, "components": [{"type": "Target"}]}]},
    {"name": "Areas", "children": [{"name": "North"}, {"name": "South", "position": [0, 0, 30]}]},
    {"template": "Crate", "name": "Crate2", "position": [5, 0, 0]}
  ]})");
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be added before a scene that uses it loads. The Lid refers to its own root by the
    // template's name, which has to keep working when an instance is renamed, as Crate2 is.
    eng.content().AddTemplate("Crate",
                              Json::parse(R"({"name": "Crate", "components": [{"type": "Target", "hits": 9}],
        "children": [{"name": "Lid", "components": [{"type": "Widget", "target": "Crate#Target"}]}]})"));
    eng.content().AddData("Cash", Json::parse(R"({"type": "Table", "cash": [100, 150], "spawn": "Crate"})"));
  }
  // The message of a scene that fails to load, or "" when it loads.
  std::string LoadError(Json scene) {
    // The same scene name is used each time, so a test may call this repeatedly and the newest
    // content is what loads.
    eng.content().AddScene("Menus", std::move(scene));
    eng.LoadSceneNow("Menus");
    return eng.lastLoadError();
  }
  engine::Engine eng;
};

TEST_F(ContentTest, FieldsReferencesDataAndTemplatesLoad) {
  ASSERT_EQ(LoadError(GoodScene()), "");
  auto* w = eng.FindObject("Canvas")->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->minutes, 3);
  EXPECT_EQ(w->speed, 2.0f);
  EXPECT_EQ(w->label, "PLAY") << "defaults stay for fields not written";
  EXPECT_EQ(w->difficulty, Difficulty::Hard);
  EXPECT_EQ(w->offset, math::Vec3(1, 2, 3));
  // The last two hex digits of #ff000080 are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(w->panel.Get(), eng.FindObject("Canvas/Panel"));
  EXPECT_EQ(w->target.Get(), eng.FindObject("Canvas/Panel")->GetComponent<Target>());
  ASSERT_EQ(w->areas.size(), 2u);
  EXPECT_EQ(w->areas[1]->transform().position(), math::Vec3(0, 0, 30));
  ASSERT_EQ(w->levels.size(), 2u);
  EXPECT_EQ(w->levels[0].count, 7);
  EXPECT_EQ(w->levels[1].count, 5);
  EXPECT_EQ(w->table->cash, (std::vector<int>{100, 150}));
  ASSERT_TRUE(w->table->spawn);
  // Both entries run in one call: Hit adds 4 to a count that began at 0, and Say stores its text.
  w->onClick.Invoke();
  EXPECT_EQ(w->target->hits, 4);
  EXPECT_EQ(w->target->lastText, "hello");

  auto* crate = eng.FindObject("Crate2");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->GetComponent<Target>()->hits, 9);
  EXPECT_EQ(crate->Find("Lid")->GetComponent<Widget>()->target.Get(), crate->GetComponent<Target>())
      << "template references resolve inside the instance";
  // The position passed in places the new root. Its Lid must point to a different Target than the
  // one on Crate2, or two instances would share state.
  auto* spawned = eng.Instantiate(w->table->spawn, nullptr, math::Vec3(0, 0, 9));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->transform().position(), math::Vec3(0, 0, 9));
  EXPECT_NE(spawned->Find("Lid")->GetComponent<Widget>()->target.Get(), crate->GetComponent<Target>());
}

TEST_F(ContentTest, SameNamedRootsAreReachedByIndex) {
  // Indexes count from 0 among objects of the same name, so "Spot[1]" is the one at x = 2, and
  // plain "Spot" means the same as "Spot[0]".
  ASSERT_EQ(LoadError(Json::parse(R"({"objects": [
    {"name": "Spot", "position": [1, 0, 0]}, {"name": "Spot", "position": [2, 0, 0]},
    {"name": "Canvas", "components": [{"type": "Widget", "panel": "Spot[1]", "areas": ["Spot", "Spot[0]"]}]}
  ]})")),
            "");
  auto* w = eng.FindObject("Canvas")->GetComponent<Widget>();
  ASSERT_TRUE(w->panel);
  EXPECT_EQ(w->panel->transform().position(), math::Vec3(2, 0, 0));
  ASSERT_EQ(w->areas.size(), 2u);
  EXPECT_EQ(w->areas[0]->transform().position(), math::Vec3(1, 0, 0));
  EXPECT_EQ(w->areas[1].Get(), w->areas[0].Get());
  // An index past the last match has to be a load error and must not fall back to the first Spot.
  EXPECT_NE(LoadError(Json::parse(R"({"objects": [{"name": "Spot"},
    {"name": "Canvas", "components": [{"type": "Widget", "panel": "Spot[1]"}]}]})")),
            "")
      << "there is no second Spot";
}

TEST_F(ContentTest, DataAssetsAreSharedAndRecordsFreshPerLoad) {
  ASSERT_EQ(LoadError(GoodScene()), "");
  auto* w = eng.FindObject("Canvas")->GetComponent<Widget>();
  Table* first = w->table.get();
  // Changes the loaded copy from 7 to 1. If records were shared with the stored scene, the reload
  // would show 1 again.
  w->levels[0].count -= 6;
  eng.LoadSceneNow("Menus");
  // The widget is looked up again because the reload builds new objects; the old pointer must not
  // be used after it.
  w = eng.FindObject("Canvas")->GetComponent<Widget>();
  // The table is the same object after the reload, so a change made to a data asset at run time
  // would last across scenes.
  EXPECT_EQ(w->table.get(), first);
  EXPECT_EQ(w->levels[0].count, 7) << "a fresh load brings the authored value back";
}

struct BadCase {
  const char* name;
  const char* scene;
  const char* expected;  // substrings: pointer then message
};

TEST_F(ContentTest, BrokenFilesNameThePointerAndTheFault) {
  // Each scene is valid JSON and wrong only in meaning. Pointers count from 0, so
  // /objects/1/components/0/areas/0 is the first area of the first component of the second object.
  // The expected texts also fix the help given, such as the nearest type name or the names that do
  // exist.
  const BadCase cases[] = {
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Widgit"}]}]})",
       "/objects/0/components/0/type: no component type 'Widgit' (did you mean 'Widget'?)"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Widget", "minuts": 1}]}]})",
       "/objects/0/components/0/minuts: Widget has no field 'minuts' (fields: minutes, speed"},
      {"fraction in int",
       R"({"objects": [{"name": "A", "components": [{"type": "Widget", "minutes": 1.5}]}]})",
       "/objects/0/components/0/minutes: expected a whole number, got 1.5"},
      {"missing object", R"({"objects": [{"name": "Areas", "children": [{"name": "East"}, {"name": "West"}]},
          {"name": "A", "components": [{"type": "Widget", "areas": ["Areas/North"]}]}]})",
       "/objects/1/components/0/areas/0: no object at path 'Areas/North' (objects under 'Areas': East, "
       "West)"},
      {"missing component",
       R"({"objects": [{"name": "A", "components": [{"type": "Widget", "target": "A"}]}]})",
       "/objects/0/components/0/target: object 'A' has no component Target (it has: Widget)"},
      {"unknown operation",
       R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Widget",
          "onClick": [{"target": "A#Target", "call": "Hti"}]}]}]})",
       "/objects/0/components/1/onClick/0/call: 'A#Target' has no operation 'Hti' (it has: Hit, Say)"},
      {"argument count", R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Widget",
          "onClick": [{"target": "A#Target", "call": "Hit", "args": []}]}]}]})",
       "/objects/0/components/1/onClick/0/args: Hit takes 1 argument(s), got 0"},
      {"bad enum",
       R"({"objects": [{"name": "A", "components": [{"type": "Widget", "difficulty": "Hell"}]}]})",
       "expected one of Easy, Hard, got \"Hell\""},
      {"bad template", R"({"objects": [{"template": "Barrel"}]})",
       "/objects/0/template: no template 'Barrel'"},
      {"bad key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
       "/objects/0/postion: unknown key 'postion'"},
      {"layer range", R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer: a layer is 0..31"},
  };
  for (const BadCase& c : cases) {
    // Adds the case name to a failure, since the checks in this loop share the same lines.
    SCOPED_TRACE(c.name);
    std::string error = LoadError(Json::parse(c.scene));
    EXPECT_NE(error.find("scene Menus: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Checked for every case, because some scenes hold good objects ahead of the faulty one.
    EXPECT_EQ(eng.rootCount(), 0u) << "nothing of a broken file is left running";
  }
}

TEST_F(ContentTest, BrokenDataAssetNamesItsOwnFile) {
  // The asset is broken at its second element, index 1. The fault surfaces in the error of the
  // scene that uses it, with the pointer counted from the asset's own root and not from the scene.
  eng.content().AddData("Broken", Json::parse(R"({"type": "Table", "cash": [1, "two"]})"));
  std::string error = LoadError(
      Json::parse(R"({"objects": [{"name": "A", "components": [{"type": "Widget", "table": "Broken"}]}]})"));
  EXPECT_NE(error.find("data Broken: /cash/1: expected a whole number"), std::string::npos) << error;
}

TEST_F(ContentTest, NothingRunsHalfConfigured) {
  class Probe;
  // Ok is valid and stands first, yet it must go as well: one unresolved reference in Bad drops
  // the whole scene.
  std::string error = LoadError(Json::parse(R"({"objects": [
      {"name": "Ok", "components": [{"type": "Target"}]},
      {"name": "Bad", "components": [{"type": "Widget", "panel": "Nowhere"}]}]})"));
  EXPECT_FALSE(error.empty());
  // Inactive objects are included so that a Target left behind but switched off would be found
  // too.
  EXPECT_EQ(eng.FindFirst<Target>(engine::FindMode::kIncludeInactive), nullptr);
}

TEST_F(ContentTest, DefaultsComeFromADefaultInstance) {
  const engine::TypeInfo* t = engine::Registry::Global().Find("Widget");
  ASSERT_NE(t, nullptr);
  // The values match the member initializers of Widget, written the way a scene would write them:
  // the enum by its name and an empty reference as null.
  Json d = t->Defaults();
  EXPECT_EQ(d["minutes"], 2);
  EXPECT_EQ(d["label"], "PLAY");
  EXPECT_EQ(d["difficulty"], "Easy");
  EXPECT_TRUE(d["panel"].is_null());
}

}  // namespace
