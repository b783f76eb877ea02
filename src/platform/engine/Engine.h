#pragma once
// The engine: the object store, the frame loop, time, sequences, scheduled calls, scenes and modules.
//
// One frame (Frame()) runs, in this order:
//   1. input snapshot (modules' OnInput)
//   2. pending OnStarts
//   3. fixed steps: while at least one fixed step of scaled time is owed, FixedTick, then modules'
//      OnFixedStep (physics and trigger events). None while the time scale is 0.
//   4. Tick
//   5. resumed sequences (NextFrame, then due waits and scheduled calls in due-time order)
//   6. LateTick, then modules' OnLateFrame
//   7. GUI pass (OnGui)
//   8. drawing (modules' OnDraw)
//   9. end-of-frame sequences
//  10. freeing of destroyed objects
//  11. completion of scene loads (old scene destroyed, new one created and activated; time since the level
//      loaded reset; sequences awaiting the load resumed)
// Changes made while a pass walks the scene are safe: destroyed things are skipped at once, components that
// become ready wait for the next start pass, objects are freed only in phase 10.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Module.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace engine {

// An asynchronous scene load. `progress` rises over three frames (0.3, 0.6, then exactly 0.9; assigned,
// never accumulated) and holds at 0.9 until `allowSceneActivation` is set; the load then completes at the
// end of that frame like a synchronous one, `progress` becomes 1 and `isDone` true.
struct AsyncLoad {
  std::string sceneName;
  int sceneIndex = -1;
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  int framesElapsed = 0;
};

// A scheduled call, owned by its component (or by the engine for delayed destruction).
struct ScheduledCall {
  std::string name;
  std::function<void()> call;
  Component* owner = nullptr;
  double due = 0;
  std::uint64_t frame = 0;
  bool cancelled = false;
};

enum class FindMode { kActiveOnly, kIncludeInactive };

struct EngineConfig {
  std::vector<std::string> buildList{"Boot", "Menus", "StoryOne_Levels", "StoryTwo_Levels"};
  std::uint32_t seed = 1;
  int screenWidth = 1280;
  int screenHeight = 720;
};

class Content;
struct Template;
struct TemplateRef;

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Runs one frame of `unscaledDt` real seconds (capped at time().maximumDeltaTime).
  void Frame(float unscaledDt);

  // --- objects --------------------------------------------------------------------------------------------
  // A new empty object, active, at the end of `parent`'s children (or of the scene's roots).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Adds a finished, inactive-built tree (the loader's path) under `parent` or the roots, then activates it
  // as one batch (OnCreate for all, then OnActivate) if it is active in the hierarchy.
  GameObject* Adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
  // Creates a template's objects under `parent` (or the roots), placed at `position`/`rotation` in world
  // space when given (else the template's own placement). OnCreate and OnActivate of the new objects have run
  // when it returns. Returns nullptr (logged) for an empty reference.
  GameObject* Instantiate(const TemplateRef& ref, GameObject* parent = nullptr,
                          std::optional<math::Vec3> position = std::nullopt,
                          std::optional<math::Quat> rotation = std::nullopt);
  GameObject* Instantiate(const Template& t, GameObject* parent = nullptr,
                          std::optional<math::Vec3> position = std::nullopt,
                          std::optional<math::Quat> rotation = std::nullopt);
  // Adopts several finished roots as one activation batch (a scene's objects).
  void AdoptAll(std::vector<std::unique_ptr<GameObject>> roots);
  // Destruction takes effect at once (hooks, OnDestroy, references read as none, sequences and calls end);
  // memory is freed at the end of the frame. Destroying twice or a null pointer is harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys after `delay` scaled seconds (the scheduled destruction ends if the object is destroyed first).
  void Destroy(GameObject* object, float delay);
  // Keeps a root object (moved to the roots if needed) through scene loads.
  void DontDestroyOnLoad(GameObject* object);
  bool SurvivesLoads(const GameObject& object) const;

  // --- lookups (scene order: depth-first over the scene's roots, surviving objects last) -----------------
  template <class T>
  T* FindFirst(FindMode mode = FindMode::kActiveOnly) const {
    T* found = nullptr;
    ForEachComponent(mode, [&](Component& c) {
      if (!found) found = dynamic_cast<T*>(&c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAll(FindMode mode = FindMode::kActiveOnly) const {
    std::vector<T*> out;
    ForEachComponent(mode, [&](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits every live component (enabled or not) of the objects `mode` admits; stop by returning false.
  void ForEachComponent(FindMode mode, const std::function<bool(Component&)>& visit) const;
  void ForEachObject(FindMode mode, const std::function<bool(GameObject&)>& visit) const;
  // An object by its path from a root ("Canvas/Levels/Button[1]"); inactive ones included.
  GameObject* FindObject(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  std::size_t rootCount() const { return roots_.size() + survivors_.size(); }
  GameObject* root(std::size_t index) const;

  // --- time
  // -------------------------------------------------------------------------------------------------
  const Time& time() const { return time_; }
  // Negative values are clamped to 0.
  void SetTimeScale(float scale);

  // --- scenes
  // ----------------------------------------------------------------------------------------------- Scene
  // files, templates and data assets (see Content.h).
  Content& content() const { return *content_; }
  const std::vector<std::string>& buildList() const { return config_.buildList; }
  // Lists a scene after the game's own (a test's level, read from a file of its own: Content::AddSceneFile).
  // A name already listed keeps its place.
  void AddToBuildList(std::string name);
  int SceneIndex(std::string_view name) const;
  // Takes effect at the end of the current frame. Unknown names or indices are logged and change nothing
  // (the return value says whether a load was booked).
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // See AsyncLoad. Returns nullptr (logged) for an unknown scene.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  // Loads at once, outside any frame (start-up and tests). Returns false (logged) when the scene is unknown
  // or its content is broken; the engine is then left with an empty scene.
  bool LoadSceneNow(std::string_view name);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return SceneIndex(activeScene_); }
  bool loadPending() const { return !loads_.empty(); }
  // The last content error met by a scene load (empty when the last load succeeded).
  const std::string& lastLoadError() const { return lastLoadError_; }

  // --- random, screen, quit
  // ------------------------------------------------------------------------------------
  Random& random() { return random_; }
  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void SetScreenSize(int width, int height);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- modules
  // ----------------------------------------------------------------------------------------------
  template <class M>
  M& Get() {
    auto it = moduleIndex_.find(typeid(M));
    if (it != moduleIndex_.end()) return static_cast<M&>(*it->second);
    auto m = std::make_unique<M>(*this);
    M& ref = *m;
    moduleIndex_.emplace(typeid(M), m.get());
    modules_.push_back(std::move(m));
    return ref;
  }
  template <class M>
  M* Find() const {
    auto it = moduleIndex_.find(typeid(M));
    return it == moduleIndex_.end() ? nullptr : static_cast<M*>(it->second);
  }

  // --- used by Component, GameObject and the awaitables
  // ------------------------------------------------------
  void OnHierarchyActivated(GameObject& object);
  void OnHierarchyDeactivated(GameObject& object);
  void OnComponentAttached(Component& component, std::type_index type);
  // Index among the roots of the same name (for paths).
  int RootSiblingIndex(const GameObject& root) const;
  void OnComponentEnabledChanged(Component& component);
  void StartSequence(Component& owner, std::string name, Sequence sequence);
  void WaitSecondsFor(detail::SequenceState& state, float seconds);
  void WaitNextFrameFor(detail::SequenceState& state);
  void WaitEndOfFrameFor(detail::SequenceState& state);
  void WaitLoadFor(detail::SequenceState& state, AsyncLoad* load);
  void StopSequences(Component& owner, std::string_view name, bool all);
  std::shared_ptr<ScheduledCall> ScheduleCall(Component* owner, std::string name, float delay,
                                              std::function<void()> call);
  std::vector<std::unique_ptr<GameObject>>& rootsForBuild() { return roots_; }
  std::uint64_t NextSerial() { return ++serial_; }

 private:
  struct LiveEntry {
    int order;
    std::uint64_t serial;
    Component* component;
  };
  struct Timer {
    double due;
    std::uint64_t serial;
    std::shared_ptr<detail::SequenceState> sequence;
    std::shared_ptr<ScheduledCall> call;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const {
      return a.due != b.due ? a.due > b.due : a.serial > b.serial;
    }
  };
  struct PendingLoad {
    int index;
    std::shared_ptr<AsyncLoad> async;
  };

  void RunStarts();
  void RunFixedSteps();
  enum HookIndex { kTickHook, kLateHook, kFixedHook, kGuiHook, kHookCount };
  template <class Hook>
  void RunLive(HookIndex index, Hook hook);
  void RunResumePhase();
  void Book(Timer timer);
  void RunEndOfFrame();
  void RunLoads();
  void DoLoad(int index);
  void Resume(const std::shared_ptr<detail::SequenceState>& state);
  void Finish(detail::SequenceState& state);
  void KillSequencesOf(Component& component);
  void AddLive(Component& component);
  void RemoveLive(Component& component);
  void Forget(Component& component);
  void QueueStart(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  void DestroyTree(GameObject& object);
  void CollectActive(GameObject& object, std::vector<Component*>& out) const;
  static void CollectDeactivating(GameObject& object, std::vector<Component*>& out);
  static void SortByOrder(std::vector<Component*>& list);

 public:
  // Takes `object` out of its parent's children (or the roots); the caller owns it.
  std::unique_ptr<GameObject> DetachFromParent(GameObject& object);

 private:
  const std::shared_ptr<detail::SequenceState>* FindState(detail::SequenceState& state) const;

  EngineConfig config_;
  Time time_;
  Random random_;
  double fixedAccumulator_ = 0;
  std::uint64_t serial_ = 0;
  bool quitRequested_ = false;
  bool inStartPass_ = false;

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::unique_ptr<GameObject>> survivors_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;

  // One list per per-frame hook, sorted by (order, serial). Entries added during a pass wait in `add`;
  // removed ones leave a hole; both are settled after the pass.
  struct HookList {
    std::vector<LiveEntry> live;
    std::vector<LiveEntry> add;
    bool holes = false;
  };
  HookList hooks_[kHookCount];
  void Settle(HookList& list) const;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startScratch_;  // the round being started, kept for its capacity
  // Scratch of OnHierarchyActivated and OnHierarchyDeactivated, one pair per nesting level (a component's
  // OnCreate or OnActivate may activate another hierarchy), kept so that spawning from a pool allocates
  // nothing.
  struct ActivationScratch {
    std::vector<Component*> batch;
    std::vector<Ref<Component>> refs;
  };
  std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
  std::size_t activationDepth_ = 0;
  // The scratch of the (de)activation now starting, one level deeper; LeaveScratch() at its end.
  ActivationScratch& EnterScratch();
  void LeaveScratch() { --activationDepth_; }

  std::vector<Timer> timers_;  // a heap ordered by TimerLater
  std::uint64_t timerSerial_ = 0;
  std::vector<Timer> booked_;
  bool inResumePhase_ = false;
  std::vector<std::shared_ptr<detail::SequenceState>> nextFrame_;
  std::vector<std::shared_ptr<detail::SequenceState>> endOfFrame_;
  std::vector<std::shared_ptr<detail::SequenceState>> loadWaits_;
  // Scratch of the resume and end-of-frame phases, kept so that a steady frame allocates nothing.
  std::vector<std::shared_ptr<detail::SequenceState>> readyScratch_, laterScratch_;
  std::vector<Timer> deferredScratch_;
  // The wait lists above and the hook lists keep room for every component that exists (that has run a
  // sequence), taken when the components are made: how many of them are active or waiting at once then
  // never makes a steady frame allocate, whether or not the frames before ever reached that many.
  std::size_t componentCount_ = 0;
  std::size_t sequenceOwners_ = 0;

  std::unique_ptr<Content> content_;
  std::string activeScene_;
  std::vector<PendingLoad> loads_;
  std::string lastLoadError_;

  std::vector<std::unique_ptr<Module>> modules_;
  std::map<std::type_index, Module*> moduleIndex_;
};

}  // namespace engine
