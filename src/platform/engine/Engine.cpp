/*
 * Drives one frame as a fixed chain of phases: module input, queued OnStart calls, fixed steps,
 * Tick, resumed sequences and delayed calls, LateTick, GUI, drawing, end-of-frame waits, freeing
 * of destroyed objects and last the scene loads. A component is created, activated, queued for
 * OnStart and only then put on the hook lists that the phases walk. Hooks may create, destroy or
 * switch off components in the middle of a pass, so list entries are blanked instead of erased,
 * references are checked again before use, and destroyed objects stay in graveyards until the
 * frame's end or a scene load.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace engine {
namespace {

// Waits compare accumulated double time against float delays; this absorbs the rounding of summed deltas
// so that a 1 s wait at 60 fps resumes on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-6;
// A frame never runs more fixed steps than this (a long stall must not snowball into a spiral of steps).
constexpr int kMaxFixedSteps = 32;

// Lower order first, then lower serial: (0, 7) comes before (0, 9), and both before (1, 2). The
// hook lists are sorted and searched by this rule, so a component's order and serial must not
// change while it is listed.
bool LiveLess(int order, std::uint64_t serial, int otherOrder, std::uint64_t otherSerial) {
  return order != otherOrder ? order < otherOrder : serial < otherSerial;
}

// A stable sort that needs no buffer for the short lists of a spawn (std::stable_sort takes one from the
// heap each time); long ones (a scene's activation) take the library's.
template <class It, class Less>
void StableSort(It first, It last, Less less) {
  // Insertion sort is quadratic, but 48 entries need at most 48 * 47 / 2 = 1128 comparisons.
  if (last - first > 48) {
    std::stable_sort(first, last, less);
    return;
  }
  // An element moves left only past strictly greater ones, so equal elements keep their order.
  for (It i = first; i != last; ++i)
    for (It j = i; j != first && less(*j, *(j - 1)); --j)
      std::iter_swap(j, j - 1);
}

// The free lists of sequence blocks, by size in steps of kBlockGrain. Plain pointers, so they stay usable
// while the thread's objects are destroyed; the keeper returns the blocks to the heap at thread exit, and
// blocks freed after that go straight back to it.
constexpr std::size_t kBlockGrain = 64;
constexpr std::size_t kBlockClasses = 32;  // blocks up to 2 KiB are kept
// The link is written into the freed block itself, so the lists need no memory of their own. Even
// the smallest block, 64 bytes, has room for it.
struct FreeBlock {
  FreeBlock* next;
};
// heads[i] chains free blocks of (i + 1) * 64 bytes. Once `closed` is set, freed blocks are no
// longer kept.
struct BlockLists {
  FreeBlock* heads[kBlockClasses];
  bool closed;
};
thread_local BlockLists tBlocks{};
struct BlockKeeper {
  bool used = false;
  ~BlockKeeper() {
    // Set before the lists are emptied, so that a block freed later is not put on a list that
    // nobody empties again.
    tBlocks.closed = true;
    for (FreeBlock*& head : tBlocks.heads)
      while (FreeBlock* b = head) {
        // The link lies inside the block, so it has to be read before the block is deleted.
        head = b->next;
        ::operator delete(b);
      }
  }
};
// The write to `used` in SequenceBlock makes sure this destructor is registered on a thread that
// takes blocks.
thread_local BlockKeeper tBlockKeeper;

}  // namespace

namespace detail {

// Sizes are rounded up to whole grains: 1 to 64 bytes take one grain, 65 bytes take two (128
// bytes), and 2048 bytes take 32, the largest class kept. A size of 0 counts as 1.
void* SequenceBlock(std::size_t size) {
  const std::size_t grains = (std::max<std::size_t>(size, 1) + kBlockGrain - 1) / kBlockGrain;
  if (grains > kBlockClasses) return ::operator new(size);
  if (FreeBlock*& head = tBlocks.heads[grains - 1]) {
    FreeBlock* b = head;
    head = b->next;
    return b;
  }
  tBlockKeeper.used = true;  // constructed with the first block, so that it outlives none of them
  // The whole rounded size is allocated, not just `size`, because the block may later serve a
  // larger request of the same class.
  return ::operator new(grains* kBlockGrain);
}

// `size` must be the size the block was requested with, since the class is worked out from it
// again. A block freed on another thread joins that thread's lists.
void FreeSequenceBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t grains = (std::max<std::size_t>(size, 1) + kBlockGrain - 1) / kBlockGrain;
  if (grains > kBlockClasses || tBlocks.closed) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = tBlocks.heads[grains - 1];
  tBlocks.heads[grains - 1] = b;
}

}  // namespace detail

// The seed is read from config_ because the parameter has been moved from by then, so config_ has
// to be declared before random_ in the class.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), content_(std::make_unique<Content>(*this)) {}

Engine::~Engine() {
  // Every object gets its OnDeactivate/OnDestroy while the modules they may call still exist.
  for (auto* list : {&roots_, &survivors_}) {
    // Destroy moves the object out of the list, so each round takes the last one. The list is read
    // afresh every time because OnDestroy hooks may change it.
    while (!list->empty()) {
      GameObject* o = list->back().get();
      if (o->Alive()) {
        Destroy(o);
      } else {
        graveyard_.push_back(std::move(list->back()));
        list->pop_back();
      }
    }
  }
  // Objects are freed before timers, content and modules, so their destructors still find those in
  // place.
  graveyard_.clear();
  componentGraveyard_.clear();
  timers_.clear();
  nextFrame_.clear();
  endOfFrame_.clear();
  loadWaits_.clear();
  content_.reset();
  // Newest first, so a module can still use older ones in its destructor. Clearing the vector
  // would promise no order.
  while (!modules_.empty())
    modules_.pop_back();
}

// --- frame ------------------------------------------------------------------------------------------------

void Engine::Frame(float unscaledDt) {
  // Written as a negated comparison so that NaN becomes 0 as well as negative values.
  if (!(unscaledDt >= 0)) unscaledDt = 0;
  unscaledDt = std::min(unscaledDt, time_.maximumDeltaTime);
  const float scaled = unscaledDt * time_.timeScale;
  ++time_.frameCount;
  time_.unscaledDeltaTime = unscaledDt;
  time_.deltaTime = scaled;
  // The first frame sets the value; later ones move it a fifth of the way. From 0.010, a frame of
  // 0.020 gives 0.012.
  time_.smoothDeltaTime =
      time_.frameCount == 1 ? scaled : time_.smoothDeltaTime + (scaled - time_.smoothDeltaTime) * 0.2f;
  // Waits and delayed calls are measured on this scaled time, so they stand still while timeScale
  // is 0.
  time_.time += scaled;
  time_.timeSinceLevelLoad += scaled;
  time_.unscaledTime += unscaledDt;

  // Modules by index throughout: a phase may create a module (Get<M>() appends to the list).
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnInput();
  // Starts come before the hook passes, so a component started here gets its first Tick in this
  // same frame.
  RunStarts();
  RunFixedSteps();
  RunLive(kTickHook, [](Component& c) { c.Tick(); });
  RunResumePhase();
  RunLive(kLateHook, [](Component& c) { c.LateTick(); });
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnLateFrame();
  for (std::size_t i = 0; i < modules_.size(); ++i) {
    // A module that returns null has no GUI pass; each one that returns a Gui gets a full OnGui
    // pass over the components.
    if (gui::Gui* gui = modules_[i]->OnGuiBegin()) {
      RunLive(kGuiHook, [gui](Component& c) { c.OnGui(*gui); });
      modules_[i]->OnGuiEnd();
    }
  }
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnDraw();
  RunEndOfFrame();
  // By now no hook pass is walking the lists, so objects destroyed during the frame can be freed.
  // Until here, raw pointers to them still pointed at valid memory.
  graveyard_.clear();
  componentGraveyard_.clear();
  // Loads come last, so the old scene finishes its frame. The new scene's OnCreate and OnActivate
  // run here and its OnStart in the next frame.
  RunLoads();
}

void Engine::RunStarts() {
  inStartPass_ = true;
  // Rounds: those pending when the pass began, then those that became ready during it, and so on.
  while (!pendingStarts_.empty()) {
    // The queue is swapped into a scratch list, so an OnStart that creates components appends to
    // pendingStarts_ and not to the list being walked. Both vectors keep their memory for reuse.
    std::vector<Ref<Component>>& batch = startScratch_;
    batch.clear();
    batch.swap(pendingStarts_);
    StableSort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      Component* x = a.Get();
      Component* y = b.Get();
      // Components that died while queued sort behind the living ones, and two dead ones count as
      // equal, which keeps the ordering valid for the sort.
      if (!x || !y) return x != nullptr && y == nullptr;
      return LiveLess(x->order_, x->serial_, y->order_, y->serial_);
    });
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared even when the component is skipped below, so that a component switched off before
      // its start can be queued again when it is next activated.
      c->startQueued_ = false;
      if (c->started_ || !c->IsActiveAndEnabled()) continue;
      // Set before the call: if OnStart switches its component off and on again, Activate adds it
      // to the hook lists instead of queueing a second start.
      c->started_ = true;
      c->OnStart();
      // OnStart may have disabled or destroyed its own component, so this is asked again.
      if (c->IsActiveAndEnabled()) AddLive(*c);
    }
  }
  startScratch_.clear();
  inStartPass_ = false;
}

// Runs as many whole steps as the accumulated time holds and carries the rest over. With 0.02 s
// steps, a frame of 0.05 s runs two steps and keeps 0.01 s for the next frame.
void Engine::RunFixedSteps() {
  if (time_.timeScale <= 0) return;
  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && steps < kMaxFixedSteps) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    // During a step deltaTime reads as the step length, so code shared between FixedTick and Tick
    // can use the same field. The frame's own value is put back after each step.
    time_.deltaTime = time_.fixedDeltaTime;
    RunLive(kFixedHook, [](Component& c) { c.FixedTick(); });
    for (std::size_t i = 0; i < modules_.size(); ++i)
      modules_[i]->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  // At the limit the backlog is dropped instead of caught up later. With 0.02 s steps, a backlog
  // of 1 s runs 32 steps (0.64 s) and loses the other 0.36 s.
  if (steps == kMaxFixedSteps) fixedAccumulator_ = 0;
}

// Removes blanked entries and merges the waiting additions. Both move entries, so it must not run
// while a loop is walking list.live by index.
void Engine::Settle(HookList& list) const {
  // Blanks go first: a component removed and added again has a blank and a new entry with the same
  // order and serial, and RemoveLive's search needs to find just the one.
  if (list.holes) {
    std::erase_if(list.live, [](const LiveEntry& e) { return e.component == nullptr; });
    list.holes = false;
  }
  if (!list.add.empty()) {
    // Room is made for up to all current components at once, so a growing crowd does not
    // reallocate the list again and again.
    if (const std::size_t needed = list.live.size() + list.add.size(); needed > list.live.capacity())
      list.live.reserve(std::max(needed, componentCount_));
    for (auto& e : list.add) {
      // RemoveLive blanked this addition before it was ever merged.
      if (!e.component) continue;
      auto at =
          std::lower_bound(list.live.begin(), list.live.end(), e, [](const LiveEntry& x, const LiveEntry& y) {
            return LiveLess(x.order, x.serial, y.order, y.serial);
          });
      // Inserted at its sorted place, so the list stays in calling order. An entry (0, 5) goes
      // between (0, 3) and (1, 1).
      list.live.insert(at, e);
    }
    list.add.clear();
  }
}

// Calls one hook on each listed component in order. The loop uses an index and tests each entry,
// because a hook may blank entries further on, and those are then skipped.
template <class Hook>
void Engine::RunLive(HookIndex index, Hook hook) {
  HookList& list = hooks_[index];
  const unsigned bit = 1u << index;
  // Components started before this pass take part in it; those made ready during it wait for the next.
  Settle(list);
  for (std::size_t i = 0; i < list.live.size(); ++i) {
    Component* c = list.live[i].component;
    if (!c || !c->Alive()) continue;
    hook(*c);
    if (c->unusedHooks_ & bit) {
      // The type does not use this hook: drop it from the list for good.
      for (std::size_t j = i; j < list.live.size(); ++j) {
        // If the hook already removed its own component, the entry is blank and nothing is found
        // here.
        if (list.live[j].component == c) {
          list.live[j].component = nullptr;
          list.holes = true;
          break;
        }
      }
    }
  }
  // Clears the blanks this pass left. Additions merged here missed this pass and take part in the
  // next.
  Settle(list);
}

// Additions go to a side list and not to `live`, since a pass may be walking that list right now.
// inLive_ prevents double entries.
void Engine::AddLive(Component& c) {
  if (c.inLive_) return;
  c.inLive_ = true;
  for (int h = 0; h < kHookCount; ++h)
    if (!(c.unusedHooks_ & (1u << h))) {
      std::vector<LiveEntry>& add = hooks_[h].add;
      // Grows at least twofold, so adding one by one stays cheap.
      if (add.size() == add.capacity()) add.reserve(std::max(add.size() * 2, componentCount_));
      add.push_back({c.order_, c.serial_, &c});
    }
}

void Engine::RemoveLive(Component& c) {
  if (!c.inLive_) return;
  c.inLive_ = false;
  LiveEntry key{c.order_, c.serial_, &c};
  for (HookList& list : hooks_) {
    // A component can be removed before Settle has merged it, so its waiting additions are blanked
    // too.
    for (auto& e : list.add)
      if (e.component == &c) e.component = nullptr;
    auto it =
        std::lower_bound(list.live.begin(), list.live.end(), key, [](const LiveEntry& a, const LiveEntry& b) {
          return LiveLess(a.order, a.serial, b.order, b.serial);
        });
    if (it != list.live.end() && it->serial == c.serial_ && it->component == &c) {
      // Only the pointer is blanked; order and serial stay, so the list remains sorted for later
      // searches until Settle erases the entry.
      it->component = nullptr;
      list.holes = true;
    }
  }
}

// Takes the component out of the counts that size the lists. It must run before Expire, because it
// ignores a component that is no longer alive.
void Engine::Forget(Component& c) {
  if (!c.Alive()) return;
  if (componentCount_ > 0) --componentCount_;
  if (c.ranSequence_) --sequenceOwners_;
}

// started_ is never cleared here or on deactivation, so OnStart runs once for a component however
// often it is switched off and on.
void Engine::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_) return;
  c.startQueued_ = true;
  pendingStarts_.emplace_back(&c);
}

// --- sequences and scheduled calls
// ---------------------------------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
  std::string name = state ? state->name : std::string("?");
  try {
    // Rethrows the exception in flight to learn its type. It goes no further than this function,
    // so a failing sequence ends alone and the frame goes on.
    throw;
  } catch (const std::exception& e) {
    Log::Error("sequence '" + name + "' ended by an exception: " + e.what());
  } catch (...) {
    Log::Error("sequence '" + name + "' ended by an unknown exception");
  }
}

// Takes over the coroutine and runs it at once up to its first wait. From Release on, this
// function must either store the handle or destroy it.
void Engine::StartSequence(Component& owner, std::string name, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return;
  // A component being destroyed has had its sequences stopped already; one started now (from its
  // OnDestroy) would outlive it.
  if (!owner.Alive() || owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
    Log::Warning("sequence '" + name + "' not started: its object '" + owner.gameObject().name() +
                 "' is inactive or destroyed");
    h.destroy();
    return;
  }
  auto state =
      std::allocate_shared<detail::SequenceState>(detail::SequenceAllocator<detail::SequenceState>());
  state->engine = this;
  state->owner = &owner;
  state->name = std::move(name);
  state->handle = h;
  // The awaitables reach the engine through this plain pointer, so it has to be set before the
  // first resume.
  h.promise().state = state.get();
  // Must come before Resume: a wait looks up its shared state in the owner's list (FindState) and
  // would not be booked if it were missing there.
  owner.sequences_.push_back(state);
  if (!owner.ranSequence_) {
    owner.ranSequence_ = true;
    // Each owner is counted once. With room for 8, the ninth owner raises it to max(9, 16) = 16.
    if (++sequenceOwners_ > nextFrame_.capacity()) {
      // Room for one wait of each, and for their growth in steps (a crowd spawned one by one).
      const std::size_t room = std::max(sequenceOwners_, nextFrame_.capacity() * 2);
      for (auto* list : {&nextFrame_, &endOfFrame_, &readyScratch_, &laterScratch_})
        list->reserve(room);
      for (auto* list : {&timers_, &booked_, &deferredScratch_})
        list->reserve(room);
    }
  }
  Resume(state);
}

// The caller must hold its own reference to the state, since Finish drops the one in the owner's
// list.
void Engine::Resume(const std::shared_ptr<detail::SequenceState>& state) {
  if (state->finished) return;
  if (state->stopped) {
    Finish(*state);
    return;
  }
  // Cleared so that old list entries no longer match. The next await sets the new kind while the
  // coroutine is running.
  state->wait = detail::WaitKind::kNone;
  // A running coroutine cannot be destroyed, so StopSequences only marks one that has this flag
  // set.
  state->running = true;
  state->handle.resume();
  state->running = false;
  // A sequence that was stopped from within runs on to its next wait and is destroyed here. The
  // wait it booked there is later skipped as finished.
  if (state->handle.done() || state->stopped) Finish(*state);
}

void Engine::Finish(detail::SequenceState& state) {
  if (state.finished) return;
  // Both flags are set before the frame is destroyed, because destructors of the coroutine's
  // locals may call back into StopSequences.
  state.finished = true;
  state.stopped = true;
  if (state.handle) {
    state.handle.destroy();
    state.handle = {};
  }
  if (Component* owner = state.owner) {
    std::erase_if(owner->sequences_, [&](auto& s) { return s.get() == &state; });
  }
}

void Engine::StopSequences(Component& owner, std::string_view name, bool all) {
  // Marked first, then finished one at a time: finishing one erases it from the owner's list, and its
  // locals' destructors may change that list further.
  bool any = false;
  for (auto& s : owner.sequences_) {
    if (!all && s->name != name) continue;
    s->stopped = true;
    any = true;
  }
  // The search starts over after each Finish, since the list may have changed in any way. The loop
  // ends when a full search finds nothing left to finish.
  while (any) {
    any = false;
    for (auto& s : owner.sequences_) {
      if (!s->stopped || s->running || s->finished) continue;
      // Finish erases the list's own reference and the state must outlive that call, so a copy is
      // held.
      const std::shared_ptr<detail::SequenceState> keep = s;
      Finish(*keep);
      any = true;
      break;
    }
  }
}

void Engine::KillSequencesOf(Component& c) {
  StopSequences(c, {}, true);
  c.CancelInvoke();
}

void Engine::WaitSecondsFor(detail::SequenceState& state, float seconds) {
  state.wait = detail::WaitKind::kSeconds;
  state.waitFrame = time_.frameCount;
  auto* shared = FindState(state);
  if (!shared) return;
  // Negative waits count as 0. Infinite or NaN waits become 1e300, a time that is never reached.
  double s = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 1e300;
  Book({time_.time + s, ++timerSerial_, *shared, nullptr});
}

// Records the frame of the await. A wait begun in Tick of frame 10 is passed over by that frame's
// resume phase and goes on in frame 11.
void Engine::WaitNextFrameFor(detail::SequenceState& state) {
  state.wait = detail::WaitKind::kNextFrame;
  state.waitFrame = time_.frameCount;
  if (auto* shared = FindState(state)) nextFrame_.push_back(*shared);
}

void Engine::WaitEndOfFrameFor(detail::SequenceState& state) {
  state.wait = detail::WaitKind::kEndOfFrame;
  state.waitFrame = time_.frameCount;
  if (auto* shared = FindState(state)) endOfFrame_.push_back(*shared);
}

void Engine::WaitLoadFor(detail::SequenceState& state, AsyncLoad* load) {
  state.wait = detail::WaitKind::kLoad;
  state.waitFrame = time_.frameCount;
  // RunLoads only compares this pointer with the finished load. With null, the sequence goes on
  // after whichever load finishes next.
  state.load = load;
  if (auto* shared = FindState(state)) loadWaits_.push_back(*shared);
}

// The result points into the owner's list and holds only until that list changes, so callers copy
// it at once.
const std::shared_ptr<detail::SequenceState>* Engine::FindState(detail::SequenceState& state) const {
  if (!state.owner) return nullptr;
  for (auto& s : state.owner->sequences_)
    if (s.get() == &state) return &s;
  return nullptr;
}

// The call is not added to the owner's own list here. Without an owner, nothing but its
// `cancelled` flag keeps it from running.
std::shared_ptr<ScheduledCall> Engine::ScheduleCall(Component* owner, std::string name, float delay,
                                                    std::function<void()> call) {
  auto c = std::make_shared<ScheduledCall>();
  c->name = std::move(name);
  c->call = std::move(call);
  c->owner = owner;
  double d = std::isfinite(delay) ? std::max(0.0, static_cast<double>(delay)) : 1e300;
  c->due = time_.time + d;
  c->frame = time_.frameCount;
  Book({c->due, ++timerSerial_, nullptr, c});
  return c;
}

void Engine::Book(Timer timer) {
  // Booked while due timers are being run: it cannot be due in this frame, so keep it out of the heap
  // until the phase ends instead of popping and deferring it again.
  if (inResumePhase_) {
    booked_.push_back(std::move(timer));
    return;
  }
  timers_.push_back(std::move(timer));
  // Keeps the earliest timer at the front, where RunResumePhase looks for it.
  std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

// Next-frame waits go on first, then due timers. Timers of stopped sequences and cancelled calls
// are not searched out of the heap but dropped here when they come due.
void Engine::RunResumePhase() {
  const std::uint64_t frame = time_.frameCount;
  if (!nextFrame_.empty()) {
    auto& ready = readyScratch_;
    auto& later = laterScratch_;
    ready.clear();
    later.clear();
    for (auto& s : nextFrame_) {
      if (s->finished || s->wait != detail::WaitKind::kNextFrame) continue;
      (s->waitFrame < frame ? ready : later).push_back(s);
    }
    // Swapped before anything is resumed, so a sequence that waits for the next frame again is
    // appended to nextFrame_ and not to a list being walked.
    nextFrame_.swap(later);
    later.clear();
    for (auto& s : ready)
      if (s->wait == detail::WaitKind::kNextFrame) Resume(s);
    ready.clear();
  }

  // Due waits and calls in due-time order; anything booked in this very frame waits for a later one.
  auto& deferred = deferredScratch_;
  deferred.clear();
  inResumePhase_ = true;
  while (!timers_.empty() && timers_.front().due <= time_.time + kTimeEpsilon) {
    std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
    Timer t = std::move(timers_.back());
    timers_.pop_back();
    if (t.sequence) {
      auto& s = t.sequence;
      if (s->finished || s->wait != detail::WaitKind::kSeconds) continue;
      // A wait of 0 s begun earlier in this frame is already due but must not go on yet. Putting
      // it straight back on the heap would make it the front again and loop forever.
      if (s->waitFrame >= frame) {
        deferred.push_back(std::move(t));
        continue;
      }
      Resume(s);
    } else if (t.call) {
      auto& c = *t.call;
      if (c.cancelled) continue;
      if (c.frame >= frame) {
        deferred.push_back(std::move(t));
        continue;
      }
      // Set before the call runs, so a call that asks about itself or schedules itself again finds
      // the old one gone.
      c.cancelled = true;  // ran: no longer "invoking"
      if (c.owner) {
        if (!c.owner->Alive()) continue;
        // This may drop the owner's reference; the timer still holds the call, so `c` stays valid
        // for the call below.
        std::erase_if(c.owner->calls_, [&](auto& p) { return p.get() == &c; });
      }
      c.call();
    }
  }
  // Must be reset before the loops below, or Book would append to booked_ while it is being
  // walked.
  inResumePhase_ = false;
  for (auto& t : deferred)
    Book(std::move(t));
  deferred.clear();
  for (auto& t : booked_)
    Book(std::move(t));
  booked_.clear();
}

void Engine::RunEndOfFrame() {
  const std::uint64_t frame = time_.frameCount;
  if (endOfFrame_.empty()) return;
  // These scratch lists are shared with RunResumePhase, so the two phases must not run inside each
  // other.
  auto& ready = readyScratch_;
  auto& later = laterScratch_;
  ready.clear();
  later.clear();
  for (auto& s : endOfFrame_) {
    if (s->finished || s->wait != detail::WaitKind::kEndOfFrame) continue;
    (s->waitFrame <= frame ? ready : later).push_back(s);
  }
  endOfFrame_.swap(later);
  later.clear();
  // Waits begun while this phase runs belong to the next frame's end.
  for (auto& s : ready) {
    // A sequence resumed earlier in this loop may have changed this one; if it was stopped, Resume
    // turns it away.
    if (s->wait != detail::WaitKind::kEndOfFrame) continue;
    Resume(s);
  }
  ready.clear();
}

// --- activation -------------------------------------------------------------------------------------------

void Engine::CollectActive(GameObject& object, std::vector<Component*>& out) const {
  // An inactive object cuts off its whole subtree. Its ancestors are not looked at here.
  if (!object.Alive() || !object.activeSelf_) return;
  for (auto& c : object.components_)
    if (c->Alive()) out.push_back(c.get());
  for (auto& child : object.children_)
    CollectActive(*child, out);
}

void Engine::SortByOrder(std::vector<Component*>& list) {
  StableSort(list.begin(), list.end(), [](Component* a, Component* b) {
    return LiveLess(a->order_, a->serial_, b->order_, b->serial_);
  });
}

// Activations nest, as when an OnCreate spawns another object, so each depth has its own lists.
// They are held by pointer, so a reference to an outer one survives growth. Each call needs a
// matching LeaveScratch.
Engine::ActivationScratch& Engine::EnterScratch() {
  if (activationScratch_.size() <= activationDepth_)
    activationScratch_.push_back(std::make_unique<ActivationScratch>());
  return *activationScratch_[activationDepth_++];
}

// Runs every pending OnCreate of the tree before the first OnActivate, so OnActivate can rely on
// its neighbours being created. The batch is kept as references because any hook may destroy
// components further down the list.
void Engine::OnHierarchyActivated(GameObject& object) {
  ActivationScratch& scratch = EnterScratch();
  std::vector<Component*>& batch = scratch.batch;
  std::vector<Ref<Component>>& refs = scratch.refs;
  batch.clear();
  CollectActive(object, batch);
  SortByOrder(batch);
  refs.assign(batch.begin(), batch.end());
  for (auto& r : refs) {
    Component* c = r.Get();
    // OnCreate ran in an earlier activation, or a hook before this one switched the object off. In
    // the second case it is created when the object is next activated.
    if (!c || c->created_ || !c->gameObject().activeInHierarchy()) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (auto& r : refs) {
    Component* c = r.Get();
    if (c && c->created_) Activate(*c);
  }
  refs.clear();  // no reference outlives the activation
  LeaveScratch();
}

// activated_ pairs the hooks: an OnDeactivate follows only after an OnActivate, and neither runs
// twice in a row.
void Engine::Activate(Component& c) {
  if (c.activated_ || !c.enabled_ || !c.Alive() || !c.gameObject().activeInHierarchy()) return;
  c.activated_ = true;
  c.OnActivate();
  if (!c.activated_ || !c.IsActiveAndEnabled()) return;
  // A component that has started goes straight back on the hook lists; a new one has to pass
  // through OnStart first.
  if (c.started_) {
    AddLive(c);
  } else {
    QueueStart(c);
  }
}

void Engine::Deactivate(Component& c) {
  if (!c.activated_) return;
  c.activated_ = false;
  // Taken off the hook lists before OnDeactivate is called. A queued start is left alone, since
  // RunStarts skips inactive components.
  RemoveLive(c);
  c.OnDeactivate();
}

// The top object's own switch is not tested, because it may already be off when this is called.
// Children that are switched off were inactive before and are left out.
void Engine::CollectDeactivating(GameObject& object, std::vector<Component*>& out) {
  for (auto& c : object.components_)
    if (c->Alive()) out.push_back(c.get());
  for (auto& child : object.children_)
    if (child->Alive() && child->activeSelf_) CollectDeactivating(*child, out);
}

void Engine::OnHierarchyDeactivated(GameObject& object) {
  // Everything under `object` that was active in the hierarchy just stopped being so; sequences end too.
  // The lists are the activation's scratch (a pool's recycled copy is deactivated every spawn).
  ActivationScratch& scratch = EnterScratch();
  std::vector<Component*>& batch = scratch.batch;
  std::vector<Ref<Component>>& refs = scratch.refs;
  batch.clear();
  CollectDeactivating(object, batch);
  SortByOrder(batch);
  refs.assign(batch.begin(), batch.end());
  for (auto& r : refs)
    if (Component* c = r.Get()) Deactivate(*c);
  // Sequences end only after every OnDeactivate has run. Disabling a single component goes through
  // Deactivate alone and leaves its sequences running.
  for (auto& r : refs)
    if (Component* c = r.Get()) StopSequences(*c, {}, true);
  refs.clear();
  LeaveScratch();
}

void Engine::OnComponentAttached(Component& c, std::type_index type) {
  ++componentCount_;
  if (!c.type_) c.type_ = Registry::Global().Find(type);
  // Order and serial must be set before the component is activated, since the hook lists are
  // sorted by them. An unregistered type gets order 0.
  c.order_ = c.type_ ? c.type_->executionOrder : 0;
  c.serial_ = NextSerial();
  // On an inactive object OnCreate is put off until OnHierarchyActivated.
  if (!c.gameObject().activeInHierarchy()) return;
  c.created_ = true;
  c.OnCreate();
  Activate(c);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  if (!c.created_ || !c.gameObject().activeInHierarchy()) return;
  if (c.enabled_) {
    Activate(c);
  } else {
    Deactivate(c);
  }
}

// --- objects
// ------------------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  return Adopt(std::move(o), parent);
}

// With no parent, or a dead one, the object becomes a scene root. It is linked in before its hooks
// run, so they see it in its final place.
GameObject* Engine::Adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
  GameObject* raw = root.get();
  if (parent && parent->Alive()) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    raw->parent_ = nullptr;
    raw->inScene_ = true;
    roots_.push_back(std::move(root));
  }
  if (raw->activeInHierarchy()) OnHierarchyActivated(*raw);
  return raw;
}

void Engine::AdoptAll(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<GameObject*> added;
  // All roots join the scene before the first hook runs, so an OnCreate can already find objects
  // of every other root.
  for (auto& r : roots) {
    r->parent_ = nullptr;
    r->inScene_ = true;
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  // One batch: every OnCreate of the scene before any OnActivate.
  std::vector<Component*> batch;
  for (GameObject* r : added)
    CollectActive(*r, batch);
  SortByOrder(batch);
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (!c || c->created_ || !c->gameObject().activeInHierarchy()) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (auto& ref : refs)
    if (Component* c = ref.Get(); c && c->created_) Activate(*c);
}

std::unique_ptr<GameObject> Engine::DetachFromParent(GameObject& object) {
  // From the back: scene teardown destroys the last root first, which keeps it linear.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) -> std::unique_ptr<GameObject> {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->get() == &object) {
        std::unique_ptr<GameObject> out = std::move(*it);
        // A reverse iterator's base() points one past its element, so stepping on once more gives
        // the forward iterator to the element itself.
        list.erase(std::next(it).base());
        return out;
      }
    }
    return nullptr;
  };
  std::unique_ptr<GameObject> out;
  if (object.parent_) {
    out = take(object.parent_->children_);
  } else {
    out = take(roots_);
    if (!out) out = take(survivors_);
  }
  object.parent_ = nullptr;
  object.inScene_ = false;
  object.survivesLoads_ = false;
  return out;
}

// Runs OnDestroy from the parent down. Nothing expires yet, so hooks can still reach the other
// components of the tree through their references.
void Engine::DestroyTree(GameObject& object) {
  object.destroying_ = true;
  for (auto& c : object.components_) {
    if (!c->Alive() || c->destroying_) continue;
    // Set first: from here on StartSequence refuses this component and a nested Destroy of it does
    // nothing.
    c->destroying_ = true;
    KillSequencesOf(*c);
    // A component that never became active had no OnCreate and gets no OnDestroy.
    if (c->created_) c->OnDestroy();
  }
  for (auto& child : object.children_)
    if (child->Alive() && !child->destroying_) DestroyTree(*child);
}

void Engine::Destroy(GameObject* object) {
  if (!object || !object->Alive() || object->destroying_) return;
  if (object->activeInHierarchy()) {
    OnHierarchyDeactivated(*object);
  }
  // Asked again because an OnDeactivate hook may itself have destroyed this object.
  if (!object->Alive() || object->destroying_) return;
  DestroyTree(*object);
  // Expire every token of the tree: references read as none from here on.
  std::function<void(GameObject&)> expire = [&](GameObject& o) {
    for (auto& c : o.components_) {
      RemoveLive(*c);
      Forget(*c);
      c->Expire();
    }
    for (auto& child : o.children_)
      expire(*child);
    o.Expire();
  };
  expire(*object);
  // The memory is kept for now, since a hook pass or a caller further up may still hold a plain
  // pointer into the tree.
  if (auto owned = DetachFromParent(*object)) graveyard_.push_back(std::move(owned));
}

void Engine::Destroy(Component* c) {
  if (!c || !c->Alive() || c->destroying_) return;
  Deactivate(*c);
  c->destroying_ = true;
  KillSequencesOf(*c);
  if (c->created_) c->OnDestroy();
  RemoveLive(*c);
  Forget(*c);
  c->Expire();
  auto& list = c->gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || !object->Alive()) return;
  // Holding a reference lets the object be destroyed earlier by other means; the call then does
  // nothing. The delay runs on scaled time.
  Ref<GameObject> ref(object);
  ScheduleCall(nullptr, "Destroy", delay, [this, ref] {
    if (GameObject* o = ref.Get()) Destroy(o);
  });
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->Alive()) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad: '" + object->Path() + "' is not a root; moved to the roots");
    object->SetParent(nullptr, true);
  }
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == object) {
      // DoLoad empties roots_ only, so moving the object to the other list is what saves it. An
      // object already there is not found and just keeps its flag.
      survivors_.push_back(std::move(*it));
      roots_.erase(it);
      break;
    }
  }
  object->survivesLoads_ = true;
}

// Only roots carry the flag, so a child asks its topmost ancestor.
bool Engine::SurvivesLoads(const GameObject& object) const {
  const GameObject* o = &object;
  while (o->parent_)
    o = o->parent_;
  return o->survivesLoads_;
}

// --- lookups -----------------------------------------------------------------------------------------------

namespace {
// Returning false ends the whole walk. A dead object, or an inactive one in kActiveOnly mode,
// returns true, so its subtree is skipped and the walk goes on.
bool VisitObjects(GameObject& o, FindMode mode, const std::function<bool(GameObject&)>& visit) {
  if (!o.Alive()) return true;
  if (mode == FindMode::kActiveOnly && !o.activeSelf()) return true;
  if (!visit(o)) return false;
  for (std::size_t i = 0; i < o.childCount(); ++i)
    if (!VisitObjects(*o.child(i), mode, visit)) return false;
  return true;
}
}  // namespace

void Engine::ForEachObject(FindMode mode, const std::function<bool(GameObject&)>& visit) const {
  // Walked by index with the size read anew each time, so a visitor may add roots.
  for (auto* list : {&roots_, &survivors_})
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!VisitObjects(*(*list)[i], mode, visit)) return;
}

void Engine::ForEachComponent(FindMode mode, const std::function<bool(Component&)>& visit) const {
  ForEachObject(mode, [&](GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      if (c->Alive() && !visit(*c)) return false;
    }
    return true;
  });
}

// For "/Canvas/Levels" the leading slash is dropped, "Canvas" is looked up among the roots, and
// the rest is left to that object's Find.
GameObject* Engine::FindObject(std::string_view path) const {
  while (!path.empty() && path.front() == '/')
    path.remove_prefix(1);
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  GameObject* root = FindAmong(roots_, first);
  // A root of the current scene wins over a survivor of the same name.
  if (!root) root = FindAmong(survivors_, first);
  if (!root) return nullptr;
  return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject(FindMode::kActiveOnly, [&](GameObject& o) {
    if (o.CompareTag(tag) && o.activeInHierarchy()) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachObject(FindMode::kActiveOnly, [&](GameObject& o) {
    if (o.CompareTag(tag) && o.activeInHierarchy()) out.push_back(&o);
    return true;
  });
  return out;
}

// Scene roots come first, then survivors: with three scene roots, index 4 is survivors_[1]. The
// index must be below the sum of both.
GameObject* Engine::root(std::size_t index) const {
  return index < roots_.size() ? roots_[index].get() : survivors_[index - roots_.size()].get();
}

// Counts the living roots of the same name that come before this one in its list. With roots A, B,
// A the second A has index 1. An unlisted root gives 0.
int Engine::RootSiblingIndex(const GameObject& root) const {
  for (auto* list : {&roots_, &survivors_}) {
    int index = 0;
    for (auto& o : *list) {
      if (o.get() == &root) return index;
      if (o->Alive() && o->name() == root.name()) ++index;
    }
  }
  return 0;
}

// --- time, screen
// -----------------------------------------------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  // NaN fails the comparison too and becomes 0, which halts fixed steps and timers.
  if (!(scale >= 0)) scale = 0;
  time_.timeScale = scale;
}

void Engine::SetScreenSize(int width, int height) {
  config_.screenWidth = std::max(1, width);
  config_.screenHeight = std::max(1, height);
}

// --- scenes
// ---------------------------------------------------------------------------------------------------

void Engine::AddToBuildList(std::string name) {
  // A name is listed once, so its build index is unambiguous.
  if (SceneIndex(name) < 0) config_.buildList.push_back(std::move(name));
}

int Engine::SceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < config_.buildList.size(); ++i)
    if (config_.buildList[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {
std::string BuildListText(const std::vector<std::string>& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size(); ++i)
    s += (i ? ", " : "") + std::to_string(i) + " " + list[i];
  return s;
}
}  // namespace

bool Engine::LoadScene(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene '" + std::string(name) + "' in the build list (" +
               BuildListText(config_.buildList) + ")");
    return false;
  }
  return LoadScene(index);
}

// Only queues the request; the current scene lives on until RunLoads at the end of the frame. True
// means accepted, not loaded.
bool Engine::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(config_.buildList.size())) {
    Log::Error("LoadScene: no scene at build index " + std::to_string(index) + " (" +
               BuildListText(config_.buildList) + ")");
    return false;
  }
  loads_.push_back({index, nullptr});
  return true;
}

// Returns null for an unknown scene. Awaiting a null load does not suspend.
std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadSceneAsync: no scene '" + std::string(name) + "' in the build list (" +
               BuildListText(config_.buildList) + ")");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int index) {
  if (index < 0 || index >= static_cast<int>(config_.buildList.size())) {
    Log::Error("LoadSceneAsync: no scene at build index " + std::to_string(index) + " (" +
               BuildListText(config_.buildList) + ")");
    return nullptr;
  }
  auto op = std::make_shared<AsyncLoad>();
  op->sceneIndex = index;
  op->sceneName = config_.buildList[static_cast<std::size_t>(index)];
  loads_.push_back({index, op});
  return op;
}

void Engine::RunLoads() {
  // One load completes per frame at most; the rest wait their turn in request order.
  while (!loads_.empty()) {
    PendingLoad& next = loads_.front();
    if (next.async) {
      AsyncLoad& op = *next.async;
      static constexpr float kSteps[] = {0.3f, 0.6f, 0.9f};
      if (op.progress < 0.9f) {
        // Progress rises by one step a frame: 0.3, 0.6, 0.9. The scene is therefore loaded on the
        // fourth call at the earliest.
        op.progress = kSteps[std::min(op.framesElapsed, 2)];
        ++op.framesElapsed;
        return;
      }
      // A load held back here also holds up every request queued behind it.
      if (!op.allowSceneActivation) return;
    }
    // Taken off the queue before DoLoad, since hooks of the new scene may queue further loads and
    // move the entries.
    PendingLoad load = std::move(next);
    loads_.erase(loads_.begin());
    DoLoad(load.index);
    if (load.async) {
      // Set even when the build failed; lastLoadError_ tells the difference.
      load.async->progress = 1.0f;
      load.async->isDone = true;
    }
    // Sequences awaiting this load (or one that is already done) go on now.
    std::vector<std::shared_ptr<detail::SequenceState>> ready;
    std::vector<std::shared_ptr<detail::SequenceState>> still;
    for (auto& s : loadWaits_) {
      if (s->finished || s->wait != detail::WaitKind::kLoad) continue;
      (s->load == load.async.get() || !s->load ? ready : still).push_back(s);
    }
    // Stored before anything is resumed, so a sequence that goes on to await another load is added
    // to the new list.
    loadWaits_ = std::move(still);
    for (auto& s : ready) {
      s->load = nullptr;
      Resume(s);
    }
    return;
  }
}

// Loads at once without the queue. DoLoad frees the old scene's objects, so this must be called
// outside the hook passes.
bool Engine::LoadSceneNow(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0) {
    Log::Error("LoadScene: no scene '" + std::string(name) + "' in the build list (" +
               BuildListText(config_.buildList) + ")");
    return false;
  }
  DoLoad(index);
  return lastLoadError_.empty();
}

// Survivors are left alone. The old scene is destroyed and freed completely before the new one is
// built, so the two never exist side by side.
void Engine::DoLoad(int index) {
  const std::string& name = config_.buildList[static_cast<std::size_t>(index)];
  while (!roots_.empty()) {
    GameObject* o = roots_.back().get();
    if (o->Alive()) {
      Destroy(o);
    } else {
      graveyard_.push_back(std::move(roots_.back()));
      roots_.pop_back();
    }
  }
  graveyard_.clear();
  componentGraveyard_.clear();
  // Set before the build, so the new scene's OnCreate hooks already read the new name.
  activeScene_ = name;
  lastLoadError_.clear();
  // A broken scene does not end the program: the error is kept and logged, and the engine goes on
  // with just the survivors. Modules are told in either case.
  try {
    content_->BuildScene(name);
  } catch (const std::exception& e) {
    lastLoadError_ = e.what();
    Log::Error(std::string("scene '") + name + "' not loaded: " + e.what());
  }
  time_.timeSinceLevelLoad = 0;
  for (std::size_t i = 0; i < modules_.size(); ++i)
    modules_[i]->OnSceneLoaded();
}

// --- awaitables
// ----------------------------------------------------------------------------------------------

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  // The state is set by StartSequence, so these awaits work only in a coroutine started through
  // the engine.
  auto* s = h.promise().state;
  s->engine->WaitSecondsFor(*s, seconds);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  auto* s = h.promise().state;
  s->engine->WaitNextFrameFor(*s);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
  auto* s = h.promise().state;
  s->engine->WaitEndOfFrameFor(*s);
}
// A null or finished load does not suspend. The finished load has already had its turn in
// RunLoads, so a wait for it would not be woken by that load.
bool WaitLoad::await_ready() const noexcept {
  return !load || load->isDone;
}
void WaitLoad::await_suspend(Sequence::Handle h) const {
  auto* s = h.promise().state;
  s->engine->WaitLoadFor(*s, load);
}

}  // namespace engine
