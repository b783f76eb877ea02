/*
 * Runs enemies and a player in small built levels and checks the enemy's decisions: patrolling,
 * noticing by sight or sound, chasing, attacking in bursts, using cover and dying. An enemy does
 * nothing until SwitchOn, so each test sets its route, speeds and timings first. The AI picks the
 * state and the moment to fire, its attacker counts shots and hits, and damage to the enemy comes
 * in through its receivers. Tests that loop over cases call NewLevel for each one, so nothing
 * carries over. The last tests compare enemies that skip frames when far away with ones that think
 * on every frame.
 */
#include "platform/fps/NpcAi.h"

#include <gtest/gtest.h>

#include "platform/widgets/MinimapMarker.h"

#include <vector>

#include "NpcTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/fps/NoiseEvents.h"
#include "platform/render/Camera.h"

namespace npctest {
namespace {

using NpcAiTest = NpcFixture;

// A route object with one marker child per point.
fps::PatrolRoute* Route(engine::Engine& eng, std::initializer_list<Vec3> points, bool pingPong) {
  engine::GameObject* o = eng.CreateObject("Route");
  // The markers are added while the object is inactive, so the route becomes active with all its
  // points as children, in the order given.
  o->SetActive(false);
  for (Vec3 p : points) {
    engine::GameObject* marker = eng.CreateObject("Point", o);
    marker->transform().SetPosition(p);
  }
  auto* route = o->AddComponent<fps::PatrolRoute>();
  route->pingPong = pingPong;
  o->SetActive(true);
  return route;
}

TEST_F(NpcAiTest, StaysInertUntilSwitchedOn) {
  Ground();
  fps::PlayerController* player = Player({0, 0, 10});
  Enemy e = MakeEnemy({0, 0, 0});
  fps::PatrolRoute* route = Route(eng(), {{5, 0, 0}, {5, 0, 5}}, false);
  // With a route to walk and a player in view it has reasons both to move and to shoot, so
  // standing still shows that it is really off.
  e.ai->SetRoute(route);
  RunSeconds(0.5f);
  const Vec3 start = e.object->transform().position();
  RunSeconds(2);
  EXPECT_LT(Flat(e.object->transform().position(), start), 1e-3f);
  EXPECT_EQ(e.attacker->shotsFired, 0);
  EXPECT_FLOAT_EQ(player->health, 100);

  SwitchOn(e);
  RunSeconds(2);
  EXPECT_GT(e.attacker->shotsFired, 0) << "switched on, it sees the player in front and fires";
  EXPECT_LT(player->health, 100);
}

TEST_F(NpcAiTest, PatrolsThroughItsWaypointsInOrder) {
  struct Case {
    bool pingPong;
    std::vector<int> expected;
  };
  // With points 0, 1 and 2, the loop goes from 2 straight back to 0, while ping-pong turns round
  // and passes 1 again.
  for (const Case& c : {Case{false, {0, 1, 2, 0, 1}}, Case{true, {0, 1, 2, 1, 0}}}) {
    SCOPED_TRACE(c.pingPong ? "ping-pong" : "loop");
    NewLevel();  // a clean level per case
    Ground();
    fps::PatrolRoute* route = Route(eng(), {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, c.pingPong);
    Enemy e = MakeEnemy({0, 0, 0});
    e.ai->SetRoute(route);
    e.ai->walkSpeed = 3;
    SwitchOn(e);
    std::vector<int> seen;
    // The nearest the enemy has come to each point, starting from a value that any real distance
    // replaces. It shows that the enemy walked to the points and did not merely count through
    // them.
    std::vector<float> closest(3, 1e9f);
    RunUntil(
        [&] {
          const int w = e.ai->currentWaypoint;
          // Records only changes of waypoint, so the many frames spent on one leg give a single
          // entry.
          if (seen.empty() || seen.back() != w) seen.push_back(w);
          for (int i = 0; i < 3; ++i)
            closest[static_cast<std::size_t>(i)] =
                std::min(closest[static_cast<std::size_t>(i)],
                         Flat(e.object->transform().position(), *route->WaypointPosition(i)));
          return seen.size() >= c.expected.size();
        },
        20);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(e.ai->state, fps::NpcState::Patrol);
    for (float d : closest)
      EXPECT_LT(d, e.ai->waypointRadius + 0.05f);
  }
}

TEST_F(NpcAiTest, NoticesThePlayerInRangeAndViewWithAClearLineOnly) {
  struct Case {
    const char* name;
    Vec3 player;
    bool wall;
    bool notices;
  };
  // Each of the last three rows spoils one condition of the first: a clear line, the direction of
  // view or the range.
  const Case cases[] = {
      {"in front, open", {0, 0, 15}, false, true},
      {"in front, behind a wall", {0, 0, 15}, true, false},
      {"behind its back", {0, 0, -15}, false, false},
      {"beyond sight range", {0, 0, 60}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewLevel();
    Ground();
    // The wall stands from the ground to 3 m high at z = 7, across the line between the enemy at 0
    // and the player at 15.
    if (c.wall) Box("Wall", {0, 1.5f, 7}, {6, 3, 0.3f});
    Player(c.player);
    Enemy e = MakeEnemy({0, 0, 0});
    e.ai->runSpeed = 0;  // it must not walk round the wall during the test
    SwitchOn(e);
    RunSeconds(0.5f);
    EXPECT_EQ(e.ai->targetVisible, c.notices);
    // There is no route here, so an enemy that notices nothing stays Idle.
    EXPECT_EQ(e.ai->state != fps::NpcState::Idle, c.notices);
    if (c.notices) {
      EXPECT_LT(glm::length(e.ai->lastKnownTargetPosition - c.player), 0.1f);
    }
  }
}

TEST_F(NpcAiTest, HearsAShotWithinItsRadius) {
  Ground();
  const Vec3 shooter{0, 0, -10};
  Player(shooter);  // behind its back: it cannot see the player
  Enemy e = MakeEnemy({0, 0, 0});
  Enemy off = MakeEnemy({2, 0, 0}, 0, "Inert");
  // The enemy cannot run, so what follows shows what it heard and not where it went.
  e.ai->runSpeed = 0;
  SwitchOn(e);
  RunSeconds(0.2f);
  ASSERT_EQ(e.ai->state, fps::NpcState::Idle);
  // Two enemies exist, but the second was never switched on and so is not registered as a
  // listener.
  EXPECT_EQ(eng().Get<fps::NoiseEvents>().listenerCount(), 1u) << "only switched-on enemies listen";

  // The shooter is 10 m away, outside a radius of 5 and inside one of 20. The state is read
  // without running a frame, so the sound must act within the call.
  fps::NoiseEvents::ReportShot(eng(), shooter, 5);
  EXPECT_EQ(e.ai->state, fps::NpcState::Idle) << "too far to hear";
  fps::NpcAi::HearShot(eng(), shooter, 20);
  EXPECT_EQ(e.ai->state, fps::NpcState::Chase);
  EXPECT_EQ(e.ai->lastKnownTargetPosition, shooter);
  EXPECT_EQ(off.ai->state, fps::NpcState::Idle);
}

TEST_F(NpcAiTest, ChasesToAttackRangeAndDamagesThePlayer) {
  Ground();
  fps::PlayerController* player = Player({0, 0, 20});
  Enemy e = MakeEnemy({0, 0, 0});
  e.ai->attackRange = 8;
  e.ai->runSpeed = 4;
  e.attacker->damage = 10;
  e.attacker->fireInterval = 0.5f;
  SwitchOn(e);
  ASSERT_TRUE(RunUntil([&] { return e.ai->state == fps::NpcState::Attack; }, 10));
  const float distance = Flat(e.object->transform().position(), player->transform().position());
  // The enemy starts 20 m away and stops at about its range of 8. The margins allow for where the
  // last step ends.
  EXPECT_LT(distance, 8.5f);
  EXPECT_GT(distance, 6) << "it stops at attack range";
  RunSeconds(2);
  EXPECT_LT(Flat(e.object->transform().position(), player->transform().position()), distance + 0.01f);
  // Two seconds at one shot per 0.5 s allow about four shots; asking for three leaves room for
  // timing. Health must then match the hits exactly, at 10 each.
  EXPECT_GE(e.attacker->hits, 3);
  EXPECT_FLOAT_EQ(player->health, 100 - 10.0f * static_cast<float>(e.attacker->hits));
}

TEST_F(NpcAiTest, CoverBlocksTheAttackersShot) {
  Ground();
  fps::PlayerController* player = Player({0, 0, 10});
  Enemy e = MakeEnemy({0, 0, 0});
  // Only the attacker is enabled and the AI stays off, so the calls to FireAt below are the only
  // shots.
  e.attacker->SetEnabled(true);
  RunSeconds(0.1f);
  engine::GameObject* wall = Box("Wall", {0, 1.5f, 5}, {6, 3, 0.3f});
  RunSeconds(0.1f);
  EXPECT_FALSE(e.attacker->FireAt(player->gameObject()));
  // FireAt returns false both for a blocked shot and for one that comes too early. The count tells
  // them apart: the shot into the wall is counted, while the early one never leaves.
  EXPECT_EQ(e.attacker->shotsFired, 1);
  EXPECT_FLOAT_EQ(player->health, 100);
  EXPECT_FALSE(e.attacker->FireAt(player->gameObject())) << "the interval paces shots";
  EXPECT_EQ(e.attacker->shotsFired, 1);

  eng().Destroy(wall);
  // Long enough for the firing interval to run out, so that with the wall gone the next shot can
  // both leave and hit.
  RunSeconds(1.1f);
  EXPECT_TRUE(e.attacker->FireAt(player->gameObject()));
  EXPECT_FLOAT_EQ(player->health, 100 - e.attacker->damage);
}

// Noticing the player begins with a warning: the glint shows and no shot leaves until the reaction time
// is over; then shots come in bursts with a pause between them.
TEST_F(NpcAiTest, WarnsBeforeTheFirstShotAndPausesBetweenBursts) {
  Ground();
  fps::PlayerController* player = Player({0, 0, 10});
  Enemy e = MakeEnemy({0, 0, 0});
  engine::GameObject* glint = eng().CreateObject("Glint", e.object);
  // Starts hidden, so that finding it active later means the AI has shown it.
  glint->SetActive(false);
  e.ai->warnGlint.Reset(glint);
  e.ai->reactionTime = 1.5f;
  e.ai->burstShots = 2;
  e.ai->burstPause = 3;
  e.attacker->fireInterval = 0.25f;
  SwitchOn(e);
  ASSERT_TRUE(RunUntil([&] { return e.ai->notices == 1; }, 2));
  const double noticed = e.ai->noticedTime;
  EXPECT_TRUE(glint->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return e.attacker->shotsFired > 0; }, 3));
  EXPECT_GE(eng().time().time - noticed, 1.5 - 1e-3) << "no shot within the reaction time";
  EXPECT_FALSE(glint->activeSelf()) << "the glint goes with the first shot";
  // Counted from the first shot, the second comes at 0.25 s and the pause of 3 s then lasts until
  // about 3.25 s. The check at 1 s must find two shots, and the one at 1 + 2.35 = 3.35 s finds the
  // third, before a fourth could follow at 3.5 s.
  RunSeconds(1.0f);
  EXPECT_EQ(e.attacker->shotsFired, 2) << "a burst of two, then the pause";
  RunSeconds(2.35f);
  EXPECT_EQ(e.attacker->shotsFired, 3) << "the next burst after the pause";
  EXPECT_EQ(e.ai->notices, 1) << "one engagement, one warning";
  EXPECT_LT(player->health, 100);
}

// A noticing NPC with a cover radius steps behind a low wall beside it before it fires, and fires over it.
TEST_F(NpcAiTest, TakesCoverBehindALowWallBeforeFiring) {
  Ground();
  Player({0, 0, 15});
  Enemy e = MakeEnemy({0, 0, 0});
  // A waist-high wall 2 m to the NPC's right, between that spot and the player.
  Box("Wall", {2, 0.5f, 1.2f}, {1.6f, 1.0f, 0.3f});
  // The radius of 2 just reaches the spot behind the wall. The wall covers x from 1.2 to 2.8, so
  // at its start the enemy stands in the open.
  e.ai->coverRadius = 2;
  e.ai->reactionTime = 0.5f;
  SwitchOn(e);
  ASSERT_TRUE(RunUntil([&] { return e.ai->notices == 1; }, 2));
  EXPECT_TRUE(e.ai->takingCover);
  ASSERT_TRUE(RunUntil([&] { return e.attacker->shotsFired > 0; }, 5));
  const Vec3 at = e.object->transform().position();
  EXPECT_NEAR(at.x, 2, 0.6f) << "behind the wall";
  EXPECT_NEAR(at.z, 0, 0.6f);
  // The flag is set in the frame of noticing and has to be cleared by the time the first shot
  // leaves.
  EXPECT_FALSE(e.ai->takingCover);
}

// At its cover spot behind a low wall, an NPC ducks between bursts behind a tall wall beside it, out of
// sight, and steps out again to fire the next burst from the cover spot, in the same engagement. Without
// a spot that hides it whole it stays at its cover spot.
class NpcDuckTest : public NpcFixture {
 protected:
  // Both tests share this course of events and differ only in the tall wall, so any difference in
  // ducking comes from that wall.
  void Check(bool tallWall) {
    Ground();
    Player({0, 0, 15});
    Enemy e = MakeEnemy({0, 0, 0});
    Box("Wall", {2, 0.5f, 1.2f}, {1.6f, 1.0f, 0.3f});
    // Stands right beside the low wall, covering x from 2.7 to 4.3, and is 3 m high, enough to
    // hide a standing enemy.
    if (tallWall) Box("Tall", {3.5f, 1.5f, 1.2f}, {1.6f, 3.0f, 0.3f});
    e.ai->coverRadius = 2;
    e.ai->reactionTime = 0.5f;
    e.ai->burstShots = 2;
    e.ai->burstPause = 3;
    e.attacker->fireInterval = 0.25f;
    SwitchOn(e);
    ASSERT_TRUE(RunUntil([&] { return e.attacker->shotsFired == 2; }, 6));
    // Taken as the burst ends, this is the firing spot against which the later positions are
    // measured.
    const Vec3 cover = e.object->transform().position();
    EXPECT_NEAR(cover.x, 2, 0.6f) << "fires from behind the low wall";
    // Checks within the 3 s pause: late enough to have stepped aside, and early enough that the
    // next burst is not yet due.
    RunSeconds(1.2f);
    EXPECT_EQ(e.ai->ducking, tallWall);
    if (tallWall) {
      EXPECT_FALSE(e.ai->CanSeeTarget()) << "hidden whole";
      EXPECT_GT(Flat(e.object->transform().position(), cover), 0.6f);
    } else {
      EXPECT_LT(Flat(e.object->transform().position(), cover), 0.1f);
    }
    ASSERT_TRUE(RunUntil([&] { return e.attacker->shotsFired == 3; }, 3));
    EXPECT_LT(Flat(e.object->transform().position(), cover), 1.0f) << "back out at the cover spot to fire";
    EXPECT_FALSE(e.ai->ducking);
    // Ducking out of sight must not count as losing the player, or stepping out would bring a
    // second notice with its warning.
    EXPECT_EQ(e.ai->notices, 1) << "one engagement";
    EXPECT_EQ(e.ai->state, fps::NpcState::Attack);
  }
};

TEST_F(NpcDuckTest, DucksBackToFullCoverBetweenBursts) {
  Check(true);
}

TEST_F(NpcDuckTest, StaysAtItsCoverSpotWithNowhereToDuck) {
  Check(false);
}

TEST_F(NpcAiTest, DiesThroughItsDamageReceiver) {
  Ground();
  Player({0, 0, 30});
  Enemy e = MakeEnemy({0, 0, 0});
  // Both are added before the enemy is switched on, so they are already there when it starts.
  auto* animator = e.object->AddComponent<anim::Animator>();
  auto* marker = e.object->AddComponent<widgets::MinimapMarker>();
  SwitchOn(e);
  RunSeconds(0.5f);
  ASSERT_NE(e.ai->state, fps::NpcState::Idle);

  // The damage goes in at the head's receiver, while death and the headshot flag are read from the
  // body's.
  e.head->ApplyDamage(30, {0, 0, -1}, {0, 1.6f, 30}, nullptr, true, false);  // 30 × 4 through the head
  EXPECT_TRUE(e.body->dead);
  EXPECT_TRUE(e.body->headshot);
  EXPECT_EQ(e.ai->state, fps::NpcState::Dead);
  EXPECT_FALSE(e.ai->enabled()) << "the game's hit rules read a disabled NpcAi as dead";
  EXPECT_FALSE(e.attacker->enabled());
  // Read before another frame runs: death takes full effect within the damage call, and the
  // trigger is still waiting for the animator.
  EXPECT_TRUE(animator->IsTriggerSet(fps::NpcAi::kDieTrigger));
  for (auto* c : e.object->GetComponentsInChildren<physics::Collider>(true))
    EXPECT_FALSE(c->enabled());
  const Vec3 at = e.object->transform().position();
  const int shots = e.attacker->shotsFired;
  RunSeconds(1);
  EXPECT_LT(Flat(e.object->transform().position(), at), 1e-3f);
  EXPECT_EQ(e.attacker->shotsFired, shots);
  EXPECT_FALSE(marker->enabled()) << "the dead leave the minimap";
  // The dot product of the body's up axis and the world's is 1 when upright and near 0 when it
  // lies flat.
  EXPECT_LT(glm::dot(e.object->transform().up(), math::kUp), 0.1f) << "the body lies on the ground";
  e.ai->ActivateAI();
  EXPECT_FALSE(e.ai->enabled()) << "a late activation sequence does not bring the dead back";
}

// A far enemy that thinks on fewer frames decides as one that thinks on every frame: the same route
// points in the same order, the same notice, the same fight, the flinch of a wound in the same frame.
TEST_F(NpcAiTest, FarEnemiesThinkingLessDecideAsOnEveryFrame) {
  // What the enemy has decided at the end of a frame. The defaulted comparison lets whole
  // sequences of these be compared between the two runs.
  struct Decision {
    fps::NpcState state;
    int waypoint;
    int notices;
    bool operator==(const Decision&) const = default;
  };
  struct Outcome {
    std::vector<Decision> decisions;
    int shots = 0;
    int hits = 0;
    float health = 0;
    // Stays -1 if the trigger is never seen, as the notice time does until the run's result is
    // stored.
    int flinchFrame = -1;  // the first frame from 180 on that ends with the Hit trigger set
    double noticed = -1;
    int skipped = 0;
  };
  enum class Event { None, Shot, Wound };
  struct Case {
    const char* name;
    Vec3 enemy;
    float facing;
    std::vector<Vec3> route;
    Event event;  // at frame 180
    fps::NpcState last;
  };
  const Case cases[] = {
      {"walks its route into sight",
       {0, 0, 130},
       180,
       {{0, 0, 130}, {8, 0, 95}, {0, 0, 60}, {0, 0, 20}},
       Event::None,
       fps::NpcState::Attack},
      {"hears a shot behind its back", {0, 0, 80}, 0, {}, Event::Shot, fps::NpcState::Attack},
      {"is wounded from afar", {0, 0, 70}, 0, {{0, 0, 70}, {0, 0, 100}}, Event::Wound, fps::NpcState::Patrol},
  };
  // The switch is static and so shared by all enemies and tests. It is put back right after the
  // two runs, before the assertion that could leave the test early.
  const bool saved = fps::NpcAi::distantThinking;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome runs[2];
    for (int run = 0; run < 2; ++run) {
      // Run 0 lets the far enemy skip frames and run 1 makes it think on every frame; the rest of
      // the setup is the same.
      fps::NpcAi::distantThinking = run == 0;
      NewLevel();
      Ground();
      fps::PlayerController* player = Player({0, 0, 0});
      Enemy e = MakeEnemy(c.enemy, c.facing);
      auto* animator = e.object->AddComponent<anim::Animator>();
      e.ai->animator.Reset(animator);
      e.ai->walkSpeed = 4;
      e.ai->loseTargetTime = 60;  // the chase after a far shot goes on until it sees the player
      e.attacker->damage = 1;
      if (!c.route.empty()) {
        engine::GameObject* o = eng().CreateObject("Route");
        o->SetActive(false);
        for (Vec3 p : c.route)
          eng().CreateObject("Point", o)->transform().SetPosition(p);
        auto* route = o->AddComponent<fps::PatrolRoute>();
        o->SetActive(true);
        e.ai->SetRoute(route);
      }
      SwitchOn(e);
      Outcome& out = runs[run];
      for (int frame = 0; frame < 40 * 60; ++frame) {
        // The shot and the wound are given just before the frame is run, so the enemy can already
        // respond in frame 180 itself.
        if (frame == 180 && c.event == Event::Shot) fps::NoiseEvents::ReportShot(eng(), {0, 1, 0}, 100);
        if (frame == 180 && c.event == Event::Wound) {
          animator->ResetTrigger(fps::NpcAi::kHitTrigger);  // the first tick's, which every enemy has
          e.body->ApplyDamage(10, {0, 0, 1}, {0, 1, 0}, &player->gameObject(), false, false);
        }
        eng().Frame(kDt);
        const Decision d{e.ai->state, e.ai->currentWaypoint, e.ai->notices};
        // Only changes are kept, so this list holds the order of decisions and not their timing.
        // The notice time and the flinch frame cover the timing.
        if (out.decisions.empty() || !(out.decisions.back() == d)) out.decisions.push_back(d);
        if (frame >= 180 && out.flinchFrame < 0 && animator->IsTriggerSet(fps::NpcAi::kHitTrigger))
          out.flinchFrame = frame;
      }
      out.shots = e.attacker->shotsFired;
      out.hits = e.attacker->hits;
      out.health = player->health;
      out.noticed = e.ai->noticedTime;
      out.skipped = e.ai->skippedFrames();
    }
    fps::NpcAi::distantThinking = saved;
    // Without this the comparison would prove little: two runs that both think on every frame
    // would agree as well.
    EXPECT_GT(runs[0].skipped, 60) << "far away, it let frames pass";
    EXPECT_EQ(runs[1].skipped, 0);
    ASSERT_FALSE(runs[0].decisions.empty());
    EXPECT_EQ(runs[0].decisions.back().state, c.last);
    EXPECT_TRUE(runs[0].decisions == runs[1].decisions);
    EXPECT_EQ(runs[0].noticed, runs[1].noticed) << "noticed in the same frame";
    EXPECT_EQ(runs[0].shots, runs[1].shots);
    EXPECT_EQ(runs[0].hits, runs[1].hits);
    EXPECT_EQ(runs[0].health, runs[1].health);
    EXPECT_EQ(runs[0].flinchFrame, runs[1].flinchFrame);
    if (c.event == Event::Wound) {
      // A wound has to reach the enemy at once, even if it would otherwise have let this frame
      // pass.
      EXPECT_EQ(runs[0].flinchFrame, 180) << "the tick right after the wound";
    }
  }
}

// Where the player's view shows a far enemy large (a scope on it), it walks every frame; elsewhere it may
// let frames pass.
TEST_F(NpcAiTest, AFarEnemyInAScopesViewThinksEveryFrame) {
  struct Case {
    const char* name;
    float fieldOfView;
    float cameraYaw;  // 0 looks at the enemy
    bool skips;
  };
  // At 100 m a field of view of 4 degrees spans about 7 m, so the enemy looks large, while 60
  // degrees span about 115 m. The last row keeps the narrow view but turns it away, which shows
  // that being in view matters too.
  const Case cases[] = {
      {"in a scope's view", 4, 0, false},
      {"small in a wide view", 60, 0, true},
      {"behind the camera", 4, 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewLevel();
    Ground();
    Player({0, 0, 0});
    engine::GameObject* view = eng().CreateObject("View");
    view->transform().SetPosition({0, 1.6f, 0});
    view->transform().SetRotation(math::Euler(0, c.cameraYaw, 0));
    auto* camera = view->AddComponent<render::Camera>();
    camera->isMain = true;
    camera->fieldOfView = c.fieldOfView;
    // The enemy faces along its route, across the line to the player, so it goes on patrolling and
    // does not start a fight that would change how it thinks.
    Enemy e = MakeEnemy({0, 0, 100}, 90);
    engine::GameObject* o = eng().CreateObject("Route");
    o->SetActive(false);
    for (Vec3 p : {Vec3(-20, 0, 100), Vec3(20, 0, 100)})
      eng().CreateObject("Point", o)->transform().SetPosition(p);
    o->AddComponent<fps::PatrolRoute>();
    o->SetActive(true);
    e.ai->SetRoute(o->GetComponent<fps::PatrolRoute>());
    SwitchOn(e);
    RunSeconds(2);
    EXPECT_EQ(e.ai->state, fps::NpcState::Patrol);
    EXPECT_EQ(e.ai->skippedFrames() > 0, c.skips);
  }
}

}  // namespace
}  // namespace npctest
