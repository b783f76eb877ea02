#pragma once
// Plays a scenario (a designer's or tester's script, JSON) against a headless session and builds the
// report. The file format and its rules are in the README ("Scenarios").
//
// Exit codes: 0 every expectation held, 1 at least one failed (or an `until` timed out, which ends the
// run), 2 bad input: a malformed scenario, an unknown step kind, target, field or operation (the message
// names it; the run stops there).
//
// The whole scenario is checked for shape before the first frame, so a typo in step 30 does not cost the
// 29 steps before it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless/Session.h"
#include "app/headless/Targets.h"

namespace headless {

struct Failure {
  int step = -1;
  std::string what;
  engine::Json expected;
  engine::Json actual;
};

class ScenarioRunner {
 public:
  explicit ScenarioRunner(Session& session);

  // Runs `scenario` (already applied: the runner seeds, writes the store and loads the start scene itself).
  // Returns the exit code; `report` receives the report object. `folder` is where the scenario file is: the
  // scene files it names under "scenes" are found from there.
  int Run(const engine::Json& scenario, engine::Json& report, const std::filesystem::path& folder = {});
  // Checks a scenario's shape and every step without running any (throws BadInput naming the fault).
  // Scene files under "scenes" are looked for from `folder`.
  void Validate(const engine::Json& scenario, const std::filesystem::path& folder = {});

  // --- used by step kinds ---------------------------------------------------------------------------------
  Session& session() { return session_; }
  engine::Engine& engine() { return session_.engine(); }
  Targets& targets() { return targets_; }
  void RunFrames(int count);
  int FramesFor(double seconds) const;
  void AddFailure(Failure failure) { failures_.push_back(std::move(failure)); }
  // Evaluates an expectation object ({"store": ..., "field": ...}); appends what does not hold.
  void Check(const engine::Json& expectations, int step, std::vector<Failure>& out);
  // Converts a JSON value into a field through the live scene (references as target strings).
  void WriteField(const Resolved& target, const engine::Json& value, const std::string& where);

  // A step kind: validates its step object (throw BadInput) when `run` is false, runs it when true.
  using StepKind = std::function<void(ScenarioRunner&, const engine::Json& step, int index, bool run)>;
  static std::map<std::string, StepKind>& StepKinds();
  // An expectation kind ("store", "field", ...).
  using ExpectKind =
      std::function<void(ScenarioRunner&, const engine::Json& value, int step, std::vector<Failure>&)>;
  static std::map<std::string, ExpectKind>& ExpectKinds();

 private:
  static std::string KindOf(const engine::Json& step, const std::string& at);
  // The scenes a scenario brings along ("scenes": files from `folder`), by name (the file's stem).
  std::map<std::string, std::filesystem::path> OwnScenes(const engine::Json& scenario,
                                                         const std::filesystem::path& folder);
  void Prepare(const engine::Json& scenario, const std::filesystem::path& folder);
  engine::Json BuildReport(bool ok) const;

  Session& session_;
  Targets targets_;
  std::vector<Failure> failures_;
  std::map<std::string, engine::Json> recorded_;
  std::uint64_t logMark_ = 0;
  bool stopped_ = false;

  friend void RegisterCoreSteps();
};

// A number that fits a float (finite, at most 3.4e38 either way); a larger one is bad input naming `what`.
float RequireFloat(const engine::Json& value, const std::string& what);
// Throws BadInput naming the first key of `step` that is not in `keys` (a step of kind `kind`).
void OnlyKeys(const engine::Json& step, std::initializer_list<const char*> keys, const std::string& kind);
// A JSON value as the report shows it, for messages.
std::string Describe(const engine::Json& value);
// Numbers equal within a relative 1e-4 (floats travel through text), everything else exactly.
bool JsonMatches(const engine::Json& expected, const engine::Json& actual);

}  // namespace headless
