/*
 * Checks how a character capsule moves over a floor, against a wall, after a teleport and while
 * disabled. Each test starts from an active character with a child sphere overlapping its capsule.
 * Move takes a displacement and returns contact flags, frames step the world, and raycasts confirm
 * where the colliders ended up.
 */
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace physics {
namespace {

using math::Vec3;
using physicstest::PhysicsFixture;

class CharacterTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    engine::GameObject* o = Object("Npc", {0, 0, 0}, kEnemy);
    // The object stays inactive while its fields are set, so activation sees the finished capsule
    // and the head together.
    o->SetActive(false);
    npc = o->AddComponent<CharacterController>();
    npc->center = {0, 1, 0};
    npc->radius = 0.4f;
    npc->skinWidth = 0.02f;
    // Hit zones overlap the capsule and travel with it.
    engine::GameObject* head = Object("Head", {0, 1.7f, 0}, kEnemy, o);
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    o->SetActive(true);
    eng.Frame(kStep);
  }
  CharacterController* npc = nullptr;
};

TEST_F(CharacterTest, MovesOnTheGroundUnhinderedByItsOwnHitZones) {
  npc->Move({0, -0.1f, 0});
  EXPECT_TRUE(npc->isGrounded());
  const Vec3 start = npc->transform().position();
  EXPECT_GT(start.y, 0) << "kept off the ground";
  EXPECT_LT(start.y, 0.05f);
  for (int i = 0; i < 10; ++i) {
    CollisionFlags flags = npc->Move({0.1f, -0.01f, 0});
    EXPECT_TRUE(Has(flags, CollisionFlags::kBelow));
    EXPECT_FALSE(Has(flags, CollisionFlags::kSides));
    eng.Frame(kStep);
  }
  EXPECT_NEAR(npc->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(npc->transform().position().y, start.y, 0.02f);
  // 0.1 m in a step of 1/50 s is 5 m/s.
  EXPECT_NEAR(npc->velocity().x, 0.1f / kStep, 0.5f);

  // The head followed the character; casts see it there after the step.
  std::optional<ColliderHit> hit =
      phys.Raycast({.origin = {1, 5, 0}, .direction = {0, -1, 0}, .layerMask = LayerMaskOf({kEnemy})});
  ASSERT_TRUE(hit);
  // A ray at x = 1 would miss a head of radius 0.3 left behind at x = 0.
  EXPECT_EQ(hit->gameObject().name(), "Head");
}

TEST_F(CharacterTest, StopsAtAWallAndFollowsATeleport) {
  Box("Wall", {3, 1, 0}, {1, 2, 4});
  CollisionFlags flags = CollisionFlags::kNone;
  for (int i = 0; i < 40; ++i)
    flags = npc->Move({0.2f, -0.01f, 0});
  // The flags are those of the last Move. The 40 moves ask for 8 m in all, but the wall's near
  // face is at x = 2.5.
  EXPECT_TRUE(Has(flags, CollisionFlags::kSides));
  EXPECT_NEAR(npc->transform().position().x, 2.5f - 0.4f, 0.03f);

  npc->transform().SetPosition({-5, 0, 0});
  // No frame runs after the teleport, so Move has to start from the new transform position and
  // leave the collider where the raycast below finds it.
  npc->Move({0, -0.1f, 0});
  EXPECT_NEAR(npc->transform().position().x, -5, 1e-4f);
  std::optional<ColliderHit> hit =
      phys.Raycast({.origin = {-10, 1, 0}, .direction = {1, 0, 0}, .layerMask = LayerMaskOf({kEnemy})});
  ASSERT_TRUE(hit);
  // The ray at height 1 passes under the head, whose lowest point is at 1.4.
  EXPECT_EQ(hit->collider, npc);
  EXPECT_NEAR(hit->point.x, -5.4f, 1e-3f);
}

TEST_F(CharacterTest, ADisabledControllerDoesNotMove) {
  npc->SetEnabled(false);
  EXPECT_EQ(npc->Move({1, 0, 0}), CollisionFlags::kNone);
  EXPECT_EQ(npc->transform().position().x, 0);
  EXPECT_FALSE(npc->isGrounded());
}

}  // namespace
}  // namespace physics
