// EdgeClimbTriggerActivate and RandomBody: the small props of the gameplay scene.
#include <gtest/gtest.h>

#include <set>

#include "LevelTestSupport.h"
#include "level/EdgeClimbTriggerActivate.h"
#include "level/RandomBody.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace leveltest {
namespace {

// Adds nothing to LevelTest; it gives these tests a suite name of their own.
class PropsTest : public LevelTest {};

TEST_F(PropsTest, AnyBodyPassingTheClimbTriggerSwitchesTheOtherOn) {
  physics::Physics(eng);
  ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([
    {"name": "Edge", "components": [{"type": "BoxCollider", "isTrigger": true},
                                    {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "Climb"}]},
    {"name": "Climb", "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}]}])"))),
            "");
  Frames(1);
  auto* climb = eng.FindObject("Climb")->GetComponent<physics::BoxCollider>();
  EXPECT_FALSE(climb->enabled());
  // The handler is called directly with the crate's collider, so the test needs no movement or
  // overlap and the objects' positions do not matter.
  eng.FindObject("Edge")->GetComponent<game::EdgeClimbTriggerActivate>()->OnTriggerEnter(
      *eng.FindObject("Crate")->GetComponent<physics::BoxCollider>());
  EXPECT_TRUE(climb->enabled());
}

TEST_F(PropsTest, RandomBodyGivesEveryMeshTheSameRandomMaterial) {
  ASSERT_EQ(Load(GameplayScene({}, Json::parse(R"([
    {"name": "Body", "active": false, "components": [{"type": "RandomBody", "meshes": ["Body/Torso", "Body/Legs"],
        "mats": [{"name": "Red"}, {"name": "Green"}, {"name": "Blue"}]}],
     "children": [{"name": "Torso", "components": [{"type": "Renderer"}]},
                  {"name": "Legs", "components": [{"type": "Renderer", "materials": []}]}]}])"))),
            "");
  engine::GameObject* body = eng.FindObject("Body");
  auto* random = body->GetComponent<game::RandomBody>();
  std::set<std::string> chosen;
  // Each activation draws one index into mats. With three equally likely materials, the chance
  // that 40 draws miss one of them is about 3 * (2/3)^40, less than one in a million, so the final
  // comparison is stable.
  for (int i = 0; i < 40; ++i) {
    body->SetActive(true);
    const std::string name = random->mats[static_cast<std::size_t>(random->value)].name;
    chosen.insert(name);
    for (const char* path : {"Body/Torso", "Body/Legs"}) {
      const auto* renderer = eng.FindObject(path)->GetComponent<render::Renderer>();
      // Legs starts with an empty material list, so a size of 1 shows that the slot was created.
      // The check also guards the access to element 0 below.
      ASSERT_EQ(renderer->materials.size(), 1u) << path;
      EXPECT_EQ(renderer->materials[0].name, name) << path;
    }
    // The body has to go inactive again, or the next SetActive(true) would be no new activation
    // and would draw nothing.
    body->SetActive(false);
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"Red", "Green", "Blue"}));

  // With an empty list no index is valid, so this activation has to pass without choosing.
  random->mats.clear();
  body->SetActive(true);  // nothing to choose from: nothing changes
}

}  // namespace
}  // namespace leveltest
