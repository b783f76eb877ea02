/*
 * Ejects a pooled shell from the weapon and follows it through one full life: carried by the
 * weapon, loose in the world, landed, fading and back in the pool. The fixture does the weapon's
 * part by hand, so the order of steps in Eject matters. The test then advances time past one stage
 * after another and checks flags, parent and scale. A second ejection shows that the same copy is
 * used again.
 */
#include "platform/fps/ShellEjector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ViewModelTestSupport.h"
#include "platform/fps/PooledSpawner.h"

namespace vmtest {
namespace {

constexpr const char* kShell = R"({
  "name": "Shell",
  "components": [{"type": "Rigidbody", "mass": 0.02}, {"type": "BoxCollider", "size": [0.02, 0.02, 0.05]},
                 {"type": "ShellEjector", "parentedTime": 0.1, "fadeTime": 0.5}]
})";
constexpr const char* kPool = R"({
  "name": "Pool",
  "components": [{"type": "PooledSpawner", "pools": [{"prefab": "Shell", "prewarm": 1, "maxCount": 4}]}]
})";

class ShellEjectorTest : public PlayerWithWeaponFixture {
 public:
  void SetUp() override {
    PlayerWithWeaponFixture::SetUp();
    eng.content().AddTemplate("Shell", engine::Json::parse(kShell));
    eng.content().AddTemplate("Pool", engine::Json::parse(kPool));
    pool = eng.Instantiate(*eng.content().FindTemplate("Pool"))->GetComponent<fps::PooledSpawner>();
    // Set before a shell is ejected, because the shell takes its lifetime from the weapon when it
    // is initialized.
    weapon->config.shellDuration = 1;
    Run(30);
  }

  // What the weapon does for one shell: spawn, prepare, carry from the ejection point's parent, push.
  engine::GameObject* Eject() {
    engine::GameObject* rifle = &weapon->gameObject();
    const math::Vec3 at = rifle->transform().position() + rig->transform().right() * 0.1f;
    engine::GameObject* shell = pool->Spawn(0, at, rifle->transform().rotation());
    auto* ejector = shell->GetComponent<fps::ShellEjector>();
    ejector->StopShell();
    ejector->playerObj = player;
    ejector->weapon = weapon;
    ejector->weaponObj = rifle;
    ejector->poolIndex = 0;
    shell->SetActive(false);
    shell->SetParent(rifle, true);
    shell->SetActive(true);
    auto* body = shell->GetComponent<physics::Rigidbody>();
    // A reused shell may still have speed from its last flight, and a velocity change adds to what
    // is there, so it starts from zero.
    body->SetVelocity(math::Vec3(0));
    body->maxAngularVelocity = 1000;
    // The direction is in the rifle's own axes, so the shell leaves the same way wherever the
    // rifle points. A velocity change ignores mass, so the shell's 0.02 doesn't alter its speed.
    body->AddForce(rifle->transform().TransformDirection({0.9f, 0.6f, 0.05f}) * 2.0f,
                   physics::ForceMode::kVelocityChange);
    ejector->InitializeShell();
    return shell;
  }

  fps::PooledSpawner* pool = nullptr;
};

TEST_F(ShellEjectorTest, FliesWithTheWeaponThenFallsLandsFadesAndGoesBackToThePool) {
  engine::GameObject* shell = Eject();
  auto* ejector = shell->GetComponent<fps::ShellEjector>();
  EXPECT_TRUE(ejector->carried);
  EXPECT_EQ(shell->parent(), &weapon->gameObject());
  EXPECT_EQ(ejector->shellDuration, 1) << "the weapon's lifetime applies";
  const math::Vec3 scale = shell->transform().localScale;
  const float startY = shell->transform().position().y;

  // Longer than the parentedTime of 0.1 s, so the shell must have let go of the weapon.
  RunSeconds(0.2f);
  EXPECT_FALSE(ejector->carried);
  EXPECT_EQ(shell->parent(), nullptr) << "into the world";
  EXPECT_TRUE(shell->activeInHierarchy());

  // 1.1 s in total, just past the lifetime of 1 s and early in the 0.5 s fade, so the shell is
  // shrinking but still there.
  RunSeconds(0.9f);
  EXPECT_TRUE(ejector->landed) << "it hit the ground";
  EXPECT_LT(shell->transform().position().y, startY - 1);
  EXPECT_TRUE(ejector->fading);
  EXPECT_LT(shell->transform().localScale.x, scale.x);

  RunSeconds(0.5f);
  EXPECT_FALSE(shell->activeSelf()) << "back in the pool";
  EXPECT_EQ(pool->freeCount(0), 1);
  // The fade shrinks the shell, so its scale has to be restored or the next one would start too
  // small.
  EXPECT_EQ(shell->transform().localScale, scale) << "ready for the next use";

  EXPECT_EQ(Eject(), shell) << "the next shot reuses it";
  EXPECT_EQ(pool->liveCount(0), 1);
}

}  // namespace
}  // namespace vmtest
