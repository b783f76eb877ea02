/*
 * Drives an engine frame by frame and checks the order in which component hooks run, along with
 * lookups, placement, time, random numbers and modules. Recorder components append a line such as
 * "a.start" to a shared Journal, and the tests compare that list with the exact order they expect.
 * Many clear the Journal after setup so that only the step under test is compared. The engine does
 * nothing on its own: starts, ticks and fixed steps happen inside Frame.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/engine/Registry.h"

using enginetest::AddRecorder;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

class EngineTest : public ::testing::Test {
 protected:
  // The Journal is shared by the tests and outlives each engine, so lines from an earlier test
  // would spoil the comparison.
  void SetUp() override { Journal().clear(); }
  engine::Engine eng;
};

TEST_F(EngineTest, CreateAndActivateRunOnAttachStartBeforeFirstTick) {
  auto* o = eng.CreateObject("A");
  auto* r = AddRecorder(*o, "a");
  // The component was added to an active object: created and activated at once, started in the next frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create", "a.activate"}));
  r->recordTicks = true;
  // One frame runs the start pass, then tick, then late tick. A component gets its start before
  // its first tick.
  eng.Frame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a.create", "a.activate", "a.start", "a.tick", "a.late"}));
}

TEST_F(EngineTest, DisabledComponentIsCreatedButNotActivatedOrStarted) {
  auto* parent = eng.CreateObject("P");
  parent->SetActive(false);
  auto* r = AddRecorder(*parent, "p");
  // Disabled while its object is still inactive, so activation finds it switched off: it is
  // created, but activate and start wait until it is enabled.
  r->SetEnabled(false);
  EXPECT_TRUE(Journal().empty()) << "inactive object: no hooks yet";
  parent->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.create"}));
  eng.Frame(0.1f);
  EXPECT_EQ(r->ticks, 0);
  r->SetEnabled(true);
  eng.Frame(0.1f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.create", "p.activate", "p.start"}));
  // The tick shows in the counter but not in the Journal, because recordTicks was left off.
  EXPECT_EQ(r->ticks, 1);
}

TEST_F(EngineTest, ActivationCascadesCreateBeforeActivateAcrossTheBatch) {
  auto* root = eng.CreateObject("Root");
  root->SetActive(false);
  auto* child = eng.CreateObject("Child", root);
  AddRecorder(*root, "root");
  AddRecorder(*child, "child");
  auto* hidden = eng.CreateObject("Hidden", root);
  hidden->SetActive(false);
  AddRecorder(*hidden, "hidden");
  // The whole subtree is created before any of it is activated, so an activate hook can count on
  // its neighbours having been created. Hidden is left out because it is switched off itself,
  // whatever its parent does.
  root->SetActive(true);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"root.create", "child.create", "root.activate", "child.activate"}));
  Journal().clear();
  root->SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"root.deactivate", "child.deactivate"}));
  Journal().clear();
  root->SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"root.activate", "child.activate"})) << "OnCreate runs once";
}

// Declares no execution order, so it runs at the default one, after the -5 of Early.
class Ordered : public Recorder {
 public:
  using Recorder::Recorder;
};
class Early : public Recorder {
 public:
  using Recorder::Recorder;
  static void Describe(engine::TypeBuilder<Early>& b) { b.ExecutionOrder(-5); }
};
LONGSHOT_REGISTER(Early);

TEST_F(EngineTest, ExecutionOrderBeatsSceneOrderInEveryPass) {
  auto* a = eng.CreateObject("A");
  auto* late = a->AddComponent<Ordered>("late");
  auto* early = a->AddComponent<Early>("early");
  // The late component was added first, so only the execution order can put the early one ahead.
  // Clearing the Journal drops the create and activate lines, which were written on adding.
  late->recordTicks = early->recordTicks = true;
  Journal().clear();
  eng.Frame(0.1f);
  // Each pass goes through both components before the next pass begins; the order is not finished
  // per component.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"early.start", "late.start", "early.tick", "late.tick",
                                                 "early.late", "late.late"}));
}

// Creates an object while the engine is in the middle of its start pass, so the list of components
// to start grows under it.
class Spawner : public engine::Component {
 public:
  void OnStart() override {
    Journal().push_back("spawner.start");
    auto* o = engine().CreateObject("Spawned");
    enginetest::AddRecorder(*o, "spawned");
  }
};

TEST_F(EngineTest, ComponentsSpawnedDuringStartPassStartInTheSamePass) {
  auto* o = eng.CreateObject("S");
  o->AddComponent<Spawner>();
  auto* other = eng.CreateObject("O");
  AddRecorder(*other, "other");
  Journal().clear();
  eng.Frame(0.1f);
  // Create and activate happen at once, inside the spawner's own start. The start of the new
  // component waits its turn behind "other", which came earlier in the scene, but still falls in
  // the same frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"spawner.start", "spawned.create", "spawned.activate",
                                                 "other.start", "spawned.start"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtOnceAndRefsReadNone) {
  auto* o = eng.CreateObject("A");
  auto* child = eng.CreateObject("B", o);
  auto* r = AddRecorder(*child, "b");
  engine::Ref<Recorder> ref(r);
  engine::Ref<engine::GameObject> objRef(o);
  Journal().clear();
  eng.Destroy(o);
  // Destroying the parent takes the child with it, and the child is deactivated before it is
  // destroyed. Nothing waits for the next frame.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"b.deactivate", "b.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(eng.FindObject("A"), nullptr);
  EXPECT_EQ(eng.FindFirst<Recorder>(), nullptr);
  eng.Destroy(o);  // twice is harmless
  eng.Frame(0.1f);
  // Still the two lines from the first call, so neither the second Destroy nor the frame ran a
  // hook again.
  EXPECT_EQ(Journal().size(), 2u);
}

// Removes its own object from inside Tick, while the engine is still walking the components. The
// static reference outlives any one engine, so it has to read as empty once its object is gone.
class SelfDestroyer : public engine::Component {
 public:
  static inline engine::Ref<SelfDestroyer> instance;
  void OnCreate() override { instance = this; }
  void Tick() override { engine().Destroy(&gameObject()); }
};

TEST_F(EngineTest, ClassWideInstanceClearsWhenItsOwnerIsDestroyedDuringTick) {
  auto* o = eng.CreateObject("A");
  o->AddComponent<SelfDestroyer>();
  auto* other = eng.CreateObject("B");
  auto* r = AddRecorder(*other, "b");
  EXPECT_TRUE(SelfDestroyer::instance);
  eng.Frame(0.1f);
  EXPECT_FALSE(SelfDestroyer::instance);
  EXPECT_EQ(r->ticks, 1) << "the pass goes on past a destroyed component";
}

TEST_F(EngineTest, LookupsFollowSceneOrderAndActiveMode) {
  auto* a = eng.CreateObject("A");
  auto* a1 = eng.CreateObject("A1", a);
  auto* b = eng.CreateObject("B");
  auto* ra1 = AddRecorder(*a1, "a1");
  auto* rb = AddRecorder(*b, "b");
  auto* survivor = eng.CreateObject("Keep");
  auto* rk = AddRecorder(*survivor, "keep");
  eng.DontDestroyOnLoad(survivor);
  auto* c = eng.CreateObject("C");  // created after the survivor, still before it in scene order
  auto* rc = AddRecorder(*c, "c");
  // Scene order goes down into children, so a1 comes before b. DontDestroyOnLoad puts its object
  // after the ordinary roots, which is why keep is last although c was created later.
  EXPECT_EQ(eng.FindAll<Recorder>(), (std::vector<Recorder*>{ra1, rb, rc, rk}));
  a->SetActive(false);
  // The default lookup skips a1 because its parent is now inactive; the mode below still finds it.
  EXPECT_EQ(eng.FindFirst<Recorder>(), rb);
  EXPECT_EQ(eng.FindFirst<Recorder>(engine::FindMode::kIncludeInactive), ra1);
}

TEST_F(EngineTest, PathsWithSameNamedSiblings) {
  auto* canvas = eng.CreateObject("Canvas");
  eng.CreateObject("Button", canvas);
  auto* second = eng.CreateObject("Button", canvas);
  // The index counts from 0 among siblings of the same name, so the second Button is [1] and [2]
  // matches nothing. Path and FindObject must agree on this.
  EXPECT_EQ(second->Path(), "Canvas/Button[1]");
  EXPECT_EQ(eng.FindObject("Canvas/Button[1]"), second);
  EXPECT_EQ(eng.FindObject("Canvas/Button[2]"), nullptr);
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacementAndFollowsActivation) {
  auto* p = eng.CreateObject("P");
  p->transform().localPosition = {10, 0, 0};
  p->transform().localRotation = math::Euler(0, 90, 0);
  auto* o = eng.CreateObject("O");
  o->transform().localPosition = {10, 0, 5};
  o->SetParent(p);
  EXPECT_NEAR(glm::distance(o->transform().position(), math::Vec3(10, 0, 5)), 0, 1e-4);
  // In the world O lies 5 along z from P. P is turned 90 degrees about y, which carries its own -x
  // axis onto world +z, so the same place is x = -5 in P's frame.
  EXPECT_NEAR(glm::distance(o->transform().localPosition, math::Vec3(-5, 0, 0)), 0, 1e-4);
  auto* r = AddRecorder(*o, "o");
  Journal().clear();
  auto* off = eng.CreateObject("Off");
  off->SetActive(false);
  // Moving below an inactive parent runs the deactivate hook at once, as switching the object off
  // would.
  o->SetParent(off);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"o.deactivate"}));
  EXPECT_FALSE(r->IsActiveAndEnabled());
}

// Taking a world point into an object's frame undoes its chain of placements one by one; it must agree
// with inverting the whole world matrix, through turned, unevenly scaled and deep parents.
TEST_F(EngineTest, WorldPointsComeBackThroughEveryParentsPlacement) {
  struct Link {
    math::Vec3 position, degrees, scale;
  };
  // Each list runs from the root down to the object tested, so every link is the parent of the
  // next. Turns below uneven scales skew the frame, which no single position, rotation and scale
  // can describe; the links must be undone one at a time.
  const std::vector<std::vector<Link>> chains = {
      {{{3, -1, 2}, {0, 0, 0}, {1, 1, 1}}},
      {{{10, 0, 0}, {0, 90, 0}, {1, 1, 1}}, {{0, 2, -4}, {30, 0, 10}, {2, 2, 2}}},
      {{{1, 2, 3}, {15, -40, 70}, {2, 0.5f, 3}},
       {{-2, 0, 1}, {0, 120, -20}, {0.25f, 1, 4}},
       {{0.5f, -3, 0}, {80, 10, 0}, {1.5f, 1.5f, 0.75f}}},
  };
  const math::Vec3 world(4.5f, -2, 7.25f);
  for (std::size_t c = 0; c < chains.size(); ++c) {
    engine::GameObject* parent = nullptr;
    for (const Link& link : chains[c]) {
      parent = eng.CreateObject("Link", parent);
      parent->transform().localPosition = link.position;
      parent->transform().localRotation = math::Euler(link.degrees);
      parent->transform().localScale = link.scale;
    }
    engine::Transform& t = parent->transform();
    // The reference value comes from inverting the full matrix, a different way from the one under
    // test, so a mistake in the chain cannot hide in both.
    const math::Vec3 expected(glm::inverse(t.LocalToWorldMatrix()) * math::Vec4(world, 1.0f));
    const math::Vec3 local = t.InverseTransformPoint(world);
    EXPECT_LT(glm::distance(local, expected), 1e-4f) << "chain " << c;
    EXPECT_LT(glm::distance(t.TransformPoint(local), world), 1e-4f) << "chain " << c;
    auto* child = eng.CreateObject("Child", parent);
    // Setting a world position on a child has to be turned into the parent's frame first, so
    // reading it back tests the same path.
    child->transform().SetPosition(world);
    EXPECT_LT(glm::distance(child->transform().position(), world), 1e-4f) << "chain " << c;
  }
}

TEST_F(EngineTest, MovingAnObjectToTheRootsKeepsItInTheScene) {
  auto* p = eng.CreateObject("P");
  auto* o = eng.CreateObject("O", p);
  auto* r = AddRecorder(*o, "o");
  // A null parent makes the object a root of the scene. It stays active, can be found by its bare
  // name and goes on ticking.
  o->SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_EQ(eng.FindObject("O"), o);
  eng.Frame(0.1f);
  EXPECT_EQ(r->ticks, 1);
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  auto* r = AddRecorder(*eng.CreateObject("A"), "a");
  // A frame of zero length runs the start pass without moving the clock, so the fixed steps
  // counted below begin from zero.
  eng.Frame(0.0f);  // start
  for (int i = 0; i < 50; ++i)
    eng.Frame(0.02f);
  // 50 frames of 0.02 s make one second and 50 fixed steps. At scale 0 none are added; at scale
  // 0.5 the same second counts as half, which adds 25 and gives 75.
  EXPECT_EQ(r->fixedTicks, 50);
  eng.SetTimeScale(0);
  for (int i = 0; i < 50; ++i)
    eng.Frame(0.02f);
  EXPECT_EQ(r->fixedTicks, 50);
  eng.SetTimeScale(0.5f);
  for (int i = 0; i < 50; ++i)
    eng.Frame(0.02f);
  EXPECT_EQ(r->fixedTicks, 75);
}

TEST_F(EngineTest, TimeScaleScalesGameTimeButNotUnscaled) {
  eng.Frame(0.1f);
  eng.SetTimeScale(0);
  eng.Frame(0.1f);
  // Only the first frame moved game time, since the second ran at scale 0; the unscaled clock
  // counted both and stands at 0.2.
  EXPECT_NEAR(eng.time().time, 0.1, 1e-6);
  EXPECT_NEAR(eng.time().unscaledTime, 0.2, 1e-6);
  EXPECT_EQ(eng.time().deltaTime, 0);
  EXPECT_NEAR(eng.time().unscaledDeltaTime, 0.1, 1e-6);
  eng.SetTimeScale(-3);
  EXPECT_EQ(eng.time().timeScale, 0) << "negative scales clamp to 0";
  // Back to normal speed, so that the limit on the 5 second frame is seen and not the effect of
  // the scale.
  eng.SetTimeScale(1);
  eng.Frame(5.0f);
  EXPECT_NEAR(eng.time().deltaTime, eng.time().maximumDeltaTime, 1e-6) << "a stall is capped";
}

TEST_F(EngineTest, RandomRanges) {
  engine::Random a(7), b(7);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = a.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    EXPECT_EQ(v, b.Range(0, 3)) << "same seed, same sequence";
    float f = a.Range(0.0f, 1.0f);
    // The result is not needed, but b must make every draw that a makes, or the two sequences
    // would part at the next whole number.
    b.Range(0.0f, 1.0f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
  }
  engine::Random c(1);
  // A range of no width gives back its bound, for whole numbers and for floats.
  EXPECT_EQ(c.Range(5, 5), 5);
  EXPECT_EQ(c.Range(2.0f, 2.0f), 2.0f);
  // The upper bound of a whole number range is left out, so 1 is the highest result of Range(0, 2)
  // and has to turn up.
  for (int i = 0; i < 1000; ++i)
    sawTop = sawTop || c.Range(0, 2) == 1;
  EXPECT_TRUE(sawTop);
}

// One seed must draw the same numbers on every standard library and platform, so these
// draws are pinned: a change here changes every seeded run and recorded scenario.
TEST(RandomTest, OneSeedDrawsTheSameNumbersEverywhere) {
  // All draws below come from this one generator in sequence. Adding, removing or reordering one
  // shifts those after it.
  engine::Random r(7);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i)
    ints.push_back(r.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{7, 22, 77, 31, 43, 97}));
  // Compared exactly, without a tolerance. Nine significant digits are enough to name one float
  // value.
  const float floats[] = {1.61732602f, 0.277924538f, 2.88994789f, -0.459936142f};
  for (float f : floats)
    EXPECT_EQ(r.Range(-2.0f, 3.0f), f);
  // This span is wider than an int can hold, so the width has to be worked out in a larger or
  // unsigned type.
  EXPECT_EQ(r.Range(INT_MIN, INT_MAX), 165338509);
  EXPECT_EQ(r.Range(INT_MIN, INT_MAX), -1014167018);
}

TEST(RandomTest, RangesAreUnbiasedAndStayInBounds) {
  engine::Random r(11);
  // A span of 3 does not divide 2^32: a plain modulo would favour the low results.
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i)
    ++counts[r.Range(0, 3)];
  // 30000 draws over 3 results should give 10000 each. The usual scatter is about 82, so 400
  // leaves wide room, and the fixed seed makes the outcome the same on each run.
  for (int c : counts)
    EXPECT_NEAR(c, 10000, 400);
  for (int i = 0; i < 1000; ++i) {
    int whole = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(whole, INT_MAX);
    // A span of one has a single possible result, even right at the top of the int range where
    // adding to the bound would overflow.
    EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    float wide = r.Range(-FLT_MAX, FLT_MAX);
    EXPECT_TRUE(std::isfinite(wide)) << "the width of the range must not overflow";
    // Float bounds given in the wrong order still give a value between them.
    float f = r.Range(3.0f, -1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 3.0f);
  }
  // Zero possible results is answered with 0, where a remainder by zero would be undefined.
  EXPECT_EQ(r.Below(0), 0u);
}

}  // namespace

namespace {

// Counts the frames it took part in, which is how the test below tells when it joined.
struct LateModule : engine::Module {
  explicit LateModule(engine::Engine&) {}
  int frames = 0;
  void OnLateFrame() override { ++frames; }
};
// Asks for LateModule in the input phase of each frame. The first request creates it; later ones
// have to return the same one, or the count would start again.
struct FirstModule : engine::Module {
  explicit FirstModule(engine::Engine& e) : eng(e) {}
  engine::Engine& eng;
  void OnInput() override { eng.Get<LateModule>(); }  // a module created inside a phase
};

TEST(EngineModules, AModuleCreatedDuringAPhaseJoinsSafely) {
  engine::Engine eng;
  eng.Get<FirstModule>();
  eng.Frame(0.1f);
  eng.Frame(0.1f);
  ASSERT_NE(eng.Find<LateModule>(), nullptr);
  // LateModule appears during the first frame's input phase and must already take part in that
  // frame's late phase. Two frames therefore give 2; joining one frame later would give 1.
  EXPECT_EQ(eng.Find<LateModule>()->frames, 2);
}

}  // namespace
