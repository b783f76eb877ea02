/*
 * Runs Rigidbody components through a stepped physics world and checks that transforms, velocities
 * and raycasts agree afterwards. Each test places objects with the fixture's helpers, sets fields
 * or calls methods on the body, advances time with Steps (1/50 s per step) and reads the outcome
 * back. A field such as isKinematic is picked up by a later operation or step, so the order of
 * write, step and check matters.
 */
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

namespace physics {
namespace {

using math::Vec3;
using physicstest::PhysicsFixture;

TEST_F(PhysicsFixture, DynamicBodyFallsUnderGravityAndItsTransformFollows) {
  Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* ball = Ball("Ball", {0, 10, 0});
  Steps(25);  // 0.5 s of free fall: about 1.2 m
  const float y = ball->transform().position().y;
  // The formula gives 8.77; the tolerance of 0.15 leaves room for the error of adding up the fall
  // in 25 steps.
  EXPECT_NEAR(y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
  EXPECT_LT(ball->velocity().y, -4);
  std::optional<ColliderHit> hit = phys.Raycast({.origin = {0, 20, 0}, .direction = {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody(), ball) << "casts see the body where its transform is";
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
  // Falling from 10 to 0.5 takes about 1.4 s, so 3 s more also let the ball settle.
  Steps(150);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "at rest on the ground";

  // Moving the transform by code teleports the body.
  ball->transform().SetPosition({3, 5, 0});
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 3, 1e-3f);
  EXPECT_GT(ball->transform().position().y, 4.9f);
}

TEST_F(PhysicsFixture, SwitchingIsKinematicAtRunTime) {
  Rigidbody* crate = Ball("Crate", {0, 10, 0});
  crate->isKinematic = true;
  Steps(25);
  EXPECT_EQ(crate->transform().position().y, 10) << "a kinematic body stays where its transform is";
  EXPECT_FALSE(crate->AddForce({0, 100, 0}, ForceMode::kImpulse));

  crate->isKinematic = false;  // written as a field: the next operation applies it
  // A velocity change does not depend on mass: 5 m/s over 0.5 s gives the 2.5 m expected in x.
  EXPECT_TRUE(crate->AddForce({5, 0, 0}, ForceMode::kVelocityChange));
  Steps(25);
  EXPECT_LT(crate->transform().position().y, 9);
  EXPECT_NEAR(crate->transform().position().x, 2.5f, 0.1f);

  crate->isKinematic = true;
  // The flag is applied before the position is recorded, so the exact comparison below starts from
  // a body that has already stopped.
  Steps(1);
  const Vec3 held = crate->transform().position();
  Steps(25);
  EXPECT_EQ(crate->transform().position(), held) << "kinematic again: it stops";
  EXPECT_EQ(crate->velocity(), Vec3(0));

  // A kinematic body follows its transform as motion.
  crate->transform().SetPosition(held + Vec3(1, 0, 0));
  Steps(1);
  EXPECT_NEAR(crate->velocity().x, 50, 1) << "1 m in one step of 1/50 s";
}

TEST_F(PhysicsFixture, ExplosionPushesBodiesInReachAwayFromTheBlast) {
  Rigidbody* left = Ball("Left", {-2, 0, 0});
  Rigidbody* right = Ball("Right", {2, 0, 0});
  Rigidbody* far = Ball("Far", {0, 0, 12});
  for (Rigidbody* rb : {left, right, far})
    rb->useGravity = false;
  Steps(1);
  // Multiplying by the mass makes the resulting speed independent of it. The radius is 5, which
  // takes in the balls 2 m away but not the one at 12 m.
  for (Rigidbody* rb : {left, right, far})
    rb->AddExplosionForce(15 * rb->mass, {0, 0, 0}, 5, 3, ForceMode::kImpulse);
  Steps(10);
  EXPECT_LT(left->transform().position().x, -2.5f);
  EXPECT_GT(right->transform().position().x, 2.5f);
  EXPECT_GT(right->transform().position().y, 0.1f) << "the upward modifier lifts what it hits";
  EXPECT_EQ(far->transform().position(), Vec3(0, 0, 12)) << "out of reach";
}

TEST_F(PhysicsFixture, CollidersBelowARigidbodyMoveWithItAndNeverPushEachOther) {
  engine::GameObject* root = Object("Root", {0, 10, 0});
  // Kept inactive while it is built, so the body and both colliders come alive together, with the
  // arm already in place.
  root->SetActive(false);
  root->AddComponent<SphereCollider>();
  auto* rb = root->AddComponent<Rigidbody>();
  rb->useGravity = false;
  engine::GameObject* arm = Object("Arm", {0.3f, 10, 0}, kWorld, root);
  arm->AddComponent<BoxCollider>();  // overlaps the root's sphere
  root->SetActive(true);

  ASSERT_EQ(rb->attachedColliders().size(), 2u);
  EXPECT_EQ(rb->primaryCollider(), root->GetComponent<SphereCollider>());
  EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  Steps(25);
  EXPECT_EQ(root->transform().position(), Vec3(0, 10, 0)) << "its own parts do not push it";

  rb->useGravity = true;
  Steps(25);
  EXPECT_LT(root->transform().position().y, 9);
  // At x = 0.3 the box's top is the first surface below the ray. The hit names the child's
  // collider, while rigidbody() leads to the body on the parent.
  std::optional<ColliderHit> hit = phys.Raycast({.origin = {0.3f, 20, 0}, .direction = {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, arm->GetComponent<BoxCollider>());
  EXPECT_EQ(hit->rigidbody(), rb);
  EXPECT_NEAR(hit->point.y, arm->transform().position().y + 0.5f, 1e-3f) << "the arm followed";

  // Without the Rigidbody the colliders are static again.
  rb->SetEnabled(false);
  // No step has run since the body was disabled: the link is cut at once.
  EXPECT_EQ(arm->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  const Vec3 stopped = root->transform().position();
  Steps(10);
  EXPECT_EQ(root->transform().position(), stopped);
}

TEST_F(PhysicsFixture, RigidbodyOnAParentWithItsColliderOnAChildKeepsTheirPlacement) {
  engine::GameObject* body = Object("Body", {0, 10, 0});
  body->SetActive(false);
  body->AddComponent<Rigidbody>();
  engine::GameObject* mesh = Object("Mesh", {1, 10, 0}, kWorld, body);
  mesh->AddComponent<BoxCollider>();
  body->SetActive(true);
  Steps(25);
  const Vec3 p = body->transform().position();
  EXPECT_LT(p.y, 9);
  EXPECT_NEAR(p.x, 0, 1e-3f);
  // The body's origin is 1 m from its only collider. A turn of the body would swing this offset,
  // so the check covers rotation as well as position.
  EXPECT_NEAR(glm::length(mesh->transform().position() - p - Vec3(1, 0, 0)), 0, 1e-3f);
}

}  // namespace
}  // namespace physics
