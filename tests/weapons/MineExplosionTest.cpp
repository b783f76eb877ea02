/*
 * Takes mines through their life in a small scene: settling on the ground, random removal, being
 * stepped on or shot, the blast and its reach, and the clean-up. JSON builders make the objects,
 * and MineTest::Load adds the surroundings, loads the scene and runs its first frame. A test then
 * sets a mine off by a trigger entry or ApplyDamage, advances in fixed steps and reads receivers,
 * renderers, audio and the enemy population. A mine has two MineExplosion components, one on its
 * body and one on its trigger child, which the tests address separately.
 */
#include "weapons/MineExplosion.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "level/EnemyManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/fps/DecalFader.h"
#include "platform/fps/ImpactEffects.h"
#include "platform/fps/PlayerController.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/fps/Projectile.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"

namespace {

using engine::Json;
using math::Vec3;

// An exact binary fraction, so counted frames meet the scaled-time delays without rounding doubt.
constexpr float kDt = 1.0f / 32.0f;
// The body takes its radius from the trigger and the blast reaches 1.5 times as far, 3 in these
// tests. The distances at which enemies and boxes are placed depend on this.
constexpr float kTriggerRadius = 2;

// A mine as its template authors it: the body (box, audio source, two renderers, the second animated) and
// its first child, the trigger sphere on layer 2, outside the blast mask.
Json Mine(const std::string& name, Vec3 at, const Json& bodyFields = Json::object(),
          const Json& triggerFields = Json::object()) {
  // The renderers are referred to by a path that starts with the mine's name, so mines in one
  // scene need different names.
  Json body = {{"type", "MineExplosion"},
               {"explosionFX", "explosion"},
               {"beepFx", "beep"},
               {"myMesh", name + "/Shell#Renderer"},
               {"myMesh2", name + "/Lid#Renderer"}};
  // update replaces whole keys: a field passed by the test wins, and the others keep the values
  // above.
  body.update(bodyFields);
  Json trigger = {{"type", "MineExplosion"}, {"isRadiusCollider", true}};
  trigger.update(triggerFields);
  // Tests reach the trigger as children[0] and append marks or arrows behind it, so it has to stay
  // first.
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {0.4, 0.2, 0.4}}},
            {{"type", "AudioSource"}, {"playOnAwake", false}},
            body}},
          {"children",
           {{{"name", "Trigger"},
             {"layer", 2},
             {"components",
              {{{"type", "SphereCollider"}, {"radius", kTriggerRadius}, {"isTrigger", true}}, trigger}}},
            {{"name", "Shell"}, {"components", {{{"type", "Renderer"}}}}},
            {{"name", "Lid"}, {"components", {{{"type", "Renderer"}}, {{"type", "Animator"}}}}}}}};
}

// The box is 1 high and centred at −0.5, which puts its top at y = 0, the height at which mines
// and enemies are placed.
Json Floor() {
  return {{"name", "Floor"},
          {"position", {0, -0.5, 0}},
          {"components", {{{"type", "BoxCollider"}, {"size", {60, 1, 60}}}}}};
}

// An enemy body as the population switches it on: a capsule on layer 13 with a character receiver.
Json Enemy(const std::string& name, Vec3 at) {
  // With 1000 hit points one default blast of 200 leaves 800, and a second would show as 600.
  return {{"name", name},
          {"tag", "Flesh"},
          {"layer", 13},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "CharacterController"}, {"center", {0, 1, 0}}, {"radius", 0.4}},
            {{"type", "DamageReceiver"}, {"kind", "Character"}, {"hitPoints", 1000}}}}};
}

Json Box(const std::string& name, Vec3 at, Vec3 size, int layer, const Json& extra = Json::array()) {
  // The outer braces make this an array holding one object, so that further components can be
  // appended.
  Json components = {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}};
  for (const Json& c : extra)
    components.push_back(c);
  return {{"name", name}, {"layer", layer}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

class MineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default store is shared by the whole process; every test gets an empty one in memory,
    // and TearDown takes it away again.
    store::SetDefaultStore(store::KeyValueStore::OpenInMemory());
    physics::Physics(eng);
  }
  void TearDown() override { store::SetDefaultStore(nullptr); }

  // Loads `objects` (plus a floor, an effects service and the enemy population with one enemy far away
  // registered, so that blasts never empty it) and runs the first frame.
  void Load(Json objects) {
    objects.push_back(Floor());
    objects.push_back(Enemy("Bystander", {30, 0, 0}));
    objects.push_back({{"name", "Enemies"}, {"components", {{{"type", "EnemyManager"}}}}});
    objects.push_back(
        {{"name", "Effects"}, {"components", {{{"type", "PooledSpawner"}}, {{"type", "ImpactEffects"}}}}});
    // Adds the scene under the same name on every call, which a test that loads several times in a
    // loop relies on.
    eng.content().AddScene("StoryOne_Levels", {{"objects", objects}});
    // A failed assertion leaves only this function: the registration and the first frame are
    // skipped, but the calling test goes on.
    ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels")) << eng.lastLoadError();
    // Registered ahead of anything a test adds, so the bystander is first in what Registered
    // returns.
    Register({"Bystander"});
    Frames(1);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      eng.Frame(kDt);
  }
  // Rounds up to whole frames. 0.125 s is 4 frames and 0.25 s is 8, while the default damageDelay
  // of 0.2 s is 6.4, so the damage falls between the checks made at those two times.
  void Run(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kDt))); }

  engine::GameObject* Object(const char* path) const { return eng.FindObject(path); }
  // Returns null once the object is gone. Source, Receiver and Shown do not check and need the
  // object to exist. The path "Mine/Trigger" gives the trigger's component instead of the body's.
  game::MineExplosion* Body(const char* mine) const {
    engine::GameObject* o = Object(mine);
    return o ? o->GetComponent<game::MineExplosion>() : nullptr;
  }
  audio::AudioSource* Source(const char* mine) const {
    return Object(mine)->GetComponent<audio::AudioSource>();
  }
  fps::DamageReceiver* Receiver(const char* path) const {
    return Object(path)->GetComponent<fps::DamageReceiver>();
  }
  bool Shown(const char* renderer) const {
    return Object(renderer)->GetComponent<render::Renderer>()->IsActiveAndEnabled();
  }
  // Registers `objects` with the enemy population, in order.
  void Register(std::initializer_list<const char*> objects) {
    for (const char* path : objects)
      game::EnemyManager::instance->EnemySpawned(Object(path));
  }
  std::vector<std::string> Registered() const {
    std::vector<std::string> names;
    // A destroyed entry is listed by a placeholder, so a mine that went without being taken off
    // the list shows up in a comparison.
    for (const auto& e : game::EnemyManager::instance->activeEnemies)
      names.push_back(e ? e->name() : "<destroyed>");
    return names;
  }
  // The length at normal pitch. A lower pitch stretches the sound, so callers divide by the pitch.
  float ExplosionSeconds() const {
    return static_cast<float>(eng.Find<audio::AudioModule>()->FindClip("explosion")->Length());
  }

  engine::Engine eng;
};

TEST_F(MineTest, SettlesOntoTheGroundAndTakesItsRadiusFromTheTrigger) {
  Json ramp = Box("Ramp", {0, 0, 0}, {10, 1, 10}, physics::kWorld);
  ramp["rotation"] = {0, 0, 20};
  // The mine starts at 1.5, above the ramp's surface, so it has to be moved down and tilted to
  // pass.
  Load({ramp, Mine("Mine", {0, 1.5f, 0})});
  game::MineExplosion* mine = Body("Mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_FLOAT_EQ(mine->radius, kTriggerRadius);
  EXPECT_EQ(mine->myTransform.Get(), Object("Mine"));
  EXPECT_EQ(mine->hitInit.collider.Get(), Object("Ramp")->GetComponent<physics::Collider>());

  // The ramp's top face passes through the origin's column at y = 0.5 / cos 20°, tilted by 20°.
  const Vec3 normal = math::Euler(0, 0, 20) * math::kUp;
  const Vec3 at = mine->transform().position();
  EXPECT_NEAR(at.x, 0, 1e-4f);
  // 0.5 / cos 20° is about 0.532.
  EXPECT_NEAR(at.y, 0.5f / std::cos(20 * math::kDegToRad), 1e-3f);
  // The dot product of two unit vectors is 1 only when they point the same way. This fixes the
  // tilt but leaves the turn about the normal open.
  EXPECT_NEAR(glm::dot(mine->transform().up(), normal), 1, 1e-4f);
  EXPECT_TRUE(Object("Mine/Trigger")->activeInHierarchy());
}

TEST_F(MineTest, AuthoredInactiveTriggerIsSwitchedOnWithTheMine) {
  Json mine = Mine("Mine", {0, 0, 0});
  mine["children"][0]["active"] = false;
  Load({mine});
  EXPECT_TRUE(Object("Mine/Trigger")->activeInHierarchy());
}

// The draw is made per component: the body takes the whole mine, a trigger only itself.
TEST_F(MineTest, RandomRemovalAtStartKeepsMinesWithTheirChance) {
  // The bounds are inclusive, so a case with equal bounds asks for an exact count.
  struct Case {
    float bodyChance;
    float triggerChance;
    int minBodies, maxBodies;
    int minTriggers, maxTriggers;
  };
  constexpr int kMines = 200;
  // At a chance of 0.5, 200 mines leave 100 on average with a deviation of √(200 × 0.25) ≈ 7.1, so
  // 70 to 130 allows more than four deviations each way. With a body chance of 0 the triggers must
  // vanish too, as children of the removed mines.
  for (const Case& c : {Case{1, 1, kMines, kMines, kMines, kMines}, Case{0, 1, 0, 0, 0, 0},
                        Case{0.5f, 1, 70, 130, 70, 130}, Case{1, 0, kMines, kMines, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "body " << c.bodyChance << ", trigger " << c.triggerChance);
    Json mines = Json::array();
    // Lays the mines out in rows of 20, spaced 3 apart; i / 20 is an integer division, so mine 45
    // stands in column 5 of row 2, at (15, 0, 6).
    for (int i = 0; i < kMines; ++i)
      mines.push_back(Mine("M" + std::to_string(i), {static_cast<float>(i % 20) * 3, 0, i / 20 * 3.0f},
                           {{"randomSpawnChance", c.bodyChance}}, {{"randomSpawnChance", c.triggerChance}}));
    Load(mines);
    int bodies = 0, triggers = 0;
    // Inactive objects are included, so a mine that was only switched off would still count; the
    // numbers drop by removal alone.
    for (game::MineExplosion* m : eng.FindAll<game::MineExplosion>(engine::FindMode::kIncludeInactive))
      ++(m->isRadiusCollider ? triggers : bodies);
    EXPECT_GE(bodies, c.minBodies);
    EXPECT_LE(bodies, c.maxBodies);
    EXPECT_GE(triggers, c.minTriggers);
    EXPECT_LE(triggers, c.maxTriggers);
  }
}

// The player walks in: the beep sounds at once, the blast comes `damageDelay` later with the player's
// damage in the same step, and the spent mine stays hidden.
TEST_F(MineTest, PlayerSteppingInHearsTheBeepAndTakesTheBlastAfterTheDelay) {
  Json player = {{"name", "Player"},
                 {"position", {-4, 0, 0}},
                 {"components",
                  {{{"type", "CharacterController"}, {"center", {0, 1, 0}}, {"radius", 0.4}},
                   {{"type", "PlayerController"}, {"health", 100}}}}};
  Load({Mine("Mine", {0, 0, 0}, {{"explosionDamage", 30}}), player});
  Register({"Mine"});
  auto* walker = Object("Player")->GetComponent<physics::CharacterController>();
  auto* health = Object("Player")->GetComponent<fps::PlayerController>();
  game::MineExplosion* mine = Body("Mine");

  // The capsule of radius 0.4 meets the trigger sphere of radius 2 near x = −2.4, roughly 16 steps
  // of 0.1 from the start. The limit of 100 only ends the loop if the mine does not react.
  for (int i = 0; i < 100 && !mine->triggered; ++i) {
    walker->Move({0.1f, -0.05f, 0});
    Frames(1);
  }
  ASSERT_TRUE(mine->triggered);
  EXPECT_TRUE(mine->detonated);
  // Both components are marked and the sphere is switched off, so walking further in cannot start
  // a second detonation.
  EXPECT_TRUE(Body("Mine/Trigger")->detonated);
  EXPECT_FALSE(Object("Mine/Trigger")->GetComponent<physics::SphereCollider>()->enabled());
  EXPECT_EQ(Source("Mine")->clip, "beep");
  EXPECT_TRUE(Source("Mine")->isPlaying());
  // audioPlayed belongs to the explosion, so it is still false while the beep plays.
  EXPECT_FALSE(mine->audioPlayed);

  Run(0.125f);
  EXPECT_FLOAT_EQ(health->health, 100) << "not before damageDelay";
  EXPECT_TRUE(Shown("Mine/Shell"));

  // Eight frames since the trigger, 0.25 s, are past the delay of 0.2 s: 100 − 30 = 70.
  Run(0.125f);
  EXPECT_TRUE(mine->audioPlayed);
  EXPECT_EQ(Source("Mine")->clip, "explosion");
  EXPECT_FLOAT_EQ(health->health, 70) << "the player takes the blast with the explosion";
  EXPECT_FALSE(Shown("Mine/Shell"));
  EXPECT_FALSE(Shown("Mine/Lid"));
  EXPECT_FALSE(Object("Mine/Lid")->GetComponent<anim::Animator>()->enabled());
  EXPECT_FALSE(Object("Mine")->GetComponent<physics::BoxCollider>()->enabled());
  EXPECT_EQ(Registered(), std::vector<std::string>{"Bystander"});

  // At the lowest pitch of 0.75 the sound lasts 1 / 0.75 of its length. With a second added, a
  // mine that removed itself after its sound would be gone by now.
  Run(ExplosionSeconds() / 0.75f + 1);
  EXPECT_NE(Object("Mine"), nullptr) << "a stepped-on mine stays, hidden";
  EXPECT_FLOAT_EQ(health->health, 70) << "once only";
}

TEST_F(MineTest, OnlyCharactersAndLooseBodiesSetItOff) {
  Load({Mine("Mine", {0, 0, 0}), Box("Crate", {6, 0.5f, 0}, {1, 1, 1}, physics::kWorld),
        Box("Ghost", {-6, 0.5f, 0}, {1, 1, 1}, physics::kEnemy),
        Box("Ball", {0, 0.25f, 3}, {0.5, 0.5, 0.5}, 5)});
  // Box makes solid colliders, so the ghost is turned into a trigger volume after loading.
  Object("Ghost")->GetComponent<physics::BoxCollider>()->isTrigger = true;
  game::MineExplosion* trigger = Body("Mine/Trigger");
  // The hook is called directly, which tests its choice of colliders without moving either box to
  // the mine.
  trigger->OnTriggerEnter(*Object("Crate")->GetComponent<physics::Collider>());  // static, layer 0
  trigger->OnTriggerEnter(*Object("Ghost")->GetComponent<physics::Collider>());  // a trigger volume
  EXPECT_FALSE(Body("Mine")->detonated);
  Body("Mine")->OnTriggerEnter(*Object("Crate")->GetComponent<physics::Collider>());
  EXPECT_FALSE(Body("Mine")->detonated) << "the body's own hook never detonates";

  // A loose body on any layer does: it rolls in through the physics step.
  Object("Ball")->AddComponent<physics::Rigidbody>();
  // The ball's near face is at z = 2.75, which is 0.75 outside the trigger sphere. At a speed of 4
  // it gets there in about 0.2 s, well within the second that is run.
  Object("Ball")->GetComponent<physics::Rigidbody>()->SetVelocity({0, 0, -4});
  Run(1);
  EXPECT_TRUE(Body("Mine")->triggered);
}

// A shot (the weapon's hit calls ApplyDamage): the blast at once, its damage `damageDelay` later, no beep;
// once the sound has ended the marks go back to the pool, the arrows drop and the mine is removed.
TEST_F(MineTest, ShotMineBlastsAtOnceDamagesLaterAndRemovesItselfAfterItsSound) {
  Json mine = Mine("Mine", {0, 0, 0});
  mine["children"].push_back({{"name", "Mark"},
                              {"position", {0.2, 0.05, 0}},
                              {"components", {{{"type", "Renderer"}}, {{"type", "DecalFader"}}}}});
  // An arrow stuck in the mine, as a sticking projectile leaves it: kinematic, its box a trigger.
  mine["children"].push_back({{"name", "Arrow"},
                              {"position", {-0.1, 0.1, 0}},
                              {"components",
                               {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                {{"type", "BoxCollider"}, {"size", {0.02, 0.02, 0.6}}, {"isTrigger", true}},
                                {{"type", "Projectile"}, {"stickOnHit", true}}}}});
  // The enemy's capsule reaches in to x = 2.2: outside the trigger sphere of 2, so it does not set
  // the mine off, but inside the blast's reach of 3.
  Load({mine, Enemy("Near", {2.6f, 0, 0})});
  Register({"Mine"});
  game::MineExplosion* body = Body("Mine");
  auto* effects = Object("Effects")->GetComponent<fps::ImpactEffects>();
  EXPECT_EQ(body->WeaponEffectsComponent.Get(), effects);

  Body("Mine/Trigger")->ApplyDamage(50);
  EXPECT_FALSE(body->detonated) << "the trigger takes no damage";

  body->ApplyDamage(50);
  EXPECT_TRUE(body->detonated);
  // Tells a shot mine from a stepped-on one: this mine removes itself after its sound, while a
  // triggered one stays, hidden.
  EXPECT_FALSE(body->triggered);
  EXPECT_FALSE(Object("Mine/Trigger")->GetComponent<physics::SphereCollider>()->enabled());
  EXPECT_TRUE(body->audioPlayed) << "the blast is immediate";
  EXPECT_EQ(Source("Mine")->clip, "explosion");
  EXPECT_EQ(effects->explosions, 1);
  EXPECT_FALSE(Shown("Mine/Shell"));
  EXPECT_EQ(Registered(), std::vector<std::string>{"Bystander"});
  // Copied now because it determines how long the sound lasts, and the source is destroyed with
  // the mine.
  const float pitch = Source("Mine")->pitch;
  EXPECT_GE(pitch, 0.75f);
  EXPECT_LE(pitch, 1.0f);

  Run(0.125f);
  EXPECT_FLOAT_EQ(Receiver("Near")->hitPoints, 1000) << "damage waits damageDelay";
  Run(0.125f);
  EXPECT_FLOAT_EQ(Receiver("Near")->hitPoints, 800);
  EXPECT_TRUE(Receiver("Near")->lastExplosion);
  EXPECT_FALSE(Receiver("Near")->lastFromPlayer);

  // A hit on a spent mine must change nothing; the single explosion and the 800 hit points at the
  // end confirm it.
  body->ApplyDamage(50);
  Run(ExplosionSeconds() * 0.5f);
  ASSERT_NE(Object("Mine"), nullptr) << "kept while its sound plays";
  EXPECT_TRUE(Source("Mine")->isPlaying());
  // Waits out the sound at its actual pitch, then two check intervals, since removal happens at a
  // periodic check and not at the moment the sound ends.
  Run(ExplosionSeconds() / pitch + 2 * game::MineExplosion::kDestroyCheckInterval);
  EXPECT_EQ(Object("Mine"), nullptr);
  engine::GameObject* mark = Object("Effects/Mark");
  ASSERT_NE(mark, nullptr) << "the mark was moved under the pool's object";
  EXPECT_FALSE(mark->activeSelf());
  // Found by its bare name and no longer by a path under the mine, with which it would have been
  // destroyed.
  engine::GameObject* arrow = Object("Arrow");
  ASSERT_NE(arrow, nullptr) << "the arrow was let go into the world";
  EXPECT_TRUE(arrow->activeInHierarchy());
  EXPECT_EQ(arrow->tag(), "Usable");
  EXPECT_FALSE(arrow->GetComponent<physics::Rigidbody>()->isKinematic);
  EXPECT_FALSE(arrow->GetComponent<physics::BoxCollider>()->isTrigger);
  EXPECT_TRUE(arrow->GetComponent<fps::Projectile>()->falling);
  EXPECT_EQ(effects->explosions, 1) << "one blast";
  EXPECT_FLOAT_EQ(Receiver("Near")->hitPoints, 800) << "one damage";
}

// What the blast reaches: by layer, within 1.5 × radius, with a clear line to the mine.
TEST_F(MineTest, BlastDamagesByLayerWhatHasAClearLineWithinReach) {
  const Json fruit = {{"type", "DamageReceiver"}, {"kind", "FallingFruit"}, {"hitPoints", 1000}};
  const Json crate = {{"type", "DamageReceiver"}, {"kind", "Breakable"}, {"hitPoints", 1000}};
  // Walled stands at 2.5, within reach, so only the wall in front of it can save it. Far's capsule
  // begins at 3.6 − 0.4 = 3.2, just beyond the reach of 3.
  Load({Mine("Mine", {0, 0, 0}), Enemy("Open", {2, 0, 0}), Enemy("Walled", {0, 0, 2.5f}),
        Box("Wall", {0, 0.3f, 1.6f}, {3, 1, 0.2f}, physics::kWorld), Enemy("Far", {3.6f, 0, 0}),
        Box("Crate", {-1.5f, 0.5f, 0}, {0.6f, 0.6f, 0.6f}, physics::kWorld, Json::array({crate})),
        Box("Fruit", {-1.5f, 0.5f, -1.5f}, {0.3f, 0.3f, 0.3f}, physics::kWorld,
            Json::array({fruit, {{"type", "Rigidbody"}, {"isKinematic", true}}})),
        Box("Pane", {0, 0.5f, -2}, {0.6f, 0.6f, 0.6f}, physics::kBreakable, Json::array({crate})),
        Box("Loose", {1.2f, 0.2f, -1.2f}, {0.4f, 0.4f, 0.4f}, 5,
            Json::array({{{"type", "Rigidbody"}, {"mass", 2}}})),
        Box("Rock", {-2, 0.2f, 1.2f}, {0.4f, 0.4f, 0.4f}, 6,
            Json::array({{{"type", "Rigidbody"}, {"mass", 2}}}))});
  game::MineExplosion* mine = Body("Mine");
  // Adds layer 5, the loose box's, to the mask. The rock has the same mass and is also within
  // reach, but sits on layer 6 and so shows that the mask decides who is pushed.
  mine->blastMask |= 1 << 5;
  mine->ApplyDamage(1);
  Run(0.25f);

  EXPECT_FLOAT_EQ(Receiver("Open")->hitPoints, 800);
  EXPECT_EQ(Receiver("Open")->lastAttackerPosition, mine->transform().position());
  EXPECT_FLOAT_EQ(Receiver("Walled")->hitPoints, 1000) << "the wall blocks the line";
  EXPECT_FLOAT_EQ(Receiver("Far")->hitPoints, 1000) << "beyond 1.5 x radius";
  EXPECT_FLOAT_EQ(Receiver("Crate")->hitPoints, 800) << "a breakable on layer 0";
  EXPECT_FLOAT_EQ(Receiver("Fruit")->hitPoints, 800) << "falling fruit on layer 0";
  EXPECT_FLOAT_EQ(Receiver("Pane")->hitPoints, 1000) << "the blast damages nothing on layer 1";
  Frames(2);
  // The box lies towards +x and −z from the mine, so a push away from it has a positive x and a
  // negative z.
  const Vec3 push = Object("Loose")->GetComponent<physics::Rigidbody>()->velocity();
  EXPECT_GT(push.x, 0.5f) << "pushed away from the mine";
  EXPECT_LT(push.z, -0.5f);
  EXPECT_GT(push.y, 0) << "and up";
  EXPECT_NEAR(glm::length(Object("Rock")->GetComponent<physics::Rigidbody>()->velocity()), 0, 1e-3f);
}

// Two mines within each other's reach: the first blast sets off the second as damage (no beep); each
// reports itself to the population once.
TEST_F(MineTest, BlastSetsOffANeighbouringMine) {
  // A and B are 2 apart, inside the reach of 3; C is 6 from B and 8 from A, outside both blasts.
  Load({Mine("A", {0, 0, 0}), Mine("B", {2, 0, 0}), Mine("C", {8, 0, 0})});
  Register({"A", "B", "C"});
  Body("A")->ApplyDamage(1);
  EXPECT_FALSE(Body("B")->detonated);
  // Long enough for A's damage, due after 0.2 s, to reach B and set it off, but not for B's own
  // damage, which is due 0.2 s after that.
  Run(0.25f);
  game::MineExplosion* b = Body("B");
  EXPECT_TRUE(b->detonated);
  EXPECT_FALSE(b->triggered);
  EXPECT_TRUE(b->audioPlayed);
  EXPECT_EQ(Source("B")->clip, "explosion") << "straight to the blast: no beep";
  EXPECT_FALSE(Body("C")->detonated) << "out of reach";
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Bystander", "C"}));
  // B's damage falls due in this run and A is within its reach, so A is hit when already spent and
  // must not report again.
  Run(0.25f);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Bystander", "C"})) << "each mine reports once";
}

// A mine whose blast finds nothing still stops blocking, and a long damage delay is served before the
// mine removes itself, whatever its sound's length.
TEST_F(MineTest, SpentMineNeverBlocksAndIsNotRemovedBeforeItsDamage) {
  // Lone's mask holds layer 13 alone and no enemy is within its reach, so its blast has nothing to
  // hit.
  Load({Mine("Lone", {0, 0, 0}, {{"blastMask", 1 << 13}}),
        Mine("Slow", {10, 0, 0}, {{"damageDelay", 1.5f}, {"explosionFX", ""}}),
        Enemy("Near", {12.6f, 0, 0})});
  Body("Lone")->ApplyDamage(1);
  Body("Slow")->ApplyDamage(1);
  Run(0.25f);
  EXPECT_FALSE(Object("Lone")->GetComponent<physics::BoxCollider>()->enabled());
  // 1.25 s have passed, still short of Slow's damageDelay of 1.5 s, so the mine must be there and
  // the enemy unhurt.
  Run(1);
  ASSERT_NE(Object("Slow"), nullptr) << "silent, but its damage is still due";
  EXPECT_FLOAT_EQ(Receiver("Near")->hitPoints, 1000);
  // At 1.75 s the delay is over: 1000 − 200 = 800. Only after this may the mine go.
  Run(0.5f);
  EXPECT_FLOAT_EQ(Receiver("Near")->hitPoints, 800);
  Run(1);
  EXPECT_EQ(Object("Slow"), nullptr);
}

TEST_F(MineTest, RegistersEveryFieldInOrderWithItsDefault) {
  const engine::TypeInfo* type = engine::Registry::Global().Find("MineExplosion");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const auto& f : type->fields)
    names.push_back(f.name);
  // Names and order are compared as a whole, so adding, renaming or moving a registered field
  // means changing this list as well.
  EXPECT_EQ(names, (std::vector<std::string>{"WeaponEffectsComponent",
                                             "explosionDamage",
                                             "damageDelay",
                                             "blastForce",
                                             "explosionFX",
                                             "beepFx",
                                             "radius",
                                             "isRadiusCollider",
                                             "blastMask",
                                             "initPosMask",
                                             "myTransform",
                                             "audioPlayed",
                                             "triggered",
                                             "detonated",
                                             "inPosition",
                                             "hit",
                                             "hitInit",
                                             "explodePos",
                                             "myMesh",
                                             "myMesh2",
                                             "randomSpawnChance"}));
  // Other tests count on these defaults: 200 damage gives their 800 hit points, and the delay of
  // 0.2 s fits their waits of 0.125 and 0.25 s.
  const Json defaults = type->Defaults();
  EXPECT_EQ(defaults["explosionDamage"], 200);
  EXPECT_FLOAT_EQ(defaults["damageDelay"].get<float>(), 0.2f);
  EXPECT_EQ(defaults["blastForce"], 15);
  EXPECT_EQ(defaults["randomSpawnChance"], 1);
  EXPECT_EQ(defaults["isRadiusCollider"], false);
  for (const char* op : {"ApplyDamage", "Detonate", "DetectDestroyed", "AlignToGround"})
    EXPECT_NE(type->FindOperation(op), nullptr) << op;
  EXPECT_EQ(type->executionOrder, 10);
}

}  // namespace
