/*
 * Checks how a hostage is freed: by touching it with the key in hand, which ends the level three
 * seconds later. The first test walks a character controller through real trigger volumes, past
 * the hostage, over the key and back again. The second calls the trigger handlers directly to show
 * that the tag of the body decides. Both read the outcome from the hostage, the HUD message and
 * the active state of the objects.
 */
#include "level/Hostage.h"

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "level/Key.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace leveltest {
namespace {

// A player walking through a hostage's volume at x = 0 and a key's at x = 5 (both triggers), on a floor.
class HostageTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    physics::Physics(eng);
    // The floor's top lies at y = 0, where the walker stands. The enemy waits at x = 20, well away
    // from both volumes, so it touches them only through direct calls.
    ASSERT_EQ(Load(GameplayScene({{"useTime", false}}, Json::parse(R"([
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
      {"name": "Hostage", "position": [0, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true},
        {"type": "Hostage", "hostageAnim": "HostageBody"}]},
      {"name": "HostageBody", "components": [{"type": "Animator"}]},
      {"name": "Key", "position": [5, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 2, 1], "isTrigger": true}, {"type": "Key", "hostage": "Hostage"}]},
      {"name": "Walker", "tag": "Player", "layer": 11, "position": [-3, 0, 0], "components": [
        {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4}]},
      {"name": "Enemy", "tag": "Flesh", "layer": 13, "position": [20, 0, 0], "components": [
        {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4}]}])"))),
              "");
    Frames(1);
    hostage = eng.FindObject("Hostage")->GetComponent<game::Hostage>();
    walker = eng.FindObject("Walker")->GetComponent<physics::CharacterController>();
  }
  // Walks the player along x, a frame at a time, until `done` holds (at most 100 frames).
  template <class Done>
  void WalkUntil(float step, Done done) {
    // At 0.25 per frame, 100 frames cover 25 units, more than any walk here needs; the limit keeps
    // a blocked walker from looping for ever.
    for (int i = 0; i < 100 && !done(); ++i) {
      // The small downward part keeps the controller pressed to the floor.
      walker->Move({step, -0.05f, 0});
      Frames(1);
    }
    ASSERT_TRUE(done());
  }
  float X() const { return walker->transform().position().x; }
  game::Hostage* hostage = nullptr;
  physics::CharacterController* walker = nullptr;
};

TEST_F(HostageTest, WithoutTheKeyTheHostageAsksForItThenTheKeyFreesIt) {
  EXPECT_EQ(hostage->msg, "Please find key to release me.");
  // From -3 past the hostage: its volume ends at x = 0.5 and the walker's radius is 0.4, so at 2
  // the walker is clear of it and the way back is a new entry.
  WalkUntil(0.25f, [&] { return X() > 2; });
  EXPECT_TRUE(Active("HUD/Message"));
  EXPECT_EQ(TextAt("HUD/Message"), "Please find key to release me.");
  EXPECT_TRUE(Active("Hostage")) << "the hostage stays without the key";

  WalkUntil(0.25f, [&] { return X() > 6.5f; });
  EXPECT_TRUE(hostage->haveKey);
  EXPECT_FALSE(Active("Key"));

  // Walks back until the entry with the key switches the hostage off. The animation trigger is
  // looked for on HostageBody, a separate object that does not go inactive with it.
  WalkUntil(-0.25f, [&] { return !eng.FindObject("Hostage")->activeSelf(); });
  EXPECT_TRUE(eng.FindObject("HostageBody")->GetComponent<anim::Animator>()->IsTriggerSet("Free"));
  EXPECT_FALSE(Gsm().timeCheck);
  // 23 frames of 1/8 s, one short of three seconds.
  Frames(23);
  EXPECT_FALSE(Active("Screens/Complete"));
  Frames(1);
  EXPECT_TRUE(Active("Screens/Complete")) << "3 seconds after the hostage was freed";
}

TEST_F(HostageTest, OnlyABodyTaggedPlayerCounts) {
  auto* enemy = eng.FindObject("Enemy")->GetComponent<physics::CharacterController>();
  hostage->OnTriggerEnter(*enemy);
  EXPECT_FALSE(Active("HUD/Message"));
  eng.FindObject("Key")->GetComponent<game::Key>()->OnTriggerEnter(*enemy);
  EXPECT_FALSE(hostage->haveKey);
  EXPECT_TRUE(Active("Key"));

  // Hands over the key without a walk. The same handler then ignores the enemy and accepts the
  // walker, so the tag is the only difference left.
  hostage->FoundKey();
  hostage->OnTriggerEnter(*enemy);
  EXPECT_TRUE(Active("Hostage"));
  hostage->OnTriggerEnter(*walker);
  EXPECT_FALSE(Active("Hostage"));
}

}  // namespace
}  // namespace leveltest
