/*
 * Supplies a component that writes each lifecycle call it receives to one shared journal, so a
 * test can compare the order of engine callbacks with an expected list of strings. Tick counts
 * stay on the component itself and reach the journal only on request.
 */
#pragma once
// Small components that record what the engine does to them.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {

// The static sits in an inline function, so all test sources share one list. Nothing here empties
// it; a test clears it just before the events it compares.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::Component {
 public:
  // The id comes in through the constructor because the create entry already needs it.
  explicit Recorder(std::string name = "") : id(std::move(name)) {}
  std::string id;
  bool recordTicks = false;
  void OnCreate() override { Journal().push_back(id + ".create"); }
  void OnActivate() override { Journal().push_back(id + ".activate"); }
  void OnDeactivate() override { Journal().push_back(id + ".deactivate"); }
  void OnStart() override { Journal().push_back(id + ".start"); }
  void Tick() override {
    ++ticks;
    if (recordTicks) Journal().push_back(id + ".tick");
  }
  void LateTick() override {
    if (recordTicks) Journal().push_back(id + ".late");
  }
  void FixedTick() override { ++fixedTicks; }
  void OnDestroy() override { Journal().push_back(id + ".destroy"); }
  int ticks = 0;
  int fixedTicks = 0;
};

inline Recorder* AddRecorder(engine::GameObject& o, std::string id) {
  return o.AddComponent<Recorder>(std::move(id));
}

}  // namespace enginetest
