/*
 * Checks how component types describe their fields to the registry when those fields are spread
 * over member structs. One registered type is read through its metadata, loaded from scene JSON
 * and written back, which must all agree on one flat list of names. Types whose groups repeat a
 * name are then registered in death tests and must end the process with a message naming type and
 * field.
 */
#include "platform/engine/Registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"

namespace {

using engine::Json;

// A component whose fields live in three groups: one flattened whole, two listed field by field in an
// order that interleaves them.
struct AimConfig {
  // The initial values in these structs double as the defaults the registry reports, so the
  // expected JSON in the test has to change with them.
  float spread = 0.5f;
  engine::Ref<engine::GameObject> muzzle;
  static void Describe(engine::TypeBuilder<AimConfig>& b) {
    b.Field("spread", &AimConfig::spread).Field("muzzle", &AimConfig::muzzle);
  }
};
struct ClipConfig {
  int capacity = 30;
  std::vector<int> marks{1, 2};
};
// There is no Describe here or in ClipConfig: their fields are listed by the owner, which is what
// allows the two to be mixed.
struct ClipState {
  int left = 7;
};

class Gun : public engine::Component {
 public:
  int number = 1;
  AimConfig aim;
  ClipConfig clip;
  ClipState clipState;
  bool last = true;
  static void Describe(engine::TypeBuilder<Gun>& b) {
    b.Field("number", &Gun::number);
    b.Flatten(&Gun::aim);
    // Each Field call picks its group by the class of the member pointer, so left comes from
    // clipState while capacity and marks come from clip. The order of the calls is the order in
    // the list.
    b.Nested(&Gun::clip, &Gun::clipState)
        .Field("left", &ClipState::left)
        .Field("capacity", &ClipConfig::capacity)
        .Field("marks", &ClipConfig::marks);
    b.Field("last", &Gun::last);
  }
};
LONGSHOT_REGISTER(Gun);

TEST(RegistryTest, GroupedFieldsAreListedFlatInTheOrderGiven) {
  const engine::TypeInfo* t = engine::Registry::Global().Find("Gun");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->FieldNames(), "number, spread, muzzle, left, capacity, marks, last");
  // An unset reference appears as null in the defaults, not as an empty path.
  Json d = t->Defaults();
  EXPECT_EQ(d, Json::parse(R"({"number": 1, "spread": 0.5, "muzzle": null, "left": 7, "capacity": 30,
                               "marks": [1, 2], "last": true})"));

  engine::Engine eng;
  // The component names Gun/Muzzle before the child is listed, so the reference can be resolved
  // only once the whole hierarchy exists.
  eng.content().AddScene("Menus", Json::parse(R"({"objects": [
    {"name": "Gun", "components": [{"type": "Gun", "spread": 2, "muzzle": "Gun/Muzzle", "left": 3,
                                    "capacity": 8, "marks": [4, 5, 6], "last": false}],
     "children": [{"name": "Muzzle"}]}]})"));
  ASSERT_TRUE(eng.LoadSceneNow("Menus")) << eng.lastLoadError();
  engine::GameObject* object = eng.FindObject("Gun");
  ASSERT_NE(object, nullptr);
  Gun* gun = object->GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->aim.spread, 2);
  EXPECT_EQ(gun->aim.muzzle.Get(), eng.FindObject("Gun/Muzzle"));
  EXPECT_EQ(gun->clipState.left, 3);
  EXPECT_EQ(gun->clip.capacity, 8);
  EXPECT_FALSE(gun->last);

  // Written back, followed and counted through the group, as scenarios and reports reach them.
  gun->clipState.left = 9;
  // The field functions take the untyped pointer that self returns, not the component pointer.
  void* self = t->self(gun);
  EXPECT_EQ(t->FindField("left")->Write(self), 9);
  EXPECT_EQ(t->WriteFields(self)["marks"], Json::parse("[4, 5, 6]"));
  EXPECT_EQ(t->FindField("muzzle")->follow(self, 0).object, eng.FindObject("Gun/Muzzle"));
  EXPECT_EQ(t->FindField("marks")->size(self), 3);
}

// Two groups giving the same name would leave content reaching only one of the two members.
struct Left {
  int shared = 0;
  static void Describe(engine::TypeBuilder<Left>& b) { b.Field("shared", &Left::shared); }
};
struct Right {
  int shared = 0;
  int other = 0;
  static void Describe(engine::TypeBuilder<Right>& b) {
    b.Field("shared", &Right::shared).Field("other", &Right::other);
  }
};
// None of the clashing types uses LONGSHOT_REGISTER; they are registered by hand inside the death
// tests, so the clash happens in the child process and not in the test program.
struct TwoGroups {
  Left left;
  Right right;
  static void Describe(engine::TypeBuilder<TwoGroups>& b) {
    b.Flatten(&TwoGroups::left).Flatten(&TwoGroups::right);
  }
};
// Here the clash is between a field of the type itself and one from a flattened group.
struct GroupAndOwn {
  int other = 0;
  Right right;
  static void Describe(engine::TypeBuilder<GroupAndOwn>& b) {
    b.Field("other", &GroupAndOwn::other).Flatten(&GroupAndOwn::right);
  }
};
// The member pointers differ in class, yet the content name is the same, and the name is what must
// be unique.
struct NestedTwice {
  Left left;
  Right right;
  static void Describe(engine::TypeBuilder<NestedTwice>& b) {
    b.Nested(&NestedTwice::left, &NestedTwice::right)
        .Field("shared", &Left::shared)
        .Field("shared", &Right::shared);
  }
};

TEST(RegistryDeathTest, ANameClashBetweenGroupsStopsTheStartLikeADuplicate) {
  // The threadsafe style runs the test binary again for the child instead of carrying on from a
  // plain fork, which matters once the process has other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(engine::Registry().Register<TwoGroups>("TwoGroups"),
               "TwoGroups registers the field 'shared' twice");
  EXPECT_DEATH(engine::Registry().Register<GroupAndOwn>("GroupAndOwn"),
               "GroupAndOwn registers the field 'other' twice");
  EXPECT_DEATH(engine::Registry().Register<NestedTwice>("NestedTwice"),
               "NestedTwice registers the field 'shared' twice");
}

}  // namespace
