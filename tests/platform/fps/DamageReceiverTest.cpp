/*
 * Checks how hits turn into lost hit points, deaths and their consequences. Body zones pass damage
 * on to an owner that holds the hit points, and death is reported to C++ listeners and then to
 * bindings from content. The remaining tests cover kinds that react in their own way: breakables
 * swap to their pieces, explosives hurt what they can reach in a clear line, and hanging fruit
 * falls.
 */
#include "platform/fps/DamageReceiver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "NpcTestSupport.h"
#include "platform/engine/Content.h"
#include "platform/render/Renderer.h"

namespace npctest {
namespace {

// Counts the death events that reach it through a content binding.
class DeathCounter : public engine::Component {
 public:
  int count = 0;
  void Count() { ++count; }
  // Content reaches the method through its registered name, so both the type and the operation
  // have to be known to the registry.
  static void Describe(engine::TypeBuilder<DeathCounter>& b) {
    b.Field("count", &DeathCounter::count);
    b.Op("Count", &DeathCounter::Count);
  }
};
LONGSHOT_REGISTER(DeathCounter);

using DamageReceiverTest = NpcFixture;

// The multiplier acts before the subtraction: 10 on the head takes 40 and leaves 60, while 30
// takes 120 and leaves -20. Hit points are not held at zero.
struct ZoneCase {
  const char* name;
  bool throughHead;  // damage the head zone (multiplier 4, isHead) instead of the body
  float amount;
  float hitPointsLeft;
  bool headshot;
  bool dead;
};

TEST_F(DamageReceiverTest, ZonesForwardWithTheirMultiplierAndMarkHeadshots) {
  const ZoneCase cases[] = {
      {"body", false, 30, 70, false, false},
      {"head", true, 10, 60, true, false},
      {"lethal head", true, 30, -20, true, true},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new enemy for each case, destroyed at the end, so neither damage nor the headshot mark
    // carries over.
    Enemy e = MakeEnemy({0, 0, 0});
    SwitchOn(e);
    ASSERT_EQ(e.head->owner.Get(), e.body);
    (c.throughHead ? e.head : e.body)
        ->ApplyDamage(c.amount, {0, 0, 1}, {0, 1, -10}, nullptr, /*fromPlayer=*/true, /*explosion=*/false);
    EXPECT_FLOAT_EQ(e.body->hitPoints, c.hitPointsLeft);
    EXPECT_EQ(e.body->headshot, c.headshot);
    EXPECT_EQ(e.body->dead, c.dead);
    EXPECT_TRUE(e.body->lastFromPlayer);
    EXPECT_FLOAT_EQ(e.head->hitPoints, 100) << "a zone keeps no hit points of its own";
    eng().Destroy(e.object);
  }
}

// The first two hits arrive before SwitchOn, one on the body and one through the head zone.
// Afterwards a negative amount must not heal either.
TEST_F(DamageReceiverTest, SwitchedOffOrZeroDamageChangesNothing) {
  Enemy e = MakeEnemy({0, 0, 0});
  e.body->ApplyDamage(50.0f);
  e.head->ApplyDamage(50.0f);
  EXPECT_FLOAT_EQ(e.body->hitPoints, 100) << "an enemy not yet switched on is unhurt";
  SwitchOn(e);
  e.body->ApplyDamage(0.0f);
  e.body->ApplyDamage(-5.0f);
  EXPECT_FLOAT_EQ(e.body->hitPoints, 100);
}

TEST_F(DamageReceiverTest, DeathEventIsRaisedExactlyOnce) {
  // The binding names its target as object#component and the operation to call on it.
  eng().content().AddTemplate("Target", engine::Json::parse(R"({
    "name": "Target",
    "components": [
      {"type": "DeathCounter"},
      {"type": "DamageReceiver", "kind": "Character", "hitPoints": 50,
       "onDeath": [{"target": "Target#DeathCounter", "call": "Count"}]}
    ]})"));
  engine::GameObject* target = eng().Instantiate(*eng().content().FindTemplate("Target"));
  auto* receiver = target->GetComponent<fps::DamageReceiver>();
  auto* counter = target->GetComponent<DeathCounter>();
  int heard = 0;
  receiver->AddDeathListener([&](fps::DamageReceiver& r) {
    EXPECT_EQ(counter->count, 0) << "C++ listeners run before the content binding";
    EXPECT_TRUE(r.dead);
    ++heard;
  });

  // From 50 the first hit leaves 20 and the second -10, which is the death. The third hit and Kill
  // find the receiver already dead, so they change no hit points and raise no second event.
  receiver->ApplyDamage(30.0f);
  EXPECT_EQ(heard, 0);
  receiver->ApplyDamage(30.0f);
  receiver->ApplyDamage(30.0f);
  receiver->Kill();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(counter->count, 1);
  EXPECT_FLOAT_EQ(receiver->hitPoints, -10) << "damage after death is ignored";
}

TEST_F(DamageReceiverTest, KillThroughAZoneIsLethal) {
  Enemy e = MakeEnemy({0, 0, 0});
  SwitchOn(e);
  // The zone hands the kill on to its owner, which is why the result is read from the body.
  e.head->Kill();
  EXPECT_TRUE(e.body->dead);
}

TEST_F(DamageReceiverTest, BreakableHidesItselfAndThrowsItsPieces) {
  Ground();
  engine::GameObject* crate = eng().CreateObject("Crate");
  // Kept inactive while it is put together, so that the kind, hit points and pieces are set by the
  // time it becomes active.
  crate->SetActive(false);
  crate->SetLayer(physics::kBreakable);
  crate->transform().SetPosition({0, 0.5f, 0});
  crate->AddComponent<physics::BoxCollider>();
  auto* look = crate->AddComponent<render::Renderer>();
  auto* receiver = crate->AddComponent<fps::DamageReceiver>();
  receiver->kind = fps::DamageKind::Breakable;
  receiver->hitPoints = 10;
  engine::GameObject* pieces = eng().CreateObject("Pieces", crate);
  // Switched off in its own right, so the pieces stay hidden when the crate around them is
  // activated.
  pieces->SetActive(false);
  std::vector<physics::Rigidbody*> bodies;
  for (float x : {-0.3f, 0.3f}) {
    engine::GameObject* piece = eng().CreateObject("Piece", pieces);
    piece->transform().localPosition = {x, 0, 0};
    piece->AddComponent<physics::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
    auto* body = piece->AddComponent<physics::Rigidbody>();
    // Held still until the break, which has to clear this flag before physics can move the piece.
    body->isKinematic = true;
    bodies.push_back(body);
  }
  receiver->brokenObject = pieces;
  crate->SetActive(true);

  // Of 10 hit points 4 go first and 6 remain. The next hit brings them to exactly 0, which is
  // already enough to break it.
  receiver->ApplyDamage(4.0f);
  EXPECT_FALSE(pieces->activeSelf());
  receiver->ApplyDamage(6.0f);
  EXPECT_TRUE(receiver->dead);
  // The crate's renderer and collider are switched off, not the crate itself: the pieces are its
  // children and would vanish along with it.
  EXPECT_FALSE(look->enabled());
  EXPECT_FALSE(crate->GetComponent<physics::BoxCollider>()->enabled());
  EXPECT_TRUE(pieces->activeInHierarchy());
  Run(3);
  for (auto* body : bodies)
    EXPECT_FALSE(body->isKinematic);
  // The pieces started at x = -0.3 and 0.3, so flying outwards means opposite signs.
  EXPECT_LT(bodies[0]->velocity().x, 0) << "pieces fly away from the centre";
  EXPECT_GT(bodies[1]->velocity().x, 0);
}

TEST_F(DamageReceiverTest, ExplosiveDamagesWhatItReachesWithAClearLineAndSetsOffOthers) {
  Ground();
  auto barrel = [&](const char* name, Vec3 at) {
    engine::GameObject* o = eng().CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(at);
    o->AddComponent<physics::BoxCollider>();
    auto* r = o->AddComponent<fps::DamageReceiver>();
    r->kind = fps::DamageKind::Explosive;
    r->hitPoints = 1;
    r->explosionRadius = 5;
    // Twice the 100 hit points an enemy starts with.
    r->explosionDamage = 200;
    o->SetActive(true);
    return r;
  };
  fps::DamageReceiver* first = barrel("Barrel", {0, 0.5f, 0});
  fps::DamageReceiver* second = barrel("Barrel2", {-3, 0.5f, 0});
  Enemy open = MakeEnemy({3, 0, 0}, 0, "Open");
  Enemy covered = MakeEnemy({0, 0, -3}, 0, "Covered");
  SwitchOn(open);
  SwitchOn(covered);
  // The wall runs from x = -3 to 3 at z = -1.5. It cuts the line to the covered enemy from the
  // first barrel and also from the second, whose line crosses it at x = -1.5. That enemy is within
  // 5 of both barrels, so distance alone would not spare it.
  Box("Wall", {0, 1.5f, -1.5f}, {6, 3, 0.3f});
  fps::PlayerController* player = Player({0, 0, 3.5f});
  engine::GameObject* ball = eng().CreateObject("Ball");
  ball->SetActive(false);
  ball->transform().SetPosition({2, 0.5f, 2});
  ball->AddComponent<physics::SphereCollider>()->radius = 0.3f;
  auto* ballBody = ball->AddComponent<physics::Rigidbody>();
  ball->SetActive(true);
  Run(2);

  // The hit comes from the player, and that mark has to travel through the blast to whatever it
  // kills.
  first->ApplyDamage(5.0f, {0, 0, 1}, {0, 1, -10}, nullptr, /*fromPlayer=*/true, false);
  EXPECT_TRUE(first->exploded);
  EXPECT_TRUE(second->exploded) << "a blast sets off the barrels it reaches";
  EXPECT_TRUE(open.body->dead);
  EXPECT_TRUE(open.body->lastExplosion);
  EXPECT_TRUE(open.body->lastFromPlayer) << "the kill counts as the player's";
  EXPECT_FALSE(covered.body->dead) << "the wall blocks the blast";
  EXPECT_FLOAT_EQ(covered.body->hitPoints, 100);
  EXPECT_LT(player->health, 100);
  Run(2);
  const Vec3 v = ballBody->velocity();
  // The ball lies at (2, 2) from the first barrel on the ground plane, so a push outwards makes
  // the sum of x and z positive.
  EXPECT_GT(v.x + v.z, 0) << "loose bodies are pushed away";
}

TEST_F(DamageReceiverTest, FallingFruitDrops) {
  engine::GameObject* fruit = eng().CreateObject("Fruit");
  fruit->SetActive(false);
  fruit->transform().SetPosition({0, 5, 0});
  fruit->AddComponent<physics::SphereCollider>()->radius = 0.1f;
  auto* body = fruit->AddComponent<physics::Rigidbody>();
  // A kinematic body ignores gravity, which is what keeps the fruit hanging.
  body->isKinematic = true;
  auto* receiver = fruit->AddComponent<fps::DamageReceiver>();
  receiver->kind = fps::DamageKind::FallingFruit;
  receiver->hitPoints = 1;
  fruit->SetActive(true);
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(fruit->transform().position().y, 5) << "it hangs until hit";
  receiver->ApplyDamage(1.0f);
  RunSeconds(0.5f);
  // Half a second of free fall under ordinary gravity covers about 1.2, so a drop of 0.5 leaves a
  // wide margin.
  EXPECT_LT(fruit->transform().position().y, 4.5f);
}

}  // namespace
}  // namespace npctest
