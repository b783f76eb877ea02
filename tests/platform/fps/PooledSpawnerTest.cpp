/*
 * Checks that a pool hands out copies of a prefab, takes them back and keeps to its maximum count.
 * Copies wait inactive under the pool's object, leave it when spawned and are found again once
 * they return, whether through Despawn or by being put back by hand. The live count includes both
 * waiting and spawned copies, while the free count covers the waiting ones. The last test lets a
 * decal send itself back after its fade and checks that reuse restores it.
 */
#include "platform/fps/PooledSpawner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/DecalFader.h"
#include "platform/render/Renderer.h"

namespace {

using math::Vec3;

constexpr float kDt = 1.0f / 60.0f;

class PooledSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng.content().AddTemplate("Mark", engine::Json::parse(R"({
      "name": "Mark",
      "components": [
        {"type": "Renderer", "mesh": "Quad",
         "materials": [{"name": "Hole", "colors": [{"name": "_Color", "value": [0.1, 0.1, 0.1, 0.8]}]}]},
        {"type": "DecalFader", "lifetime": 1, "fadeTime": 0.5}
      ]})"));
  }
  // Adds a pool with a single entry, index 0. The object stays inactive until the entry is filled
  // in, so that the prewarmed copies are made from finished settings.
  fps::PooledSpawner* Spawner(int prewarm, int maxCount, bool recycle) {
    engine::GameObject* o = eng.CreateObject("Pool");
    o->SetActive(false);
    auto* spawner = o->AddComponent<fps::PooledSpawner>();
    spawner->pools.push_back(fps::PoolEntry{.prefab = {"Mark", eng.content().FindTemplate("Mark")},
                                            .prewarm = prewarm,
                                            .maxCount = maxCount,
                                            .recycleOldest = recycle});
    o->SetActive(true);
    return spawner;
  }
  void RunSeconds(float s) {
    // Adding 0.5 rounds to the nearest frame; truncating alone could lose one when the division
    // lands just below a whole number.
    for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i)
      eng.Frame(kDt);
  }

  engine::Engine eng;
};

TEST_F(PooledSpawnerTest, PrewarmedCopiesWaitInactiveUnderThePool) {
  fps::PooledSpawner* pool = Spawner(2, 4, false);
  // Waiting copies count as live too: two prewarmed ones give 2 live and 2 free.
  EXPECT_EQ(pool->liveCount(0), 2);
  EXPECT_EQ(pool->freeCount(0), 2);
  EXPECT_EQ(pool->gameObject().childCount(), 2u);
  EXPECT_FALSE(pool->gameObject().child(0)->activeSelf());
}

TEST_F(PooledSpawnerTest, SpawnReusesReturnedCopiesHoweverTheyCameBack) {
  fps::PooledSpawner* pool = Spawner(1, 4, false);
  engine::GameObject* a = pool->Spawn({1, 2, 3}, math::Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->parent(), nullptr) << "spawned copies leave the pool's object";
  EXPECT_LT(glm::length(a->transform().position() - Vec3(1, 2, 3)), 1e-5f);
  EXPECT_EQ(pool->liveCount(0), 1) << "the prewarmed copy was used";

  pool->Despawn(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), &pool->gameObject());
  EXPECT_EQ(pool->Spawn({0, 0, 0}, math::Identity()), a);

  // Returned the way a destroyed mine returns the marks stuck on it.
  engine::GameObject* holder = eng.CreateObject("Mine");
  // Despawn is not called on this path: being back under the pool and inactive must be enough for
  // the copy to be handed out again.
  a->SetParent(holder);
  a->SetParent(&pool->gameObject());
  a->SetActive(false);
  EXPECT_EQ(pool->Spawn({0, 0, 0}, math::Identity()), a);
  EXPECT_EQ(pool->liveCount(0), 1);
}

TEST_F(PooledSpawnerTest, CapRefusesOrRecyclesTheOldest) {
  for (bool recycle : {false, true}) {
    SCOPED_TRACE(recycle ? "recycle" : "refuse");
    fps::PooledSpawner* pool = Spawner(0, 3, recycle);
    std::vector<engine::GameObject*> spawned;
    for (int i = 0; i < 3; ++i)
      spawned.push_back(pool->Spawn({static_cast<float>(i), 0, 0}, math::Identity()));
    EXPECT_NE(spawned[0], spawned[1]);
    EXPECT_NE(spawned[1], spawned[2]);
    // The cap is 3 and three copies are out, so this request must either fail or take back the
    // copy spawned first.
    engine::GameObject* fourth = pool->Spawn({9, 0, 0}, math::Identity());
    EXPECT_EQ(pool->liveCount(0), 3);
    if (recycle) {
      EXPECT_EQ(fourth, spawned[0]);
      EXPECT_FLOAT_EQ(fourth->transform().position().x, 9);
      // Recycling makes the first copy the newest, which leaves the second as the oldest.
      EXPECT_EQ(pool->Spawn({9, 0, 0}, math::Identity()), spawned[1]) << "oldest first";
    } else {
      EXPECT_EQ(fourth, nullptr);
    }
    eng.Destroy(&pool->gameObject());
  }
}

TEST_F(PooledSpawnerTest, DestroyedCopiesAreForgotten) {
  fps::PooledSpawner* pool = Spawner(0, 2, false);
  engine::GameObject* a = pool->Spawn({0, 0, 0}, math::Identity());
  pool->Spawn({0, 0, 0}, math::Identity());
  eng.Destroy(a);
  // The count drops right after Destroy, with no frame in between; with a cap of 2 that leaves
  // room for the next spawn.
  EXPECT_EQ(pool->liveCount(0), 1);
  EXPECT_NE(pool->Spawn({0, 0, 0}, math::Identity()), nullptr) << "the destroyed copy no longer counts";
}

TEST_F(PooledSpawnerTest, UnknownPoolOrMissingPrefabSpawnsNothing) {
  fps::PooledSpawner* pool = Spawner(0, 2, false);
  EXPECT_EQ(pool->Spawn(3, {0, 0, 0}, math::Identity()), nullptr);
  // A default entry has no prefab. It becomes index 1, so the index is valid and the spawn must
  // fail for want of a prefab.
  pool->pools.push_back(fps::PoolEntry{});
  EXPECT_EQ(pool->Spawn(1, {0, 0, 0}, math::Identity()), nullptr);
}

TEST_F(PooledSpawnerTest, DecalFadesThenReturnsToItsPool) {
  fps::PooledSpawner* pool = Spawner(1, 4, false);
  engine::GameObject* mark = pool->Spawn({0, 0, 0}, math::Identity());
  auto* fader = mark->GetComponent<fps::DecalFader>();
  auto* look = mark->GetComponent<render::Renderer>();
  auto alphaNow = [&] { return look->material()->GetColor("_Color")->a; };
  EXPECT_EQ(fader->spawner.Get(), pool);

  RunSeconds(0.9f);
  EXPECT_FLOAT_EQ(alphaNow(), 0.8f) << "fully shown for its lifetime";
  // 1.25 s in total: the fade runs from 1 s to 1.5 s, so the mark is half way through it.
  RunSeconds(0.35f);
  EXPECT_TRUE(fader->fading);
  EXPECT_GT(alphaNow(), 0);
  EXPECT_LT(alphaNow(), 0.8f);
  // 1.65 s is past the end of the fade, so the mark must have gone back without a call from the
  // test.
  RunSeconds(0.4f);
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(mark->parent(), &pool->gameObject());
  EXPECT_EQ(pool->freeCount(0), 1);

  EXPECT_EQ(pool->Spawn({0, 0, 0}, math::Identity()), mark);
  EXPECT_FLOAT_EQ(alphaNow(), 0.8f) << "a reused mark starts fully shown again";
  EXPECT_FALSE(fader->fading);
}

}  // namespace
