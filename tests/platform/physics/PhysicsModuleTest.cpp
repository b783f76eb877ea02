/*
 * Builds small scenes and checks what the physics world reports about them: casts and overlaps
 * against a row of boxes, component edits reaching the world, trigger enters delivered to
 * handlers, and colliders loaded from JSON. Queries through phys read the world, while Steps
 * advances it so that bodies fall and enters are delivered. The trigger tests read the fixture's
 * shared enters log, in which order counts: the trigger's object is told first, then the one that
 * entered.
 */
#include "platform/physics/PhysicsModule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/engine/Content.h"

namespace physics {
namespace {

using math::Vec3;
using physicstest::PhysicsFixture;

// Along +Z from the origin: a trigger volume (near face at z = 5, layer 0), an enemy box (z = 9, layer 13)
// and a wall (z = 19, layer 0).
class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    trigger = Box("Trigger", {0, 0, 5.5f}, {2, 2, 1}, kWorld, true);
    enemy = Box("Enemy", {0, 0, 10}, {2, 2, 2}, kEnemy);
    wall = Box("Wall", {0, 0, 20}, {2, 2, 2}, kWorld);
  }
  // Turns a miss into nullptr, so that a test can compare the result with one expected pointer
  // whether or not something is hit.
  Collider* First(RayQuery params) {
    std::optional<ColliderHit> hit = phys.Raycast(params);
    return hit ? hit->collider : nullptr;
  }
  BoxCollider* trigger = nullptr;
  BoxCollider* enemy = nullptr;
  BoxCollider* wall = nullptr;
};

TEST_F(QueryTest, RayHitReturnsTheColliderItsObjectAndTheSurface) {
  // The direction has length 2, yet the expected distance is 9, so distances are in world units
  // and not in multiples of the direction. The mask is needed to get past the trigger, which is
  // nearer at z = 5.
  std::optional<ColliderHit> hit =
      phys.Raycast({.origin = {0, 0, 0}, .direction = {0, 0, 2}, .layerMask = LayerMaskOf({kEnemy})});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, enemy);
  EXPECT_EQ(&hit->gameObject(), &enemy->gameObject());
  EXPECT_EQ(hit->gameObject().layer(), kEnemy);
  // Box adds no Rigidbody, so the hit has a body but no rigidbody component.
  EXPECT_EQ(hit->rigidbody(), nullptr);
  EXPECT_NEAR(hit->distance, 9, 1e-4f);
  EXPECT_NEAR(hit->point.z, 9, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  EXPECT_EQ(phys.ColliderOf(hit->body()), enemy);
}

TEST_F(QueryTest, LayerMasksTriggerInteractionAndIgnoreList) {
  const std::array<BodyId, 1> ignoreEnemy{enemy->body()};
  const auto kIgnore = QueryTriggerInteraction::kIgnore;
  struct Case {
    const char* name;
    RayQuery params;
    bool globalTriggers;
    Collider* expected;  // nullptr: no hit
  };
  // The expected collider is the nearest one left after the filters. With world and breakables
  // that is the trigger, since it too is on kWorld. A maxDistance of 4 ends 1 m before the
  // trigger's face at z = 5, and ignoring both triggers and the enemy leaves the wall at z = 19.
  const Case cases[] = {
      {"every layer, triggers by default", {}, true, trigger},
      {"triggers ignored by the query", {.triggers = kIgnore}, true, enemy},
      {"triggers off globally", {}, false, enemy},
      {"triggers asked for though off globally",
       {.triggers = QueryTriggerInteraction::kCollide},
       false,
       trigger},
      {"enemies only", {.layerMask = LayerMaskOf({kEnemy})}, true, enemy},
      {"world only, no triggers", {.layerMask = LayerMaskOf({kWorld}), .triggers = kIgnore}, true, wall},
      {"world and breakables", {.layerMask = LayerMaskOf({kWorld, kBreakable})}, true, trigger},
      {"no layer", {.layerMask = 0}, true, nullptr},
      {"bad layer numbers reach nothing", {.layerMask = LayerMaskOf({-1, 32})}, true, nullptr},
      {"too short", {.maxDistance = 4}, true, nullptr},
      {"enemy passed over", {.triggers = kIgnore, .ignore = ignoreEnemy}, true, wall},
  };
  for (const Case& c : cases) {
    // The setting lives in the module and outlasts a query, so each row sets it again before
    // casting.
    phys.queriesHitTriggers = c.globalTriggers;
    RayQuery p = c.params;
    // The rows leave the direction out; it is filled in on a copy because the table is const.
    p.direction = {0, 0, 1};
    EXPECT_EQ(First(p), c.expected) << c.name;
  }
}

TEST_F(QueryTest, EveryQueryKindAnswersInColliders) {
  std::vector<ColliderHit> all;
  // The hits come nearest first, at z = 5, 9 and 19, and the return value is their count.
  ASSERT_EQ(phys.RaycastAll({.direction = {0, 0, 1}}, all), 3u);
  EXPECT_EQ(all[0].collider, trigger);
  EXPECT_EQ(all[1].collider, enemy);
  EXPECT_EQ(all[2].collider, wall);

  // The segment ends at z = 15, before the wall, and the mask drops the enemy, so the trigger is
  // the one world collider within reach.
  std::optional<ColliderHit> line = phys.Linecast({0, 0, 0}, {0, 0, 15}, LayerMaskOf({kWorld}));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->collider, trigger);
  // The segment stops 0.1 m short of the enemy's face at z = 9, and the trigger it crosses is
  // ignored.
  EXPECT_FALSE(
      phys.Linecast({.from = {0, 0, 0}, .to = {0, 0, 8.9f}, .triggers = QueryTriggerInteraction::kIgnore}));

  // The sphere's centre travels at y = 2, above the boxes, whose tops are at y = 1. Its radius of
  // 1.5 reaches down to y = 0.5, so it meets the enemy where a plain ray would pass over.
  std::optional<ColliderHit> sweep = phys.SphereCast({.origin = {0, 2, 0},
                                                      .radius = 1.5f,
                                                      .direction = {0, 0, 1},
                                                      .triggers = QueryTriggerInteraction::kIgnore});
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->collider, enemy);

  std::vector<Collider*> near;
  // The sphere spans z = 4.5 to 9.5 on the axis, which takes in the trigger (5 to 6) and the front
  // of the enemy (9 to 11) but not the wall.
  phys.OverlapSphere({.center = {0, 0, 7}, .radius = 2.5f}, near);
  // Only membership matters here, so both lists are sorted by address before they are compared.
  std::sort(near.begin(), near.end());
  std::vector<Collider*> expected{trigger, enemy};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(near, expected);
  EXPECT_EQ(phys.OverlapSphere({.center = {0, 0, 7}, .radius = 2.5f, .layerMask = LayerMaskOf({kEnemy})}),
            std::vector<Collider*>{enemy});
}

TEST_F(QueryTest, DisabledOrInactiveCollidersLeaveTheCastsAndComeBackWhereTheObjectIsNow) {
  const RayQuery ray{.direction = {0, 0, 1}, .layerMask = LayerMaskOf({kEnemy})};
  enemy->SetEnabled(false);
  EXPECT_EQ(First(ray), nullptr) << "a disabled collider at once";
  enemy->SetEnabled(true);
  EXPECT_EQ(First(ray), enemy);

  enemy->gameObject().SetActive(false);
  EXPECT_EQ(First(ray), nullptr) << "an inactive object at once";
  // The move happens while the object is inactive, and no step runs before the next cast.
  // Activation itself must therefore place the body at z = 30, with its near face at 29.
  enemy->transform().SetPosition({0, 0, 30});
  enemy->gameObject().SetActive(true);
  std::optional<ColliderHit> hit = phys.Raycast(ray);
  ASSERT_TRUE(hit) << "active again, at its new place";
  EXPECT_NEAR(hit->distance, 29, 1e-4f);

  eng.Destroy(&enemy->gameObject());
  EXPECT_EQ(First(ray), nullptr);
  // The trigger and the wall remain.
  EXPECT_EQ(phys.activeColliderCount(), 2u);
}

TEST_F(QueryTest, ChangesMadeByGameCodeAreCarriedOverAtTheNextStep) {
  wall->gameObject().SetLayer(kBreakable);
  wall->transform().SetPosition({0, 0, 40});
  wall->size = {2, 2, 4};
  // The trigger keeps its place, so the later query that ignores triggers finds it only if this
  // change has reached the world.
  trigger->isTrigger = false;
  Steps(1);
  const RayQuery breakables{.direction = {0, 0, 1}, .layerMask = LayerMaskOf({kBreakable})};
  std::optional<ColliderHit> hit = phys.Raycast(breakables);
  ASSERT_TRUE(hit) << "the wall's new layer";
  // Centre 40 minus half of the new depth of 4 gives 38. The old depth of 2 would give 39, so the
  // number proves the resize as well as the move.
  EXPECT_NEAR(hit->distance, 38, 1e-4f) << "moved and resized";
  EXPECT_EQ(First({.direction = {0, 0, 1}, .triggers = QueryTriggerInteraction::kIgnore}), trigger)
      << "the trigger became solid";

  // Without waiting for a step, SyncTransforms carries a move over at once.
  enemy->transform().SetPosition({0, 0, 60});
  phys.SyncTransforms();
  hit = phys.Raycast({.direction = {0, 0, 1}, .layerMask = LayerMaskOf({kEnemy})});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 59, 1e-4f);
}

TEST_F(PhysicsFixture, ScaleOfTheObjectAndItsParentsSizesTheShape) {
  engine::GameObject* parent = Object("Parent", {0, 0, 10});
  // The child is placed at the parent's own position, so this scale changes its size and does not
  // shift it.
  parent->transform().localScale = {2, 2, 2};
  engine::GameObject* child = Object("Child", {0, 0, 10}, kWorld, parent);
  child->transform().localScale = {1, 1, 3};
  // Depth is 1 × 3 × 2 = 6, so the near face is at 10 - 3 = 7. The sphere added next does not
  // disturb the first ray: at y = 0 its surface begins farther away, at about z = 7.8.
  child->AddComponent<BoxCollider>();  // 1 m cube before scale: 6 m deep in world space
  // A field set after AddComponent on an active object reaches the world at the next sync.
  child->AddComponent<SphereCollider>()->center = {0, 1, 0};  // radius 0.5 × 6, centred 2 m up
  phys.SyncTransforms();
  std::optional<ColliderHit> hit = phys.Raycast({.direction = {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7, 1e-4f);
  // At y = 2 the ray passes above the box, whose top is at y = 1, so this hit can only be the
  // sphere.
  hit = phys.Raycast({.origin = {0, 2, 0}, .direction = {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7, 1e-4f) << "the sphere's radius is 3 m";
}

// --- trigger enters -----------------------------------------------------------------------------------

class TriggerTest : public PhysicsFixture {
 protected:
  // The key's volume stands on the ground, from y = 0 to 2 and from x = -0.5 to 0.5.
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    key = Box("Key", {0, 1, 0}, {1, 2, 1}, kWorld, true);
    Listen(key->gameObject());
    // If the disabled listener were called, the key's entries would appear twice in the log and
    // the exact comparisons below would fail.
    auto* deaf = Listen(key->gameObject());
    deaf->SetEnabled(false);  // a disabled component hears nothing
  }
  CharacterController* Player(Vec3 at) {
    engine::GameObject* o = Object("Player", at, kPlayer);
    o->SetTag("Player");
    auto* cc = o->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->radius = 0.4f;
    Listen(*o);
    return cc;
  }
  BoxCollider* key = nullptr;
};

TEST_F(TriggerTest, CharacterWalkingThroughATriggerIsReportedToBothObjectsOnce) {
  CharacterController* player = Player({-4, 0, 0});
  // 80 moves of 0.1 m lead from x = -4 to about 4. The player overlaps the key for many steps on
  // the way, yet each side may log one enter only.
  for (int i = 0; i < 80; ++i) {
    player->Move({0.1f, -0.05f, 0});
    Steps(1);
  }
  EXPECT_GT(player->transform().position().x, 3) << "walked through";
  EXPECT_EQ(enters, (std::vector<std::string>{"Key<-Player", "Player<-Key"}));
}

TEST_F(TriggerTest, DynamicBodyFallingIntoATriggerIsReportedToBothObjectsOnce) {
  Rigidbody* ball = Ball("Ball", {0, 6, 0}, 0.25f);
  Listen(ball->gameObject());
  // The 100 steps are 2 s, time to fall and then lie inside the volume, so a repeated enter during
  // the stay would show up.
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f)
      << "came to rest on the ground, inside the trigger";
  EXPECT_EQ(enters, (std::vector<std::string>{"Key<-Ball", "Ball<-Key"}));
}

TEST_F(TriggerTest, ColliderBelowARigidbodyAlsoTellsTheRigidbodysObject) {
  engine::GameObject* crate = Object("Crate", {0, 6, 0});
  // The crate is inactive until its rigidbody, child and listeners are all in place, so they come
  // to life together.
  crate->SetActive(false);
  crate->AddComponent<Rigidbody>();
  engine::GameObject* shell = Object("Shell", {0, 6, 0}, kWorld, crate);
  shell->AddComponent<SphereCollider>()->radius = 0.25f;
  Listen(*shell);
  Listen(*crate);
  crate->SetActive(true);
  Steps(100);
  // The key is told of Shell, the object holding the collider, and not of Crate. The rigidbody's
  // object hears last.
  EXPECT_EQ(enters, (std::vector<std::string>{"Key<-Shell", "Shell<-Key", "Crate<-Key"}));
}

// Destroys objects from inside OnTriggerEnter.
class Destroyer : public engine::Component {
 public:
  int* calls = nullptr;  // outlives the component
  void OnTriggerEnter(Collider& other) override {
    ++*calls;
    // Both objects go while the enters of this step are still being delivered: the one that came
    // in, then the component's own.
    engine().Destroy(&other.gameObject());
    engine().Destroy(&gameObject());
  }
};

TEST_F(TriggerTest, HandlersMayDestroyEitherSide) {
  // Two balls enter the key's volume in the same step; the first enter destroys the key and that ball.
  int calls = 0;
  auto* destroyer = key->gameObject().AddComponent<Destroyer>();
  destroyer->calls = &calls;
  // The balls start at the same height so that they reach the key's top in one step. Their centres
  // are 0.6 m apart with radii of 0.2, so they do not touch each other.
  Rigidbody* a = Ball("A", {-0.3f, 3, 0}, 0.2f);
  Rigidbody* b = Ball("B", {0.3f, 3, 0}, 0.2f);
  Listen(a->gameObject());
  Listen(b->gameObject());
  engine::Ref<Destroyer> ref(destroyer);
  Steps(60);
  EXPECT_FALSE(ref) << "the key destroyed itself";
  // The second ball's enter is dropped because its trigger is gone by then.
  EXPECT_EQ(calls, 1);
  // Only the key's listener, which comes before the destroyer on the key, heard anything.
  ASSERT_EQ(enters.size(), 1u);
  // Which ball is reported first is left open. That ball's own listener stays silent, because the
  // ball is destroyed before its turn comes.
  EXPECT_TRUE(enters[0] == "Key<-A" || enters[0] == "Key<-B") << enters[0];
  EXPECT_EQ(phys.activeColliderCount(), 2u) << "the ground and one ball";
  // The destroyed bodies left the world with their colliders.
  EXPECT_EQ(phys.world().BodyCount(), 2u);
}

TEST_F(TriggerTest, DisablingTheTriggerInAHandlerEndsItsEnters) {
  class Disarm : public engine::Component {
   public:
    int calls = 0;
    void OnTriggerEnter(Collider&) override {
      ++calls;
      // Only the collider is disabled. The object and this component live on, so calls can still
      // be read after the steps.
      gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
    }
  };
  auto* disarm = key->gameObject().AddComponent<Disarm>();
  Ball("A", {-0.3f, 3, 0}, 0.2f);
  Ball("B", {0.3f, 3, 0}, 0.2f);
  Steps(60);
  EXPECT_EQ(disarm->calls, 1);
  // The balls have no listeners here, so the single entry is the one from the key.
  ASSERT_EQ(enters.size(), 1u) << "the other ball's enter of the same step is dropped";
}

// --- content ------------------------------------------------------------------------------------------

TEST_F(PhysicsFixture, CollidersAndRigidBodiesLoadFromAScene) {
  eng.content().AddScene("Boot", engine::Json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Mine", "layer": 0, "position": [5, 0, 0],
     "components": [{"type": "BoxCollider", "size": [0.4, 0.2, 0.4], "center": [0, 0.1, 0]}],
     "children": [{"name": "Radius", "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]}]},
    {"name": "Barrel", "position": [-5, 3, 0],
     "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2},
                    {"type": "Rigidbody", "mass": 20, "drag": 0.5, "isKinematic": false}]},
    {"name": "Npc", "layer": 13, "position": [0, 0, 5],
     "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
                     "stepOffset": 0.4, "slopeLimit": 50, "skinWidth": 0.05}]}
  ]})"));
  // The assertion stops the test if loading fails, since the lookups below dereference the objects
  // they find.
  ASSERT_TRUE(eng.LoadSceneNow("Boot")) << eng.lastLoadError();

  auto* radius = eng.FindObject("Mine/Radius")->GetComponent<SphereCollider>();
  ASSERT_NE(radius, nullptr);
  EXPECT_EQ(radius->radius, 2);
  EXPECT_TRUE(radius->isTrigger);
  // The ray passes through the mine's surrounding trigger sphere, so triggers are ignored to reach
  // the solid box. Its top is at 0.1 + 0.2 / 2 = 0.2.
  std::optional<ColliderHit> hit = phys.Raycast(
      {.origin = {5, 5, 0}, .direction = {0, -1, 0}, .triggers = QueryTriggerInteraction::kIgnore});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject().name(), "Mine");
  EXPECT_NEAR(hit->point.y, 0.2f, 1e-4f);

  auto* barrel = eng.FindObject("Barrel")->GetComponent<Rigidbody>();
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->mass, 20);
  // The mass must reach the simulated body, not just the component's field.
  EXPECT_EQ(phys.world().GetMass(barrel->body()), 20);
  auto* npc = eng.FindObject("Npc")->GetComponent<CharacterController>();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->stepOffset, 0.4f);
  EXPECT_EQ(npc->slopeLimit, 50);
  // No step has run since the load, so loading alone must have put the capsule in the world. Its
  // surface is at 5 - 0.4 = 4.6.
  hit = phys.Raycast({.origin = {0, 0.9f, 0}, .direction = {0, 0, 1}, .layerMask = LayerMaskOf({kEnemy})});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, npc);
  EXPECT_NEAR(hit->distance, 4.6f, 1e-3f);

  Steps(100);
  // A capsule of height 1.2 standing upright rests with its centre at 0.6.
  EXPECT_NEAR(barrel->transform().position().y, 0.6f, 0.05f) << "the barrel fell onto the ground";
}

TEST_F(PhysicsFixture, ABrokenColliderInContentStopsTheLoadNamingTheField) {
  eng.content().AddScene("Boot", engine::Json::parse(R"({"objects": [
    {"name": "Wall", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})"));
  // A field name the collider does not know fails the whole load instead of being skipped, and no
  // body from the scene may stay in the world.
  EXPECT_FALSE(eng.LoadSceneNow("Boot"));
  EXPECT_NE(eng.lastLoadError().find("sise"), std::string::npos) << eng.lastLoadError();
  EXPECT_EQ(phys.world().BodyCount(), 0u);
}

}  // namespace
}  // namespace physics
