// The game's own enemy (assets/templates/Enemy.json) as an articulated figure: its hit zones follow the
// animated bones, so a shot at the head the player sees is a headshot whatever the enemy is doing, and a
// killed enemy falls away from the shot and lies on the ground.
#include "BuildPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Figure.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DamageReceiver.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace {

using engine::Json;

constexpr float kDt = 1.0f / 60;

class EnemyFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng.content().SetAssetsDir(LONGSHOT_ASSETS);
    physics::Physics(eng);
    eng.content().AddScene("StoryOne_Levels", Json::parse(R"({"objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
      {"template": "Enemy", "position": [0, 0, 0]}]})"));
    ASSERT_TRUE(eng.LoadSceneNow("StoryOne_Levels")) << eng.lastLoadError();
    enemy = eng.FindObject("Enemy");
    ASSERT_NE(enemy, nullptr);
    animator = enemy->GetComponent<anim::Animator>();
    figure = enemy->GetComponent<anim::Figure>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(figure, nullptr);
    // Switched on as the population does, so that the receivers take damage.
    fps::DamageReceiver::Find(*enemy, fps::DamageKind::Character)->SetEnabled(true);
    eng.Frame(kDt);
  }

  // The world centre of a part's renderer (what the player sees of it).
  math::Vec3 Drawn(const char* path, engine::GameObject* of = nullptr) {
    engine::GameObject* part = (of ? of : enemy)->Find(path);
    EXPECT_NE(part, nullptr) << path;
    return part ? part->transform().position() : math::Vec3(0);
  }

  // What a shot from `from` toward `target` meets first among the enemy's colliders.
  const fps::DamageReceiver* ZoneHit(const math::Vec3& from, const math::Vec3& target) {
    physics::Physics(eng).SyncTransforms();
    auto hit = physics::Physics(eng).Raycast({.origin = from,
                                              .direction = target - from,
                                              .maxDistance = 200,
                                              .layerMask = physics::LayerMaskOf({physics::kEnemy})});
    if (!hit) return nullptr;
    return fps::DamageReceiver::Find(hit->gameObject(), fps::DamageKind::BodyPart);
  }

  engine::Engine eng;
  engine::GameObject* enemy = nullptr;
  anim::Animator* animator = nullptr;
  anim::Figure* figure = nullptr;
};

TEST_F(EnemyFigureTest, AShotAtTheDrawnHeadIsAHeadshotInEveryLiveState) {
  // Shooters level with the head and from a roof 20 m up, on four sides, 40 m out.
  const math::Vec3 shooters[] = {{0, 1.7f, 40}, {40, 1.7f, 0}, {0, 1.7f, -40}, {-28, 20, 28}};
  for (const char* state : {"Idle", "Walk", "Run", "Aim", "Fire", "Hit"}) {
    for (float time : {0.0f, 0.3f, 0.55f, 0.8f}) {
      ASSERT_TRUE(animator->Play(state, time));
      figure->Update(kDt);
      const math::Vec3 head = Drawn("Head/Skull");
      const math::Vec3 chest = Drawn("Body/Torso");
      EXPECT_GT(head.y, 1.55f) << state << " at " << time << ": the head stays above the movement capsule";
      for (const math::Vec3& from : shooters) {
        const fps::DamageReceiver* zone = ZoneHit(from, head);
        ASSERT_NE(zone, nullptr) << state << " at " << time << ": the shot at the head meets no zone";
        EXPECT_TRUE(zone->isHead) << state << " at " << time << " from " << from.x << "," << from.z
                                  << ": the shot at the head met " << zone->gameObject().Path();
        // The chest is never a headshot: the head zone is the head, not a bubble around the figure.
        const fps::DamageReceiver* body = ZoneHit(from, chest);
        if (body) {
          EXPECT_FALSE(body->isHead) << state << " at " << time << ": a chest shot counted as a headshot";
        }
      }
    }
  }
}

TEST_F(EnemyFigureTest, TheHeadZoneMovesWithTheAimingHead) {
  animator->Play("Idle", 0);
  figure->Update(kDt);
  const math::Vec3 idle = Drawn("Head/Skull");
  animator->Play("Aim", 0);
  figure->Update(kDt);
  figure->Update(1.0f);  // past the cross-fade
  const math::Vec3 aim = Drawn("Head/Skull");
  ASSERT_GT(glm::length(aim - idle), 0.02f) << "aiming should move the head";
  physics::Physics(eng).SyncTransforms();
  const auto* headZone = enemy->Find("Head")->GetComponent<physics::SphereCollider>();
  ASSERT_NE(headZone, nullptr);
  const math::Vec3 centre = enemy->Find("Head")->transform().TransformPoint(headZone->center);
  EXPECT_LT(glm::length(centre - aim), 0.03f) << "the head zone's centre should be the drawn head";
}

// Headless, nothing draws the view and the figure leaves the bones that carry only looks where they are; the
// zones and the muzzle must still be placed exactly as a drawn run places them, or a seeded run would shoot
// differently with and without a window.
TEST_F(EnemyFigureTest, HeadlessPlacesZonesAndMuzzleExactlyAsADrawnView) {
  // The game's enemy, and one whose left hand and right shin carry zones of their own (a shield, a kick).
  engine::GameObject* armoured =
      eng.Instantiate(*eng.content().FindTemplate("Enemy"), nullptr, math::Vec3(5, 0, 0));
  ASSERT_NE(armoured, nullptr);
  armoured->Find("HandL/Hand")->AddComponent<physics::SphereCollider>();
  armoured->Find("ShinR")->AddComponent<physics::SphereCollider>();
  struct Case {
    engine::GameObject* who;
    std::vector<const char*> placed;
  };
  auto& view = eng.Get<render::RenderModule>();
  for (const Case& c : {Case{enemy, {"Head", "Body", "Rifle/Muzzle"}},
                        Case{armoured, {"Head", "Body", "Rifle/Muzzle", "HandL", "ShinR"}}}) {
    auto* anim = c.who->GetComponent<anim::Animator>();
    auto* fig = c.who->GetComponent<anim::Figure>();
    auto World = [&](const char* path) { return c.who->Find(path)->transform().LocalToWorldMatrix(); };
    for (const char* state : {"Idle", "Walk", "Run", "Aim", "Fire", "Hit", "Dead"}) {
      ASSERT_TRUE(anim->Play(state, 0));
      view.presented = true;
      fig->Update(1.0f);  // past the cross-fade
      for (float time : {0.1f, 0.65f}) {
        ASSERT_TRUE(anim->Play(state, time));
        view.presented = false;
        fig->Update(kDt);
        std::vector<math::Mat4> headless;
        for (const char* path : c.placed)
          headless.push_back(World(path));
        view.presented = true;
        fig->Update(0);  // the same moment, drawn
        for (std::size_t i = 0; i < c.placed.size(); ++i)
          EXPECT_EQ(World(c.placed[i]), headless[i])
              << c.who->Path() << " " << state << " at " << time << ": " << c.placed[i]
              << " is placed otherwise headless";
        if (std::string(state) != "Dead") {
          // Drawn, the hand holds the rifle's grip wherever the pose put the rifle.
          EXPECT_LT(glm::length(Drawn("HandR", c.who) - Drawn("Rifle/Grip", c.who)), 0.12f)
              << state << " at " << time;
        }
      }
    }
  }
}

// A shot the frame after the figure moved meets the zones where that frame showed them, headless as in a
// window. The enemy is carried half a metre between shots, so a zone a frame behind would be missed.
TEST_F(EnemyFigureTest, AShotTheFrameAfterAMoveMeetsTheHeadWhereItWasShown) {
  constexpr float kStep = 0.02f;  // one fixed step a frame
  animator->Play("Walk", 0);
  for (bool drawn : {false, true}) {
    eng.Get<render::RenderModule>().presented = drawn;
    for (int shot = 0; shot < 8; ++shot) {
      enemy->transform().SetPosition(enemy->transform().position() + math::Vec3(0.5f, 0, 0));
      eng.Frame(kStep);
      const math::Vec3 head = Drawn("Head/Skull");
      eng.Frame(kStep);  // its step places the zones; a shot of this frame meets them as shown above
      const math::Vec3 from = head + math::Vec3(0.3f, 0.2f, 40);
      auto hit = physics::Physics(eng).Raycast({.origin = from,
                                                .direction = head - from,
                                                .maxDistance = 200,
                                                .layerMask = physics::LayerMaskOf({physics::kEnemy})});
      ASSERT_TRUE(hit) << (drawn ? "drawn" : "headless") << ", shot " << shot << ": the shot met nothing";
      const auto* zone = fps::DamageReceiver::Find(hit->gameObject(), fps::DamageKind::BodyPart);
      ASSERT_NE(zone, nullptr);
      EXPECT_TRUE(zone->isHead) << (drawn ? "drawn" : "headless") << ", shot " << shot << ": met "
                                << zone->gameObject().Path();
      EXPECT_LT(glm::length(hit->point - head), 0.2f) << (drawn ? "drawn" : "headless") << ", shot " << shot;
    }
  }
}

TEST_F(EnemyFigureTest, AKilledEnemyFallsAwayFromTheShotAndLiesOnTheGround) {
  struct Case {
    math::Vec3 shot;
  };
  float x = 0;
  for (const Case& c : {Case{{1, 0, 0}}, Case{{0, 0, -1}}, Case{{-0.7f, -0.3f, 0.7f}}}) {
    x += 20;
    engine::GameObject* body =
        eng.Instantiate(*eng.content().FindTemplate("Enemy"), nullptr, math::Vec3(x, 0, 0));
    ASSERT_NE(body, nullptr);
    auto* receiver = fps::DamageReceiver::Find(*body, fps::DamageKind::Character);
    receiver->SetEnabled(true);
    eng.Frame(kDt);
    auto* head = fps::DamageReceiver::Find(*body->Find("Head"), fps::DamageKind::BodyPart);
    head->ApplyDamage(500, c.shot, body->transform().position() - c.shot * 30.0f, nullptr, true, false);
    ASSERT_TRUE(receiver->dead);
    EXPECT_TRUE(receiver->headshot);
    for (int i = 0; i < 120; ++i)
      eng.Frame(kDt);
    EXPECT_EQ(body->GetComponent<anim::Animator>()->CurrentState(), "Dead");
    const math::Vec3 root = body->transform().position();
    const math::Vec3 headAt = Drawn("Head/Skull", body);
    const math::Vec3 hips = Drawn("Hips/Pelvis", body);
    EXPECT_LT(headAt.y, 0.45f) << "the head should lie on the ground";
    EXPECT_GT(hips.y, 0.06f) << "the pelvis should rest on the ground, not sink into it";
    EXPECT_LT(hips.y, 0.4f);
    const math::Vec3 flat = glm::normalize(math::Vec3(c.shot.x, 0, c.shot.z));
    EXPECT_GT(glm::dot(headAt - root, flat), 1.0f) << "the body should fall along the shot";
    // Nothing of the dead body still stops a shot.
    EXPECT_EQ(ZoneHit(headAt + math::Vec3(0, 5, 0), headAt), nullptr);
    // Lying still, the body keeps its pose even against a bone moved by something else.
    engine::Transform& skull = body->Find("Head")->transform();
    skull.localPosition += math::Vec3(0, 1, 0);
    eng.Frame(kDt);
    EXPECT_EQ(Drawn("Head/Skull", body), headAt);
  }
}

}  // namespace
