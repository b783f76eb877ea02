/*
 * Tests the Animator from scene content down to single time steps. AnimatorTest loads a weapon
 * graph into an engine, where EventSink records the operations that animation events call and
 * Reader samples the animator in its Tick, before the update of the same frame. AnimatorEventTest
 * calls Update directly to pin down when an event fires, and AnimatorContentErrorTest checks that
 * a faulty graph fails the scene load with the place and the reason. Steps such as 0.125 are exact
 * in binary, so several positions can be compared with EXPECT_EQ.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimModule.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using engine::Json;

// Receives animation events; registered so the registry can find its operations.
class EventSink : public engine::Component {
 public:
  // Shared so that a test can read it after the object was destroyed and freed.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  const std::vector<std::string>& calls() const { return *log; }
  void Step() { log->push_back("Step"); }
  void Mark(std::string label) { log->push_back(label); }
  void Count(int n) { log->push_back("Count " + std::to_string(n)); }
  void Scale(float f) { log->push_back("Scale " + std::to_string(f)); }
  void Flag(bool b) { log->push_back(b ? "Flag on" : "Flag off"); }
  // No event argument can fill two parameters, so an event that calls this is logged and not
  // delivered, as EventArgumentsAndReceiversOnTheObject checks.
  void Pair(int, int) { log->push_back("Pair"); }
  // Writes its entry first, then destroys its own object while the animator is still handing out
  // events. The shared log survives that, so the entry can still be read.
  void Vanish() {
    log->push_back("Vanish");
    engine().Destroy(&gameObject());
  }
  static void Describe(engine::TypeBuilder<EventSink>& b) {
    b.Op("Step", &EventSink::Step).Op("Mark", &EventSink::Mark).Op("Count", &EventSink::Count);
    b.Op("Scale", &EventSink::Scale).Op("Flag", &EventSink::Flag).Op("Pair", &EventSink::Pair);
    b.Op("Vanish", &EventSink::Vanish);
  }
};
LONGSHOT_REGISTER(EventSink);

anim::AnimatorEvent Event(float time, std::string call) {
  anim::AnimatorEvent e;
  e.time = time;
  e.call = std::move(call);
  return e;
}

// Reads the animator in its own Tick, the way game code does.
class Reader : public engine::Component {
 public:
  // Tick uses this without a check, so it has to be set before the first frame; SetUp does so
  // right after adding the component.
  anim::Animator* animator = nullptr;
  std::vector<std::pair<std::string, float>> seen;
  std::string triggerNextTick;
  // Samples first and sets the trigger second, so the entry of a frame shows the state before that
  // frame's trigger had an effect. The name is cleared after use, which makes it one trigger and
  // not one per frame.
  void Tick() override {
    seen.emplace_back(animator->CurrentState(), animator->NormalizedTime(0));
    if (!triggerNextTick.empty()) {
      animator->SetTrigger(triggerNextTick);
      triggerNextTick.clear();
    }
  }
};

// A weapon-like graph: Idle loops, Fire and Reload play once and return to Idle.
const char* kWeaponScene = R"({"objects": [
  {"name": "Gun", "components": [
    {"type": "Animator", "speed": 2, "controller": {
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "length": 2, "transitions": [{"trigger": "Fire", "to": "Fire"},
                                                       {"trigger": "Reload", "to": "Reload"}]},
        {"name": "Fire", "length": 0.5, "loop": false, "exitTo": "Idle",
         "events": [{"time": 0.5, "call": "Count", "intArg": 3}, {"time": 0, "call": "Step"}]},
        {"name": "Reload", "length": 1, "loop": false, "speed": 0.5, "exitTo": "Idle",
         "events": [{"time": 1, "call": "Mark", "stringArg": "reloaded"}]},
        {"name": "Walk", "length": 1}],
      "anyState": [{"to": "Walk", "conditions": [{"parameter": "Moving", "mode": "If"},
                                                 {"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]}]}},
    {"type": "EventSink"}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The scene has to be registered before it is loaded, and the pointers are fetched after the
  // load because the load creates the objects. No frame has run yet when a test starts, so the
  // animator is not initialised.
  void SetUp() override {
    eng.content().AddScene("Menus", Json::parse(kWeaponScene));
    ASSERT_TRUE(eng.LoadSceneNow("Menus")) << eng.lastLoadError();
    gun = eng.FindObject("Gun");
    animator = gun->GetComponent<anim::Animator>();
    sink = gun->GetComponent<EventSink>();
    reader = gun->AddComponent<Reader>();
    reader->animator = animator;
  }
  // With the default step and the scene's animator speed of 2, a frame is worth 0.25 s of state
  // time: an eighth of Idle, half of Fire.
  void Run(int frames, float dt = 0.125f) {
    for (int i = 0; i < frames; ++i)
      eng.Frame(dt);
  }
  engine::Engine eng;
  engine::GameObject* gun = nullptr;
  anim::Animator* animator = nullptr;
  EventSink* sink = nullptr;
  Reader* reader = nullptr;
};

TEST_F(AnimatorTest, ContentConfiguresTheGraph) {
  EXPECT_EQ(animator->speed, 2);
  ASSERT_EQ(animator->controller.states.size(), 4u);
  const auto& fire = animator->controller.states[1];
  EXPECT_FALSE(fire.loop);
  EXPECT_EQ(fire.exitTo, "Idle");
  ASSERT_EQ(fire.events.size(), 2u);
  EXPECT_EQ(fire.events[0].call, "Step") << "events are sorted by time";
  EXPECT_FALSE(animator->initialised);
  EXPECT_EQ(animator->CurrentState(), "");
  eng.Frame(0.125f);
  EXPECT_TRUE(animator->initialised);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_EQ(animator->NormalizedTime(), 0) << "the first update enters the default state without advancing";
  const Json fields = animator->Type()->WriteFields(animator);
  EXPECT_EQ(fields["currentState"], "Idle");
  EXPECT_EQ(fields["controller"]["states"][2]["name"], "Reload");
}

TEST_F(AnimatorTest, TriggerEntersStateAndTimeAdvancesBySpeedOverLength) {
  Run(1);
  reader->triggerNextTick = "Fire";
  Run(4);
  // Tick of frame 2 set the trigger; the update of frame 2 advanced Idle, then entered Fire at 0.
  // Fire advances 0.125 s x 2 / 0.5 s per update; the update that ends it also takes its exit.
  ASSERT_EQ(reader->seen.size(), 5u);
  EXPECT_EQ(reader->seen[1], (std::pair<std::string, float>("Idle", 0.0f)));
  EXPECT_EQ(reader->seen[2], (std::pair<std::string, float>("Fire", 0.0f)));
  EXPECT_EQ(reader->seen[3], (std::pair<std::string, float>("Fire", 0.5f)));
  EXPECT_EQ(reader->seen[4], (std::pair<std::string, float>("Idle", 0.0f)));
  EXPECT_FALSE(animator->IsTriggerSet("Fire")) << "the transition consumed it";
  // Fire's first update goes from 0 to 0.5 and fires Step at 0. The event at 0.5 waits for the
  // second update, from 0.5 to 1, since landing on an event does not fire it yet.
  EXPECT_EQ(sink->calls(), (std::vector<std::string>{"Step", "Count 3"}));
}

TEST_F(AnimatorTest, LoopingStatesKeepCountingAndNonLoopingHoldWithoutExit) {
  Run(9);  // Idle: 8 advancing updates of 0.125 x 2 / 2
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
  Run(3);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.375f) << "looping time counts passes";
  // Without an exit Fire has nowhere to go when it ends, so it has to hold at 1 however many
  // frames follow. From 0.25 at 0.5 per update, it would pass 1 in the second.
  animator->controller.states[1].exitTo.clear();
  ASSERT_TRUE(animator->Play("Fire", 0.25f));
  Run(10);
  EXPECT_EQ(animator->CurrentState(), "Fire");
  EXPECT_EQ(animator->NormalizedTime(), 1.0f);
  EXPECT_FALSE(animator->Play("Nope"));
  EXPECT_EQ(animator->CurrentState(), "Fire");
  EXPECT_EQ(animator->NormalizedTime(1), 0) << "there is only layer 0";
}

TEST_F(AnimatorTest, StateSpeedParametersAndUnconsumedTriggers) {
  Run(1);
  animator->SetTrigger("Reload");
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Reload");
  Run(2);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f) << "0.125 s x 2 x 0.5 / 1 s per update";

  animator->SetTrigger("Fire");  // Reload has no Fire transition: the trigger waits
  // Reload stands at 0.25 and gains 0.125 per update, so the sixth reaches 1, fires its event
  // there and exits to Idle. The waiting trigger is taken by the update after that.
  Run(6);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_EQ(sink->calls(), (std::vector<std::string>{"reloaded"}));
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Fire") << "the waiting trigger is taken once Idle can use it";
  animator->SetTrigger("Fire");
  animator->ResetTrigger("Fire");
  Run(8);
  EXPECT_EQ(animator->CurrentState(), "Idle");

  // The any-state transition to Walk needs both conditions. Greater is strict: 0.5 against a
  // threshold of 0.5 does not pass, 0.75 does.
  animator->SetBool("Moving", true);
  animator->SetFloat("Speed", 0.5f);
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Idle") << "Speed must be greater than 0.5";
  animator->SetFloat("Speed", 0.75f);
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Walk");
  // Both conditions still hold here. Three updates of 0.25 bring Walk to 0.75; if the transition
  // were taken again in each update the time would stay at 0.
  Run(3);
  EXPECT_EQ(animator->CurrentState(), "Walk") << "a condition-only any-state transition does not restart";
  EXPECT_GT(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, DeactivationResetsAndScenarioWritesTakeEffect) {
  Run(3);
  animator->SetBool("Moving", true);
  // Deactivation drops the state and the parameters and takes the animator out of the module's
  // count, so reactivation starts again in the default state.
  gun->SetActive(false);
  EXPECT_FALSE(animator->initialised);
  EXPECT_EQ(eng.Get<anim::AnimModule>().animatorCount(), 0u);
  gun->SetActive(true);
  Run(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_FALSE(animator->GetBool("Moving"));

  // A scenario's "set" writes the reported fields; the next update follows them.
  engine::LiveResolver resolver(eng);
  const engine::TypeInfo* type = animator->Type();
  type->FindField("currentState")->read(animator, "Reload", engine::ReadContext{resolver, ""});
  Run(1);
  EXPECT_EQ(animator->CurrentState(), "Reload");
  EXPECT_EQ(animator->NormalizedTime(), 0);
  // Here the update continues from the written time: 0.5 plus 0.125 s x 2 x 0.5 / 1 s gives 0.625.
  type->FindField("normalizedTime")->read(animator, 0.5f, engine::ReadContext{resolver, ""});
  Run(1);
  EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.625f);
}

TEST_F(AnimatorTest, EventArgumentsAndReceiversOnTheObject) {
  auto& state = animator->controller.states[3];  // Walk
  state.events = {Event(0.1f, "Scale"),   Event(0.2f, "Flag"),   Event(0.3f, "Pair"),
                  Event(0.4f, "Missing"), Event(0.5f, "Vanish"), Event(0.6f, "Step")};
  state.events[0].floatArg = 1.5f;
  state.events[1].intArg = 1;
  // Copies of the shared pointers, taken now because Vanish destroys the object and with it both
  // sinks.
  auto first = sink->log;
  auto second = gun->AddComponent<EventSink>()->log;
  const std::uint64_t mark = engine::Log::Mark();
  ASSERT_TRUE(animator->Play("Walk"));
  Run(1, 0.3f);  // Walk: 0.3 s x 2 / 1 s reaches 0.6
  // Events reach the first sink before the second. Vanish runs on the first and destroys the
  // object, so the second sink does not get it and Step at 0.6 is not called. Flag receives intArg
  // 1 as true.
  EXPECT_EQ(*first, (std::vector<std::string>{"Scale 1.500000", "Flag on", "Vanish"}));
  EXPECT_EQ(*second, (std::vector<std::string>{"Scale 1.500000", "Flag on"}))
      << "every component with the operation receives it, until the object is gone";
  std::string log;
  for (const auto& line : engine::Log::LinesSince(mark))
    log += line + "\n";
  EXPECT_NE(log.find("'Pair'"), std::string::npos) << log;
  EXPECT_NE(log.find("'Missing' of state 'Walk' has no receiver"), std::string::npos) << log;
  Run(1);  // the destroyed object takes no further part
}

// One state, driven by Update() directly: which event labels fire, in order, over a list of deltas.
struct EventCase {
  const char* name;
  bool loop;
  // Positions within one pass, 0 to 1. The state keeps its default length, at which a delta of
  // 0.25 moves it by a quarter pass.
  std::vector<float> eventTimes;
  std::vector<float> deltas;
  std::vector<std::string> expected;
};

class AnimatorEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(AnimatorEventTest, EventsFireOncePerCrossing) {
  const EventCase& c = GetParam();
  engine::Engine eng;
  auto* o = eng.CreateObject("Thing");
  auto* sink = o->AddComponent<EventSink>();
  auto* a = o->AddComponent<anim::Animator>();
  anim::AnimatorState s;
  s.name = "Clip";
  s.loop = c.loop;
  for (float t : c.eventTimes) {
    s.events.push_back(Event(t, "Mark"));
    // Labels an event with its time: 0.5 prints as 0.500000, and the first three characters give
    // "0.5".
    s.events.back().stringArg = std::to_string(t).substr(0, 3);
  }
  a->controller.states.push_back(s);
  // The first update just enters the state, so the deltas that follow count from 0.
  a->Update(0);
  for (float dt : c.deltas)
    a->Update(dt);
  EXPECT_EQ(sink->calls(), c.expected);
}

// In LongFrameCrossesSeveralLoops the state moves from 0 to 2.5, crossing 0.5 in the first and
// second pass and landing on it in the third; the next delta fires that one, giving three. In
// StartAndEndOfLoops the fifth delta leaves 1.0, so the end of one pass and the start of the next
// both fire, in that order. A state that does not loop has no way out of its end, so there the
// event at 1 fires on arrival.
INSTANTIATE_TEST_SUITE_P(
    Crossings, AnimatorEventTest,
    ::testing::Values(
        EventCase{"LandingOnAnEventFiresItOnTheWayOut", true, {0.5f}, {0.25f, 0.25f}, {}},
        EventCase{"EventInTheMiddle", true, {0.5f}, {0.25f, 0.25f, 0.25f, 0.25f}, {"0.5"}},
        EventCase{
            "StartAndEndOfLoops", true, {0, 1}, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f}, {"0.0", "1.0", "0.0"}},
        EventCase{"LongFrameCrossesSeveralLoops", true, {0.5f}, {2.5f, 0.25f}, {"0.5", "0.5", "0.5"}},
        EventCase{"ZeroDeltaFiresNothing", true, {0}, {0, 0, 0}, {}},
        EventCase{"OncePassOnlyWhenNotLooping",
                  false,
                  {0, 0.5f, 1},
                  {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
                  {"0.0", "0.5", "1.0"}},
        EventCase{"LongFrameToTheEnd", false, {0, 0.5f, 1}, {5}, {"0.0", "0.5", "1.0"}}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadGraph {
  const char* name;
  const char* controller;
  // JSON pointer to the fault, relative to the controller; the test puts the path of the component
  // in front of it.
  const char* pointer;
  const char* message;
};

class AnimatorContentErrorTest : public ::testing::TestWithParam<BadGraph> {};

TEST_P(AnimatorContentErrorTest, BrokenGraphStopsTheLoadNamingTheFault) {
  const BadGraph& c = GetParam();
  engine::Engine eng;
  eng.content().AddScene("Menus", Json::parse(std::string(R"({"objects": [{"name": "Hostage", "components": [
      {"type": "Animator", "controller": )") + c.controller +
                                              "}]}]}"));
  EXPECT_FALSE(eng.LoadSceneNow("Menus"));
  EXPECT_EQ(eng.FindObject("Hostage"), nullptr) << "nothing of a broken file runs";
  const std::string& error = eng.lastLoadError();
  EXPECT_NE(error.find(std::string("/objects/0/components/0/controller") + c.pointer), std::string::npos)
      << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AnimatorContentErrorTest,
    ::testing::Values(
        BadGraph{"UnknownTransitionTarget",
                 R"({"states": [{"name": "Idle", "transitions": [{"trigger": "Free", "to": "Fre"}]},
                                {"name": "Free"}]})",
                 "/states/0/transitions/0/to", "no state 'Fre' (states: Idle, Free)"},
        BadGraph{"UnknownExit", R"({"states": [{"name": "Free", "loop": false, "exitTo": "Idel"}]})",
                 "/states/0/exitTo", "no state 'Idel'"},
        BadGraph{"UnknownDefault", R"({"defaultState": "Run", "states": [{"name": "Idle"}]})",
                 "/defaultState", "no state 'Run'"},
        BadGraph{"UnknownAnyStateTarget",
                 R"({"states": [{"name": "Idle"}], "anyState": [{"trigger": "Die", "to": "Dead"}]})",
                 "/anyState/0/to", "no state 'Dead'"},
        BadGraph{"TransitionWithoutTriggerOrCondition",
                 R"({"states": [{"name": "Idle", "transitions": [{"to": "Idle"}]}]})",
                 "/states/0/transitions/0", "needs a \"trigger\" or at least one condition"},
        BadGraph{"DuplicateState", R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "/states/1/name",
                 "defined twice"},
        BadGraph{"ZeroLength", R"({"states": [{"name": "Idle", "length": 0}]})", "/states/0/length",
                 "positive number of seconds"},
        BadGraph{"EventTimeOutOfRange",
                 R"({"states": [{"name": "Idle", "events": [{"time": 1.5, "call": "Step"}]}]})",
                 "/states/0/events/0/time", "0..1"},
        BadGraph{"ExitFromLoop", R"({"states": [{"name": "Idle", "exitTo": "Idle"}]})", "/states/0/exitTo",
                 "looping state never ends"},
        BadGraph{"UnknownField", R"({"states": [{"name": "Idle", "lenght": 1}]})", "/states/0/lenght",
                 "no field 'lenght'"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
