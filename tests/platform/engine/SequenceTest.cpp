/*
 * Checks the timing and lifetime of coroutine sequences and of calls scheduled by name or by
 * function. Components log each step with its frame number, and the tests advance the engine by a
 * fixed time per frame and compare the log. Covered are scaled time and pausing, the rule that a
 * wait never ends in the frame it began, and how stopping, disabling, deactivating, destroying and
 * throwing each affect what is still pending.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace {

using engine::EndOfFrame;
using engine::NextFrame;
using engine::Sequence;
using engine::WaitSeconds;

// Its log and call counter are what most tests read. The pointer is good only until the engine
// frees the component, so tests that destroy it keep their results elsewhere or read them before
// the next frame.
class Host : public engine::Component {
 public:
  std::vector<std::string> log;
  int calls = 0;
  void Ping() { ++calls; }
  void OnDestroy() override { log.push_back("destroyed"); }

  // Logs before each wait and once after the last, so count waits give count + 1 entries. Steps(2,
  // 0.1) begun at frame 0 with frames of 0.1 s logs step0@0, step1@1 and done@2.
  Sequence Steps(int count, float wait) {
    for (int i = 0; i < count; ++i) {
      log.push_back("step" + std::to_string(i) + "@" + std::to_string(engine().time().frameCount));
      co_await WaitSeconds{wait};
    }
    log.push_back("done@" + std::to_string(engine().time().frameCount));
  }
  Sequence StopsItself() {
    log.push_back("before");
    // A stop from within cannot cut off code that is already running. It takes hold at the next
    // co_await, so the line after it still runs and the last one does not.
    StopSequence("self");
    log.push_back("after stop, same step");
    co_await NextFrame{};
    log.push_back("never");
  }
  // Begun in frame 1 this logs a@1, b@2, c@2, d@3. The first end-of-frame wait starts in the
  // resume phase of frame 2 and is met later in that frame; the second starts at the end of frame
  // 2 and has to wait for the end of frame 3.
  Sequence Frames() {
    log.push_back("a@" + std::to_string(engine().time().frameCount));
    co_await NextFrame{};
    log.push_back("b@" + std::to_string(engine().time().frameCount));
    co_await EndOfFrame{};
    log.push_back("c@" + std::to_string(engine().time().frameCount));
    co_await EndOfFrame{};
    log.push_back("d@" + std::to_string(engine().time().frameCount));
  }
  Sequence Throws() {
    // The wait comes first so that the exception leaves from a resume inside a frame and not from
    // the StartSequence call.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
  // Invoke, IsInvoking and CancelInvoke refer to the method by this name.
  static void Describe(engine::TypeBuilder<Host>& b) { b.Op("Ping", &Host::Ping); }
};
LONGSHOT_REGISTER(Host);

// Starts a sequence and schedules a call while being destroyed: neither may outlive it. The counters live
// outside the component, which is freed at the end of the frame.
int lateSteps = 0;
int lateCalls = 0;
class StartsWhileDestroyed : public engine::Component {
 public:
  void OnDestroy() override {
    // The lambda captures nothing and takes the component as a parameter. Parameters are copied
    // into the coroutine frame, while captures would stay in the closure, which is gone at the end
    // of this statement, long before the first resume.
    StartSequence("late", [](StartsWhileDestroyed* self) -> Sequence {
      co_await NextFrame{};
      ++lateSteps;
      (void)self->gameObject().name();
    }(this));
    // The delay of 0.01 s is shorter than one test frame, so a call that wrongly survived would
    // run in the very next frame and be counted.
    Schedule("late", 0.01f, [this] {
      ++lateCalls;
      (void)gameObject().name();
    });
  }
};
LONGSHOT_REGISTER(StartsWhileDestroyed);

// Starts a zero wait and a zero-delay call from its first Tick, i.e. inside a frame, before that frame's
// resume phase: the one place where "never in the frame it began" can be told apart from "when due".
class StartsInTick : public engine::Component {
 public:
  std::vector<std::string> log;
  void Tick() override {
    if (started) return;
    started = true;
    // Taken inside Tick and handed to both, so each can compare the frame it runs in with the
    // frame it was started in.
    const auto frame = engine().time().frameCount;
    StartSequence("zero", [](StartsInTick* self, std::uint64_t begun) -> Sequence {
      co_await WaitSeconds{0};
      self->log.push_back(self->engine().time().frameCount > begun ? "wait: later frame"
                                                                   : "wait: same frame");
    }(this, frame));
    Schedule("zero", 0.0f, [this, frame] {
      log.push_back(engine().time().frameCount > frame ? "call: later frame" : "call: same frame");
    });
  }

 private:
  bool started = false;
};
LONGSHOT_REGISTER(StartsInTick);

// Writes to the log when the coroutine frame holding it is destroyed. The log belongs to the host,
// so the frame has to go while the host still exists.
struct Guard {
  std::vector<std::string>* log;
  ~Guard() { log->push_back("locals destroyed"); }
};

class SequenceTest : public ::testing::Test {
 protected:
  engine::Engine eng;
  // Declared after eng because members are initialised in order and this one needs the engine. The
  // engine owns the component.
  Host* host = eng.CreateObject("Host")->AddComponent<Host>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i)
      eng.Frame(dt);
  }
};

// No frame has run yet, so the entry with frame 0 can come only from inside StartSequence.
TEST_F(SequenceTest, FirstStepRunsBeforeStartReturns) {
  host->StartSequence("steps", host->Steps(2, 0.25f));
  EXPECT_EQ(host->log, (std::vector<std::string>{"step0@0"}));
  EXPECT_TRUE(host->IsSequenceRunning("steps"));
}

TEST_F(SequenceTest, WaitResumesInFirstFrameWithEnoughScaledTime) {
  Frames(1);
  host->StartSequence("steps", host->Steps(1, 0.3f));  // begun at t = 0.1 (frame 1)
  Frames(2);                                           // t = 0.3: only 0.2 passed
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1);  // t = 0.4: 0.3 passed
  EXPECT_EQ(host->log.back(), "done@4");
  EXPECT_FALSE(host->IsSequenceRunning("steps"));
}

// Sixty additions of 1/60 need not give exactly 1 in floating point. The wait must neither end in
// frame 59 nor slip to frame 61 through rounding.
TEST_F(SequenceTest, OneSecondAtSixtyFpsResumesOnFrameSixty) {
  host->StartSequence("steps", host->Steps(1, 1.0f));
  Frames(59, 1.0f / 60);
  EXPECT_EQ(host->log.size(), 1u);
  Frames(1, 1.0f / 60);
  EXPECT_EQ(host->log.back(), "done@60");
}

TEST_F(SequenceTest, ZeroWaitResumesNextFrameNotTheSameOne) {
  Frames(1);
  host->StartSequence("steps", host->Steps(2, 0.0f));
  EXPECT_EQ(host->log, (std::vector<std::string>{"step0@1"}));
  Frames(1);
  EXPECT_EQ(host->log.back(), "step1@2");
}

// The host tests start their sequences between frames; this one starts inside a frame. The second
// frame also shows that a due wait resumes ahead of a due call.
TEST_F(SequenceTest, ZeroWaitAndZeroDelayStartedInsideTickRunNextFrame) {
  auto* starter = eng.CreateObject("Starter")->AddComponent<StartsInTick>();
  Frames(1);
  EXPECT_TRUE(starter->log.empty()) << "both were due in the frame they began, and must not run in it";
  Frames(1);
  EXPECT_EQ(starter->log, (std::vector<std::string>{"wait: later frame", "call: later frame"}));
}

// The 0.3 s passed before the pause still counts afterwards, so two more frames of 0.1 s reach the
// 0.5 s that both are waiting for.
TEST_F(SequenceTest, PauseHoldsSequencesAndScheduledCallsUntilResumed) {
  host->StartSequence("steps", host->Steps(1, 0.5f));
  host->Invoke("Ping", 0.5f);
  Frames(3);  // 0.3 s
  eng.SetTimeScale(0);
  Frames(100);  // 10 s of real time, none of game time
  EXPECT_EQ(host->log.size(), 1u);
  EXPECT_EQ(host->calls, 0);
  EXPECT_TRUE(host->IsInvoking("Ping"));
  eng.SetTimeScale(1);
  Frames(1);  // 0.4
  EXPECT_EQ(host->calls, 0);
  Frames(1);  // 0.5
  EXPECT_EQ(host->calls, 1);
  EXPECT_EQ(host->log.size(), 2u);
  EXPECT_FALSE(host->IsInvoking("Ping"));
}

TEST_F(SequenceTest, SlowMotionStretchesWaits) {
  // Each frame of 0.1 s now adds 0.05 s of game time: 19 frames give 0.95 s and the twentieth
  // gives 1.0 s.
  eng.SetTimeScale(0.5f);
  host->Invoke("Ping", 1.0f);
  Frames(19);
  EXPECT_EQ(host->calls, 0);
  Frames(1);
  EXPECT_EQ(host->calls, 1);
}

// Names need not be unique, so two sequences called a run side by side with b, and one stop takes
// the count from 3 to 1.
TEST_F(SequenceTest, StopByNameStopsEveryOneOfThatNameOnly) {
  host->StartSequence("a", host->Steps(5, 0.1f));
  host->StartSequence("a", host->Steps(5, 0.1f));
  host->StartSequence("b", host->Steps(5, 0.1f));
  EXPECT_EQ(host->RunningSequenceCount(), 3);
  host->StopSequence("a");
  EXPECT_EQ(host->RunningSequenceCount(), 1);
  EXPECT_FALSE(host->IsSequenceRunning("a"));
  EXPECT_TRUE(host->IsSequenceRunning("b"));
}

TEST_F(SequenceTest, SequenceStoppingItselfEndsAtItsNextWait) {
  host->StartSequence("self", host->StopsItself());
  Frames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"before", "after stop, same step"}));
  EXPECT_EQ(host->RunningSequenceCount(), 0);
}

TEST_F(SequenceTest, NextFrameAndEndOfFrameTiming) {
  Frames(1);
  host->StartSequence("f", host->Frames());
  Frames(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a@1", "b@2", "c@2"})) << "end of frame: same frame";
  Frames(1);
  EXPECT_EQ(host->log.back(), "d@3") << "a wait begun at the end of a frame ends at the next frame's end";
}

// The two entries are step0 from the start and step1 from the frame run while disabled. Switching
// the object on again does not revive the stopped sequence, so five more frames add nothing.
TEST_F(SequenceTest, DeactivationStopsSequencesButDisablingDoesNot) {
  host->StartSequence("steps", host->Steps(3, 0.1f));
  host->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(host->log.size(), 2u) << "disabled: it goes on";
  host->gameObject().SetActive(false);
  EXPECT_EQ(host->RunningSequenceCount(), 0);
  host->gameObject().SetActive(true);
  Frames(5);
  EXPECT_EQ(host->log.size(), 2u);
}

TEST_F(SequenceTest, ScheduledCallsSurviveDeactivationAndEndWithTheComponent) {
  host->Invoke("Ping", 0.2f);
  host->gameObject().SetActive(false);
  Frames(2);
  EXPECT_EQ(host->calls, 1);
  host->gameObject().SetActive(true);
  host->Invoke("Ping", 0.2f);
  host->Schedule("other", 0.2f, [this] { host->calls += 10; });
  host->CancelInvoke("Ping");
  Frames(2);
  // The first call gave 1 and the scheduled function adds 10. Had the cancelled Ping run as well,
  // the result would be 12.
  EXPECT_EQ(host->calls, 11);
  // Kept in the test and not in the component, which is freed before the result is read.
  bool ran = false;
  host->Schedule("late", 0.1f, [&] { ran = true; });
  eng.Destroy(host);
  Frames(2);
  EXPECT_FALSE(ran);
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsWaitingSequencesAndRunsTheirDestructors) {
  auto run = [](Host* h) -> Sequence {
    Guard g{&h->log};
    co_await WaitSeconds{10};
  };
  host->StartSequence("guarded", run(host));
  // No frame runs after this, so the host's memory is still there to be read. The guard's entry
  // has to come first, ahead of the one from OnDestroy.
  eng.Destroy(&host->gameObject());
  ASSERT_GE(host->log.size(), 1u);
  EXPECT_EQ(host->log.front(), "locals destroyed");
}

// A coroutine with arguments: its promise must not be built from them.
Sequence CountDown(Host* h, int from) {
  for (int i = from; i > 0; --i) {
    h->log.push_back(std::to_string(i));
    co_await NextFrame{};
  }
}

// The first step logs 3 at once, two frames log 2 and 1, and the third lets the loop end.
TEST_F(SequenceTest, FreeCoroutineWithIntArgument) {
  host->StartSequence("count", CountDown(host, 3));
  Frames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"3", "2", "1"}));
}

// The throw happens in frame 1, in which the other sequence is also due. That one must still log
// its step and finish in frame 2.
TEST_F(SequenceTest, ExceptionEndsOnlyThatSequence) {
  host->StartSequence("throws", host->Throws());
  host->StartSequence("steps", host->Steps(2, 0.1f));
  Frames(3);
  EXPECT_FALSE(host->IsSequenceRunning("throws"));
  EXPECT_EQ(host->log.back(), "done@2");
}

TEST_F(SequenceTest, NothingStartedInOnDestroyOutlivesTheComponent) {
  // Destroying the whole object and destroying just the component are separate requests, and
  // OnDestroy must be unable to leave work behind in either. The counters are shared by both
  // passes and so are reset for each.
  for (bool wholeObject : {true, false}) {
    lateSteps = lateCalls = 0;
    auto* c = eng.CreateObject("Doomed")->AddComponent<StartsWhileDestroyed>();
    Frames(1);
    if (wholeObject)
      eng.Destroy(&c->gameObject());
    else
      eng.Destroy(c);
    Frames(5);
    EXPECT_EQ(lateSteps, 0) << (wholeObject ? "object" : "component");
    EXPECT_EQ(lateCalls, 0) << (wholeObject ? "object" : "component");
  }
}

// An accepted start would log step0 straight away, so an empty log means that not even the first
// step ran. It also shows that calling the coroutine function does not begin its body.
TEST_F(SequenceTest, StartOnInactiveObjectIsRefused) {
  host->gameObject().SetActive(false);
  host->StartSequence("steps", host->Steps(1, 0.1f));
  EXPECT_TRUE(host->log.empty());
}

}  // namespace
