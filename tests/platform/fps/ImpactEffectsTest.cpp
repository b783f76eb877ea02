/*
 * Checks how bullet hits, marks, tracers and explosions are shown, by calling the effects
 * component directly and reading what it leaves behind: particle counts and tints, the pooled
 * mark, the render module's tracer list and its own counters. The fixture builds a bare engine
 * with one pool and one effects object, and each test adds the box colliders it needs. No test
 * here runs an engine frame, so where a test relies on colliders being in place it calls
 * SyncTransforms first. Emitters keep their particles between impacts, so the table tests clear
 * them before each row.
 */
#include "platform/fps/ImpactEffects.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/fps/PooledSpawner.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace {

using math::Vec3;

class ImpactEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mark is a template made from JSON, so the pool can build copies of it without any asset
    // on disk.
    eng.content().AddTemplate("Mark", engine::Json::parse(R"({"name": "Mark", "components": [
        {"type": "Renderer", "mesh": "Quad"}, {"type": "DecalFader"}]})"));
    engine::GameObject* poolObject = eng.CreateObject("Pool");
    // The object stays inactive while its pool list is filled, so that the spawner first becomes
    // active with the list complete. The "Mark" entry is the only one and so has index 0.
    poolObject->SetActive(false);
    pool = poolObject->AddComponent<fps::PooledSpawner>();
    pool->pools.push_back(
        fps::PoolEntry{.prefab = {"Mark", eng.content().FindTemplate("Mark")}, .maxCount = 8});
    poolObject->SetActive(true);
    effects = eng.CreateObject("Effects")->AddComponent<fps::ImpactEffects>();
  }
  // Builds a tagged box while it is inactive, so tag, position, size and trigger flag are all set
  // when it goes live. The box is 0.2 deep: a wall at z = 5 has its near face at 5 - 0.1 = 4.9,
  // which is the z of the hit points used below.
  physics::BoxCollider* Wall(const std::string& name, Vec3 at, const std::string& tag = "Untagged",
                             bool trigger = false) {
    engine::GameObject* o = eng.CreateObject(name);
    o->SetActive(false);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<physics::BoxCollider>();
    box->size = {4, 4, 0.2f};
    box->isTrigger = trigger;
    o->SetActive(true);
    return box;
  }
  int Count(const engine::Ref<render::ParticleEmitter>& e) const { return e->particleCount(); }
  // Empties all eight emitters, so that the counts read afterwards come from the next impact
  // alone.
  void Clear() {
    for (auto* e :
         {effects->bloodParticles.Get(), effects->dustParticles.Get(), effects->sparkParticles.Get(),
          effects->waterParticles.Get(), effects->explosionParticles.Get(), effects->chipParticles.Get(),
          effects->splinterParticles.Get(), effects->shardParticles.Get()})
      e->Clear();
  }
  // Gives the collider's object a look: one material of that name, painted surface and colour.
  static void Paint(engine::GameObject& o, const std::string& material, const std::string& texture,
                    math::Color color) {
    auto* r = o.AddComponent<render::Renderer>();
    r->materials = {render::Material{.name = material, .colors = {{"_Color", color}}, .texture = texture}};
  }

  // GoogleTest makes a new fixture for each test, so every test has its own engine. The two
  // pointers below refer to components on objects created through this engine and are not deleted
  // here.
  engine::Engine eng;
  fps::PooledSpawner* pool = nullptr;
  fps::ImpactEffects* effects = nullptr;
};

TEST_F(ImpactEffectsTest, ImpactChoosesItsParticlesBySurface) {
  struct Case {
    const char* tag;
    // The inputs besides the tag; the four flags after them say which emitters must hold particles
    // after the hit.
    bool fromNpc, melee;
    bool blood, dust, sparks, splash;
  };
  // Flesh bleeds for the player's shot but shows nothing when the shot comes from an NPC. An
  // untagged surface gives dust and sparks for a bullet, and dust alone for a melee blow.
  const Case cases[] = {
      {"Flesh", false, false, true, false, false, false},
      {"Flesh", true, false, false, false, false, false},
      {"Water", false, false, false, false, false, true},
      {"Untagged", false, false, false, true, true, false},
      {"Untagged", false, true, false, true, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.fromNpc ? " from an NPC" : "") + (c.melee ? " melee" : ""));
    Clear();
    physics::BoxCollider* target = Wall("Target" + std::to_string(n++), {0, 0, 5}, c.tag);
    const Vec3 point{0.5f, 0.2f, 4.9f};
    effects->ImpactEffect(target, point, c.fromNpc, c.melee, {0, 0, -1});
    EXPECT_EQ(Count(effects->bloodParticles) > 0, c.blood);
    EXPECT_EQ(Count(effects->dustParticles) > 0, c.dust);
    EXPECT_EQ(Count(effects->sparkParticles) > 0, c.sparks);
    EXPECT_EQ(Count(effects->waterParticles) > 0, c.splash);
    EXPECT_EQ(effects->lastImpactPoint, point);
    eng.Destroy(&target->gameObject());
  }
  // One impact per row, including the NPC's shot into flesh that shows no particles: the counter
  // counts calls, not visible effects.
  EXPECT_EQ(effects->impacts, 5);
}

// A bullet in the world throws off what the surface is made of, in the surface's colour; melee only
// raises dust. A pane of glass laid over a wall (no collider of its own) is glass where it covers the wall.
TEST_F(ImpactEffectsTest, TheWorldAnswersInTheMaterialHit) {
  using S = fps::ImpactEffects::Surface;
  using E = render::ParticleEmitter;
  struct Case {
    const char* material;
    const char* texture;
    bool melee;
    S surface;
    std::vector<E*> bursts;  // the emitters that show something
    E* tinted;               // the first particle of this one carries the surface's own colour
  };
  E* dust = effects->dustParticles.Get();
  E* chips = effects->chipParticles.Get();
  E* sparks = effects->sparkParticles.Get();
  E* splinters = effects->splinterParticles.Get();
  const math::Color colour{0.6f, 0.3f, 0.2f, 1};
  // Both texture and material name can decide the surface. "Roof" with the concrete texture is
  // Concrete, while "Planks" and "RedBarrel" have no texture and are known by name. "Dark" matches
  // neither way and falls back to Default, which answers with dust and sparks like a plain
  // untagged wall.
  const Case cases[] = {
      {"Brick", "brick", false, S::Brick, {dust, chips}, chips},
      {"Roof", "concrete", false, S::Concrete, {dust, chips}, chips},
      {"Sandbag", "sand", false, S::Sand, {dust, chips}, chips},
      {"Rust", "corrugated", false, S::Metal, {dust, sparks}, nullptr},
      {"Crate", "wood", false, S::Wood, {dust, splinters}, nullptr},
      {"Planks", "", false, S::Wood, {dust, splinters}, nullptr},
      {"RedBarrel", "", false, S::Metal, {dust, sparks}, nullptr},
      {"Brick", "brick", true, S::Brick, {dust}, nullptr},
      {"Dark", "", false, S::Default, {dust, sparks}, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.material) + "/" + c.texture + (c.melee ? " melee" : ""));
    Clear();
    physics::BoxCollider* target = Wall("Target" + std::to_string(n++), {0, 0, 5});
    Paint(target->gameObject(), c.material, c.texture, colour);
    effects->ImpactEffect(target, {0.5f, 0.2f, 4.9f}, false, c.melee, {0, 0, -1});
    EXPECT_EQ(effects->lastSurface, c.surface);
    // Shards and blood are in no row's list, so here they must stay empty for every material.
    for (E* e :
         {dust, chips, sparks, splinters, effects->shardParticles.Get(), effects->bloodParticles.Get()}) {
      const bool expected = std::find(c.bursts.begin(), c.bursts.end(), e) != c.bursts.end();
      EXPECT_EQ(e->particleCount() > 0, expected) << e->gameObject().name();
    }
    // Only rows whose chips take the surface colour set this; for sparks and splinters the tint is
    // left unchecked.
    if (c.tinted) {
      const math::Color got = c.tinted->particles()[0].tint;
      EXPECT_EQ(got, colour) << got.r << " " << got.g << " " << got.b;
    }
    // Every row expects dust, melee included, so the dust tint can be compared for all of them.
    const math::Color d = dust->particles()[0].tint;
    EXPECT_NE(d, colour) << "dust is paler than the surface";
    eng.Destroy(&target->gameObject());
  }

  // A wall with a window pane beside it: the pane is glass, the wall around it is brick.
  Clear();
  engine::GameObject* house = eng.CreateObject("House");
  physics::BoxCollider* wall = Wall("Wall", {0, 0, 5});
  // Wall and pane become siblings under one house. The pane has no collider, so the hit still
  // names the wall, and the glass has to be found from the hit point.
  wall->gameObject().SetParent(house, true);
  Paint(wall->gameObject(), "Brick", "brick", colour);
  engine::GameObject* pane = eng.CreateObject("Pane", house);
  pane->transform().SetPosition({0, 1, 4.87f});
  // Taken as a size around (0, 1, 4.87), this covers x from -1 to 1 and y from 0.5 to 1.5. The
  // first hit at x = 0.5, y = 1.2 is therefore on the pane, and the second at x = 1.5 is past its
  // edge.
  pane->transform().localScale = {2, 1, 0.05f};
  Paint(*pane, "Glass", "window", {0.3f, 0.4f, 0.5f, 1});
  effects->ImpactEffect(wall, {0.5f, 1.2f, 4.9f}, false, false, {0, 0, -1});
  EXPECT_EQ(effects->lastSurface, S::Glass);
  EXPECT_GT(effects->shardParticles->particleCount(), 0);
  EXPECT_EQ(chips->particleCount(), 0);
  // The emitters are not cleared between the two hits. The chips were just checked to be zero, so
  // any chips found now come from this second hit.
  effects->ImpactEffect(wall, {1.5f, 1.2f, 4.9f}, false, false, {0, 0, -1});
  EXPECT_EQ(effects->lastSurface, S::Brick) << "beside the pane";
  EXPECT_GT(chips->particleCount(), 0);
}

TEST_F(ImpactEffectsTest, BulletMarkHangsOnTheSurfaceItHit) {
  Wall("Wall", {0, 0, 5});
  Wall("Body", {0, 0, 5}, "Flesh");
  Wall("Zone", {0, 0, 5}, "Untagged", /*trigger=*/true);
  physics::Physics(eng).SyncTransforms();
  // Makes the hit by hand, with the same point and normal for each object. The three boxes stand
  // in the same place, so only the collider's tag and trigger flag can change the outcome.
  auto hitOn = [&](const char* name) {
    physics::ColliderHit hit{.point = {1, 0, 4.9f},
                             .normal = {0, 0, -1},
                             .distance = 4.9f,
                             .collider = eng.FindObject(name)->GetComponent<physics::Collider>()};
    return hit;
  };
  engine::GameObject* mark = effects->BulletMarks(hitOn("Wall"), false);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->parent(), eng.FindObject("Wall"));
  // The mark is moved markOffset out along the normal (0, 0, -1), to just in front of the face at
  // 4.9, and becomes a child of the wall it hit.
  EXPECT_LT(glm::length(mark->transform().position() - Vec3(1, 0, 4.9f - effects->markOffset)), 1e-4f);
  EXPECT_LT(glm::length(mark->transform().forward() - Vec3(0, 0, -1)), 1e-4f) << "it faces out of the wall";
  // Index 0 is the pool entry from SetUp, which shows that the mark came out of the spawner.
  EXPECT_EQ(pool->PoolOf(*mark), 0);

  Paint(*eng.FindObject("Wall"), "Brick", "brick", {0.6f, 0.3f, 0.2f, 1});
  EXPECT_NE(effects->BulletMarks(hitOn("Wall"), false), nullptr) << "a painted wall keeps its marks too";
  EXPECT_EQ(effects->BulletMarks(hitOn("Body"), false), nullptr) << "flesh keeps no marks";
  EXPECT_EQ(effects->BulletMarks(hitOn("Zone"), false), nullptr) << "nor do trigger volumes";
  EXPECT_EQ(effects->BulletMarks(hitOn("Wall"), true), nullptr) << "melee leaves none by default";
  // Only the plain and the painted wall count; the three refused calls leave the counter alone.
  EXPECT_EQ(effects->marks, 2);
}

TEST_F(ImpactEffectsTest, TracerRunsToWhatItMeetsOrItsDistance) {
  Wall("Wall", {0, 1, 10});
  physics::Physics(eng).SyncTransforms();
  auto& render = eng.Get<render::RenderModule>();
  // The direction has length 2, yet the tracer ends on the wall's near face: 10 - 0.1 = 9.9. The
  // last argument picks the player's or the NPCs' colour.
  effects->EmitTracer({0, 0, 2}, {0, 1, 0}, 100, 0, true);
  ASSERT_EQ(render.tracers().size(), 1u);
  EXPECT_NEAR(render.tracers()[0].end.z, 9.9f, 1e-3f);
  EXPECT_EQ(render.tracers()[0].color, effects->playerTracerColor);

  // Fired away from the wall it meets nothing, so it runs the full distance of 5.
  effects->EmitTracer({0, 0, -1}, {0, 1, 0}, 5, 0, false);
  ASSERT_EQ(render.tracers().size(), 2u);
  EXPECT_NEAR(render.tracers()[1].end.z, -5, 1e-4f);
  EXPECT_EQ(render.tracers()[1].color, effects->npcTracerColor);

  // Under water the swim distance applies.
  engine::GameObject* water = eng.CreateObject("Water");
  water->SetActive(false);
  water->SetTag("Water");
  auto* volume = water->AddComponent<physics::BoxCollider>();
  // The cube reaches 5 to each side of the origin, so the start point (0, 1, 0) lies inside the
  // water.
  volume->size = {10, 10, 10};
  volume->isTrigger = true;
  water->SetActive(true);
  physics::Physics(eng).SyncTransforms();
  // The tracer ends after the swim distance of 2 instead of the normal 50, and the water volume
  // itself does not stop it.
  effects->EmitTracer({0, 0, -1}, {0, 1, 0}, 50, 2, true);
  EXPECT_NEAR(render.tracers()[2].end.z, -2, 1e-4f);
}

TEST_F(ImpactEffectsTest, ExplosionShowsItsEffect) {
  effects->ExplosionEffect({3, 0, 3});
  EXPECT_EQ(effects->explosions, 1);
  // The emitter is moved to the blast, and a single call leaves exactly the configured number of
  // particles.
  EXPECT_EQ(Count(effects->explosionParticles), effects->explosionCount);
  EXPECT_EQ(effects->explosionParticles->transform().position(), Vec3(3, 0, 3));
}

}  // namespace
