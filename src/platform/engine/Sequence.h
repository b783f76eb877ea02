#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
//   engine::Sequence Blink(int times) {
//     for (int i = 0; i < times; ++i) {
//       light.enabled = !light.enabled;
//       co_await engine::WaitSeconds{0.1f};
//     }
//   }
//   StartSequence("Blink", Blink(3));
//
// Contract:
// - A Sequence does nothing until Component::StartSequence hands it to the engine, which then runs its
//   first step at once, before StartSequence returns (the caller relies on that step having happened).
// - Awaitables, only inside a Sequence:
//     WaitSeconds{s}  resumes in the first frame in which at least s seconds of *scaled* time have passed
//                     since the wait began (time scale 0 holds it); never in the frame it began, so a
//                     zero wait resumes in the next frame.
//     NextFrame{}     resumes in the next frame's resume phase (after Tick).
//     EndOfFrame{}    resumes at the end of the current frame, after drawing; a wait begun in that phase
//                     resumes at the end of the next frame.
//     WaitLoad{op}    resumes right after the asynchronous scene load `op` completes (at once if done).
// - Awaitables of a Sequence must be trivially destructible: g++ 12 may run a co_await operand's destructor
//   twice (a reference-counted member would be released twice).
// - Stopping (by name, all, owner destroyed, owner's object deactivated) ends a sequence: a waiting one is
//   destroyed at once (its locals' destructors run); one that stops itself ends at its next wait.
// - An exception escaping a sequence is logged with the sequence's name and ends that sequence only.
#include <coroutine>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Engine;
class Component;
struct AsyncLoad;

namespace detail {
struct SequenceState;

// Coroutine frames and sequence states come from free lists kept by size (one thread's each): a shot, a
// decal or an effect starts a sequence, and once the lists hold enough blocks the steady frame allocates
// nothing for them.
void* SequenceBlock(std::size_t size);
void FreeSequenceBlock(void* block, std::size_t size) noexcept;

template <class T>
struct SequenceAllocator {
  using value_type = T;
  SequenceAllocator() = default;
  template <class U>
  SequenceAllocator(const SequenceAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(SequenceBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeSequenceBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SequenceAllocator<U>&) const {
    return true;
  }
};
}  // namespace detail

class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    // User-declared so the promise is never an aggregate initialised from the coroutine's arguments.
    promise_type() = default;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size) { return detail::SequenceBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeSequenceBlock(frame, size);
    }

    detail::SequenceState* state = nullptr;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Holds a plain pointer on purpose: g++ 12 can destroy a co_await operand twice, so every awaitable here
// is trivially destructible. The engine keeps the load alive until it completes.
struct WaitLoad {
  explicit WaitLoad(const std::shared_ptr<AsyncLoad>& op) : load(op.get()) {}
  AsyncLoad* load = nullptr;
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

namespace detail {

enum class WaitKind { kNone, kSeconds, kNextFrame, kEndOfFrame, kLoad };

struct SequenceState {
  Engine* engine = nullptr;
  Component* owner = nullptr;
  std::string name;
  Sequence::Handle handle;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  WaitKind wait = WaitKind::kNone;
  std::uint64_t waitFrame = 0;
  AsyncLoad* load = nullptr;
};

}  // namespace detail
}  // namespace engine
