/*
 * Plays a JSON scenario against a session and turns the outcome into a JSON report and an exit
 * code. Step kinds and expectation kinds are functions kept in two process-wide tables; a step's
 * function is called once with `run` false, to check its shape, and later with `run` true, to act.
 * Run sets the order: Validate goes over the whole scenario, Prepare then sets up scenes, seed,
 * store and ads and loads the start scene, and the steps play last. Bad input travels up to Run as
 * a BadInput exception, while an unmet expectation is added to failures_ and does not by itself
 * end the run.
 */
#include "app/headless/ScenarioRunner.h"

#include "platform/ads/AdsModule.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/analytics/Expected.h"
#include "platform/analytics/MatchInOrder.h"
#include "platform/analytics/RecordingSink.h"
#include "platform/engine/Content.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/store/DefaultStore.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "services/Settings.h"

namespace headless {

using engine::Json;

// Refuses a misspelt key instead of ignoring it. In {"until": {...}, "timout": 3} the kind is
// still found, and without this check the wait would quietly use its default of 10 s.
void OnlyKeys(const Json& step, std::initializer_list<const char*> keys, const std::string& kind) {
  for (auto it = step.begin(); it != step.end(); ++it) {
    bool known = false;
    for (const char* k : keys)
      known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : keys)
        list += (list.empty() ? "" : ", ") + std::string(k);
      throw BadInput("a \"" + kind + "\" step has no key '" + it.key() + "' (keys: " + list + ")");
    }
  }
}

float RequireFloat(const Json& value, const std::string& what) {
  // The range is tested on the double, before the conversion, because converting a double beyond
  // float's range is undefined: 1e38 passes, 1e39 is refused. Writing the test as !(x <= max) also
  // refuses NaN, for which every such comparison is false.
  if (!value.is_number() ||
      !(std::abs(value.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw BadInput(what + " takes a number of at most 3.4e38 either way, got " + value.dump());
  return value.get<float>();
}

std::string Describe(const Json& value) {
  return value.dump();
}

bool JsonMatches(const Json& expected, const Json& actual) {
  if (expected.is_number() && actual.is_number()) {
    if (expected.is_number_integer() && actual.is_number_integer()) return expected == actual;
    double e = expected.get<double>();
    double a = actual.get<double>();
    return std::abs(e - a) <= 1e-4 * std::max(1.0, std::abs(e));
  }
  // Compared element by element so that the number tolerance also holds inside nested arrays.
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (!JsonMatches(expected[i], actual[i])) return false;
    return true;
  }
  // Objects end up here too, so numbers inside an object get no tolerance.
  return expected == actual;
}

namespace {

// Live resolution for `set` and `call`, with "#Type" meaning the first active component of that type.
class RunnerResolver : public engine::LiveResolver {
 public:
  RunnerResolver(engine::Engine& e, const Targets& targets) : LiveResolver(e), targets_(targets) {}
  engine::Component* FindFirstOfType(std::string_view typeName) override {
    return targets_.FirstActive(typeName);
  }

 private:
  // Borrowed: the Targets must outlive the resolver, which `call` and WriteField create for a
  // single use.
  const Targets& targets_;
};

Json StoreValue(const store::KeyValueStore::Entry& e) {
  switch (e.kind) {
    case store::KeyValueStore::Entry::Kind::kInt:
      return e.intValue;
    case store::KeyValueStore::Entry::Kind::kFloat:
      return e.floatValue;
    case store::KeyValueStore::Entry::Kind::kText:
      return e.text;
  }
  // Reached only when `kind` holds none of the three values above.
  return nullptr;
}

double RequireSeconds(const Json& v, const std::string& what) {
  // The type test has to come first, since get<double>() throws the JSON library's own exception
  // on a non-number, which Run does not catch.
  if (!v.is_number() || v.get<double>() < 0 || !std::isfinite(v.get<double>()))
    throw BadInput(what + " must be a number of seconds >= 0, got " + v.dump());
  return v.get<double>();
}

// The target an expectation names, as an object (a referenced object or widget counts as its object).
engine::GameObject* ObjectOf(const Resolved& r) {
  return r.object;
}

}  // namespace

// --- kinds ----------------------------------------------------------------------------------------------

std::map<std::string, ScenarioRunner::StepKind>& ScenarioRunner::StepKinds() {
  // Created on first use, so the table exists whenever another file registers a kind. It is shared
  // by all runners in the process.
  static std::map<std::string, StepKind> kinds;
  return kinds;
}

std::map<std::string, ScenarioRunner::ExpectKind>& ScenarioRunner::ExpectKinds() {
  static std::map<std::string, ExpectKind> kinds;
  return kinds;
}

void RegisterWidgetSteps();
void RegisterLevelSteps();

void RegisterCoreSteps() {
  auto& steps = ScenarioRunner::StepKinds();
  auto& expects = ScenarioRunner::ExpectKinds();
  // Every runner's constructor calls this, and a filled table means the work is done. A kind added
  // from elsewhere must therefore come after the first runner exists, or be registered by a call
  // from here; otherwise the core kinds would be left out.
  if (!steps.empty()) return;
  // Assigning to a name already in the table replaces its function, so a core kind below wins over
  // one of the same name registered here.
  RegisterWidgetSteps();
  RegisterLevelSteps();

  steps["run"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"run"}, "run");
    double s = RequireSeconds(step["run"], "\"run\"");
    if (run) r.RunFrames(r.FramesFor(s));
  };
  steps["frames"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"frames"}, "frames");
    const Json& f = step["frames"];
    // The upper bound also keeps the value within what get<int>() below can hold.
    if (!f.is_number_integer() || f.get<long long>() < 0 || f.get<long long>() > 10'000'000)
      throw BadInput("\"frames\" must be a whole number of frames >= 0, got " + f.dump());
    if (run) r.RunFrames(f.get<int>());
  };
  // Plays one frame, then checks, up to the timeout, so a condition that already holds still costs
  // a frame. With a timeout of 0.1 s and 60 steps a second there are 6 tries. Misses from earlier
  // tries are dropped; only those of the last try are reported.
  steps["until"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"until", "timeout"}, "until");
    if (!step["until"].is_object() || step["until"].empty())
      throw BadInput("\"until\" takes an expectation object, e.g. {\"scene\": \"Menus\"}");
    double timeout = step.contains("timeout") ? RequireSeconds(step["timeout"], "\"timeout\"") : 10.0;
    // Only the names can be checked ahead of time. Expectation functions have no dry run, so a
    // value of the wrong type is found when Check first evaluates it.
    for (auto it = step["until"].begin(); it != step["until"].end(); ++it)
      if (!ScenarioRunner::ExpectKinds().count(it.key()))
        throw BadInput("unknown expectation '" + it.key() + "'");
    if (!run) return;
    int limit = r.FramesFor(timeout);
    std::vector<Failure> last;
    for (int i = 0; i < limit; ++i) {
      r.RunFrames(1);
      last.clear();
      r.Check(step["until"], index, last);
      if (last.empty()) return;
    }
    // With a timeout of 0 the loop never runs and `last` would be empty, which reads as success.
    // This checks the present state once, without playing a frame.
    if (limit == 0) r.Check(step["until"], index, last);
    if (last.empty()) return;
    for (auto& f : last)
      r.AddFailure(f);
    r.AddFailure({index, "until",
                  "within " + Describe(step["timeout"].is_null() ? Json(10) : step["timeout"]) + " s",
                  "timed out"});
    // Run tests this before the next step, so the steps after a wait that timed out do not play.
    r.stopped_ = true;
  };
  steps["call"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"call", "args"}, "call");
    const Json& target = step["call"];
    if (!target.is_string()) throw BadInput("\"call\" takes \"#Type.Operation\" or \"path#Type.Operation\"");
    Json args = step.value("args", Json::array());
    if (!args.is_array()) throw BadInput("\"args\" must be an array");
    if (!run) return;
    Targets::Call call = r.targets().ResolveCall(target.get<std::string>());
    // A component that cannot be found is bad input here and ends the scenario with code 2,
    // whereas the `field` and `active` expectations count it as a failure. The lookup waits until
    // the step plays because it needs the live scene.
    if (!call.component) throw BadInput("call '" + target.get<std::string>() + "': " + call.missing);
    // The loop below indexes the parameters by argument number, so the counts must agree first.
    if (args.size() != call.operation->params.size())
      throw BadInput("call '" + target.get<std::string>() + "': " + call.operation->name + " takes " +
                     std::to_string(call.operation->params.size()) + " argument(s), got " +
                     std::to_string(args.size()));
    RunnerResolver resolver(r.engine(), r.targets());
    std::vector<engine::Arg> converted;
    try {
      // All arguments are converted before the call, so a bad one leaves the component untouched.
      // The path handed to ReadArg counts from 0: the second argument is "/args/1".
      for (std::size_t i = 0; i < args.size(); ++i)
        converted.push_back(engine::ReadArg(args[i], call.operation->params[i],
                                            engine::ReadContext{resolver, "/args/" + std::to_string(i)}));
    } catch (const engine::ContentError& e) {
      throw BadInput("call '" + target.get<std::string>() + "' " + e.pointer() + ": " + e.what());
    }
    call.operation->invoke(*call.component, converted);
  };
  steps["set"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"set"}, "set");
    if (!step["set"].is_object() || step["set"].empty())
      throw BadInput("\"set\" takes {\"#Type.field\": value, ...}");
    if (!run) return;
    // Fields are written one at a time as they are resolved. If a later entry throws, the earlier
    // ones have already taken effect.
    for (auto it = step["set"].begin(); it != step["set"].end(); ++it) {
      Resolved target = r.targets().Resolve(it.key());
      if (!target.found) throw BadInput("set '" + it.key() + "': " + target.missing);
      r.WriteField(target, it.value(), it.key());
    }
  };
  steps["record"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"record"}, "record");
    if (!step["record"].is_array()) throw BadInput("\"record\" takes a list of targets");
    if (!run) return;
    for (auto& t : step["record"]) {
      Resolved v = r.targets().Resolve(t);
      // Stays null when the target is not found: recording never fails a scenario.
      Json value = nullptr;
      if (v.found) {
        // A field or enabled flag is recorded by its value even when that is null. A bare
        // component or object has no value of its own, so its path is recorded instead.
        if (v.field || v.isEnabled || !v.value.is_null()) {
          value = v.value;
        } else if (v.component) {
          value = engine::PathOf(v.component);
        } else if (v.object) {
          value = v.object->Path();
        }
      }
      // Keyed by the target's text, so recording the same target again later in the scenario keeps
      // only the newer value.
      r.recorded_[TargetText(t)] = value;
    }
  };
  steps["expect"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"expect"}, "expect");
    if (!step["expect"].is_object()) throw BadInput("\"expect\" takes an expectation object");
    for (auto it = step["expect"].begin(); it != step["expect"].end(); ++it)
      if (!ScenarioRunner::ExpectKinds().count(it.key())) {
        std::string known;
        for (auto& [k, _] : ScenarioRunner::ExpectKinds())
          known += (known.empty() ? "" : ", ") + k;
        throw BadInput("unknown expectation '" + it.key() + "' (expectations: " + known + ")");
      }
    if (!run) return;
    std::vector<Failure> out;
    // Checks the state as it is, without playing a frame. Misses leave stopped_ alone, so the
    // later steps still play and one run can report several failures.
    r.Check(step["expect"], index, out);
    for (auto& f : out)
      r.AddFailure(f);
  };

  expects["store"] = [](ScenarioRunner&, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_object()) throw BadInput("\"store\" takes {\"Key\": value, ...}");
    auto entries = store::DefaultStore().All();
    for (auto it = v.begin(); it != v.end(); ++it) {
      const store::KeyValueStore::Entry* found = nullptr;
      for (auto& e : entries)
        if (e.key == it.key()) found = &e;
      const Json& expected = it.value();
      Json actual = found ? StoreValue(*found) : Json(nullptr);
      bool ok = false;
      using Kind = store::KeyValueStore::Entry::Kind;
      // Null asks for the key to be absent; it does not match an entry of any kind.
      if (expected.is_null()) {
        ok = !found;
      } else if (expected.is_number_integer()) {
        // The way the number is written picks the kind of entry: 3 matches only an integer entry
        // and 3.0 only a float one, even if the amounts are equal.
        ok = found && found->kind == Kind::kInt && found->intValue == expected.get<long long>();
      } else if (expected.is_number()) {
        // The tolerance here is a fixed 1e-6, unlike the one in JsonMatches, which grows with the
        // expected value.
        ok = found && found->kind == Kind::kFloat &&
             std::abs(found->floatValue - expected.get<double>()) <= 1e-6;
      } else if (expected.is_string()) {
        ok = found && found->kind == Kind::kText && found->text == expected.get<std::string>();
      } else {
        throw BadInput("store." + it.key() + ": expected values are integers, numbers, text or null");
      }
      if (!ok) out.push_back({step, "store." + it.key(), expected, actual});
    }
  };
  expects["field"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_object()) throw BadInput("\"field\" takes {\"#Type.field\": value, ...}");
    for (auto it = v.begin(); it != v.end(); ++it) {
      Resolved got = r.targets().Resolve(it.key());
      // A target that is missing counts as a failure, not as bad input. This lets `until` wait for
      // an object that does not exist yet.
      if (!got.found) {
        out.push_back({step, "field." + it.key(), it.value(), got.missing});
        continue;
      }
      Json actual = got.value;
      // A target that names a component or object rather than a value is compared by its path, as
      // `record` writes it.
      if (!got.field && !got.isEnabled && actual.is_null()) {
        actual =
            got.component ? Json(engine::PathOf(got.component)) : Json(got.object ? got.object->Path() : "");
      }
      if (!JsonMatches(it.value(), actual)) out.push_back({step, "field." + it.key(), it.value(), actual});
    }
  };
  expects["active"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_object()) throw BadInput("\"active\" takes {\"path\": true, ...}");
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!it.value().is_boolean()) throw BadInput("active." + it.key() + ": expected true or false");
      Resolved got = r.targets().Resolve(it.key());
      engine::GameObject* o = got.found ? ObjectOf(got) : nullptr;
      // An object that cannot be found fails the expectation even when false is expected: inactive
      // and absent are different answers.
      if (!o) {
        out.push_back(
            {step, "active." + it.key(), it.value(), got.found ? "an empty reference" : got.missing});
        continue;
      }
      bool actual = o->activeInHierarchy();
      if (actual != it.value().get<bool>()) out.push_back({step, "active." + it.key(), it.value(), actual});
    }
  };
  // Builds the function behind both `text` and `fill`. The lambda keeps the bare character
  // pointers, so the names passed in must live as long as the table; string literals do.
  auto widgetValue = [](const char* kind, const char* fieldName, engine::ValueKind valueKind) {
    return
        [kind, fieldName, valueKind](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
          if (!v.is_object()) throw BadInput(std::string("\"") + kind + "\" takes {target: value, ...}");
          for (auto it = v.begin(); it != v.end(); ++it) {
            std::string what = std::string(kind) + "." + it.key();
            Resolved got = r.targets().Resolve(it.key());
            if (!got.found) {
              out.push_back({step, what, it.value(), got.missing});
              continue;
            }
            Json actual;
            // A target that names a field of the right kind is read directly. For anything else
            // the object's components are searched for a field called `fieldName`, so a test can
            // name just the widget's object.
            if (got.field && got.field->kind == valueKind) {
              actual = got.value;
            } else if (got.object) {
              auto [c, f] = Targets::FindFieldOn(*got.object, fieldName, valueKind);
              if (!f) {
                out.push_back({step, what, it.value(), "'" + got.object->Path() + "' shows no " + fieldName});
                continue;
              }
              // Write produces JSON from the live field; its counterpart `read`, used in
              // WriteField, goes the other way.
              actual = f->Write(c->Type()->self(c));
            } else {
              out.push_back({step, what, it.value(), "an empty reference"});
              continue;
            }
            if (!JsonMatches(it.value(), actual)) out.push_back({step, what, it.value(), actual});
          }
        };
  };
  expects["text"] = widgetValue("text", "text", engine::ValueKind::kText);
  expects["fill"] = widgetValue("fill", "fillAmount", engine::ValueKind::kFloat);
  expects["scene"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_string()) throw BadInput("\"scene\" takes a scene name");
    if (r.engine().activeSceneName() != v.get<std::string>())
      out.push_back({step, "scene", v, r.engine().activeSceneName()});
  };
  expects["timeScale"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_number()) throw BadInput("\"timeScale\" takes a number");
    if (std::abs(r.engine().time().timeScale - v.get<double>()) > 1e-6)
      out.push_back({step, "timeScale", v, r.engine().time().timeScale});
  };
  // Each text must occur somewhere within a line logged since logMark_. Order does not matter, and
  // one line may satisfy several entries.
  expects["log"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_array()) throw BadInput("\"log\" takes a list of texts");
    auto lines = engine::Log::LinesSince(r.logMark_);
    for (auto& want : v) {
      if (!want.is_string()) throw BadInput("\"log\" entries are texts");
      bool found = false;
      for (auto& line : lines)
        found = found || line.find(want.get<std::string>()) != std::string::npos;
      if (!found) out.push_back({step, "log", want, "no line logged since the scenario began contains it"});
    }
  };
  expects["analytics"] = [](ScenarioRunner& r, const Json& v, int step, std::vector<Failure>& out) {
    if (!v.is_array()) throw BadInput("\"analytics\" takes a list of {\"event\": ..., \"params\": {...}}");
    std::vector<analytics::Expected> expected;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string why;
      auto e = analytics::Expected::FromJson(v[i], &why);
      // Every entry is parsed before any matching, so a malformed one ends the scenario as bad
      // input instead of showing up as a mismatch.
      if (!e) throw BadInput("analytics/" + std::to_string(i) + ": " + why);
      expected.push_back(*e);
    }
    std::string whyNot;
    auto sent = r.session().analyticsEvents().Events();
    if (!analytics::MatchInOrder(sent, expected, &whyNot)) {
      Json actual = Json::array();
      for (auto& e : sent)
        actual.push_back({{"event", e.name}, {"params", e.params}});
      // Reports the matcher's reason together with all events sent, so the place where the order
      // broke can be found from the report alone.
      out.push_back({step, "analytics", v, {{"why", whyNot}, {"sent", actual}}});
    }
  };
}

// --- runner
// -------------------------------------------------------------------------------------------------

ScenarioRunner::ScenarioRunner(Session& session) : session_(session), targets_(session.engine()) {
  // Has to happen before Run, since KindOf and Validate look kinds up in the tables.
  RegisterCoreSteps();
  // The stored lambda holds the engine by reference, so the session's engine must outlive this
  // runner.
  targets_.findLabel = [&e = session.engine()](const std::string& label) -> engine::GameObject* {
    ui::Button* b = ui::FindButtonByLabel(e, label);
    return b ? &b->gameObject() : nullptr;
  };
}

// Rounds up, so that a wait is not cut short: 0.02 s at 60 steps a second is 1.2 frames and gives
// 2. Zero seconds gives 0 frames, the case `until` handles separately.
int ScenarioRunner::FramesFor(double seconds) const {
  double frames = seconds / session_.dt();
  // ceil, without turning 0.5 s / (1/60) = 30.000000001 into 31
  return static_cast<int>(std::ceil(frames - 1e-6));
}

void ScenarioRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i)
    session_.Frame();
}

// Appends to `out` without clearing it, so a caller that polls must empty it between tries, as
// `until` does. A badly formed value throws BadInput from here, while the scenario is playing.
void ScenarioRunner::Check(const Json& expectations, int step, std::vector<Failure>& out) {
  for (auto it = expectations.begin(); it != expectations.end(); ++it) {
    auto kind = ExpectKinds().find(it.key());
    if (kind == ExpectKinds().end()) throw BadInput("unknown expectation '" + it.key() + "'");
    kind->second(*this, it.value(), step, out);
  }
}

void ScenarioRunner::WriteField(const Resolved& target, const Json& value, const std::string& where) {
  // The enabled flag is set through the component's SetEnabled, not through a field description.
  if (target.isEnabled) {
    if (!value.is_boolean()) throw BadInput("set '" + where + "': enabled takes true or false");
    target.component->SetEnabled(value.get<bool>());
    return;
  }
  if (!target.field || !target.self)
    throw BadInput("set '" + where + "': not a field (write \"#Type.field\")");
  RunnerResolver resolver(engine(), targets_);
  try {
    // Despite its name this changes the component: it reads the JSON into the field of the object
    // at `self`.
    target.field->read(target.self, value, engine::ReadContext{resolver, ""});
  } catch (const engine::ContentError& e) {
    throw BadInput("set '" + where + "': " + e.what());
  }
}

// The kind of a step: its one key that names a step kind. "frames" is also how long an input step lasts,
// so next to another kind it is that step's count, not a kind of its own.
std::string ScenarioRunner::KindOf(const Json& step, const std::string& at) {
  std::vector<std::string> kinds;
  for (auto it = step.begin(); it != step.end(); ++it)
    if (StepKinds().count(it.key())) kinds.push_back(it.key());
  if (kinds.size() == 2 && (kinds[0] == "frames" || kinds[1] == "frames"))
    return kinds[0] == "frames" ? kinds[1] : kinds[0];
  // Also refuses three kinds in one step, even when one of them is "frames".
  if (kinds.size() > 1)
    throw BadInput(at + "one step holds two kinds, '" + kinds[0] + "' and '" + kinds[1] + "'");
  if (kinds.empty()) {
    std::string known;
    for (auto& [k, _] : StepKinds())
      known += (known.empty() ? "" : ", ") + k;
    // Takes the step's first key, so the step must not be empty; Validate makes sure of that
    // before calling.
    throw BadInput(at + "unknown step kind '" + step.begin().key() + "' (kinds: " + known + ")");
  }
  return kinds[0];
}

// Maps scene names to files without changing the engine, so that Validate can call it as a pure
// check and Prepare can call it again to register the result. `folder` is the base for relative
// paths.
std::map<std::string, std::filesystem::path> ScenarioRunner::OwnScenes(const Json& scenario,
                                                                       const std::filesystem::path& folder) {
  std::map<std::string, std::filesystem::path> scenes;
  if (!scenario.contains("scenes")) return scenes;
  const Json& list = scenario["scenes"];
  if (!list.is_array())
    throw BadInput("\"scenes\" must be a list of scene files, e.g. [\"../levels/TestRange.json\"]");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string what = "\"scenes\"[" + std::to_string(i) + "]";
    if (!list[i].is_string() || list[i].get<std::string>().empty())
      throw BadInput(what + ": a scene file's path, from the scenario's folder");
    std::filesystem::path file = folder / list[i].get<std::string>();
    // With an error code the file tests report trouble as "no such file" instead of throwing a
    // filesystem exception, which Run does not catch.
    std::error_code ec;
    if (file.extension() != ".json" || !std::filesystem::is_regular_file(file, ec))
      throw BadInput(what + ": no scene file " + engine::Printable(file.string()));
    std::string name = file.stem().string();
    // The game's own scenes are the designers': a test level of the same name would stand in for one.
    const std::filesystem::path& assets = engine().content().assetsDir();
    if (!assets.empty() && std::filesystem::exists(assets / "scenes" / (name + ".json"), ec))
      throw BadInput(what + ": '" + name + "' is a scene of the game's own; name the test's level otherwise");
    // The name is the file name without folder or extension, so a/Test.json and b/Test.json clash:
    // both are "Test".
    if (!scenes.emplace(name, file).second) throw BadInput(what + ": a second scene named '" + name + "'");
  }
  return scenes;
}

// Finds what can be found without a loaded scene, before Prepare touches the engine or the store.
// Whether a target exists, or an operation takes the given arguments, is known only when the step
// plays.
void ScenarioRunner::Validate(const Json& scenario, const std::filesystem::path& folder) {
  if (!scenario.is_object()) throw BadInput("a scenario is a JSON object with \"steps\"");
  for (auto it = scenario.begin(); it != scenario.end(); ++it) {
    static const char* kKeys[] = {"seed",  "start", "scenes",      "store",  "ads",
                                  "steps", "name",  "description", "comment"};
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
        std::end(kKeys))
      throw BadInput("unknown scenario key '" + it.key() +
                     "' (keys: seed, start, scenes, store, ads, steps, name, description, comment)");
  }
  const auto ownScenes = OwnScenes(scenario, folder);
  // The JSON parser stores whole numbers from 0 up as unsigned, so this refuses both -1 and 1.0.
  // The limit makes the 32-bit read in Prepare exact.
  if (scenario.contains("seed") &&
      !(scenario["seed"].is_number_unsigned() && scenario["seed"].get<unsigned long long>() <= 0xFFFFFFFFull))
    throw BadInput("\"seed\" must be a whole number from 0 to 4294967295, got " + scenario["seed"].dump());
  if (scenario.contains("start") && !scenario["start"].is_string())
    throw BadInput("\"start\" must be a scene name");
  // The scenario's own scenes join the build list only in Prepare, so they have to be looked up
  // separately here.
  if (scenario.contains("start") && engine().SceneIndex(scenario["start"].get<std::string>()) < 0 &&
      !ownScenes.count(scenario["start"].get<std::string>()))
    throw BadInput("\"start\": no scene '" + scenario["start"].get<std::string>() +
                   "' in the build list or the scenario's \"scenes\"");
  if (scenario.contains("store")) {
    if (!scenario["store"].is_object()) throw BadInput("\"store\" must be {\"Key\": value, ...}");
    for (auto it = scenario["store"].begin(); it != scenario["store"].end(); ++it) {
      const Json& v = it.value();
      const std::string what = "store." + it.key();
      if (!v.is_number() && !v.is_string()) throw BadInput(what + ": values are integers, numbers or text");
      // Unsigned values are tested on their own, because a huge one would wrap to a negative
      // number if read as long long. 2147483647 and -2147483648 pass; one step further either way
      // is refused.
      const bool tooBig = v.is_number_unsigned() ? v.get<unsigned long long>() > 0x7FFFFFFFull
                                                 : v.is_number_integer() && v.get<long long>() < INT32_MIN;
      if (tooBig) throw BadInput(what + ": whole number " + v.dump() + " is outside the 32-bit range");
      if (v.is_number_float()) RequireFloat(v, what);
    }
  }
  if (scenario.contains("ads")) {
    // Parsed only for its errors, with the result thrown away; Prepare parses it again.
    try {
      (void)ads::Inventory::FromJson(scenario["ads"], "\"ads\"");
    } catch (const ads::BadInventory& e) {
      throw BadInput(e.what());
    }
  }
  if (!scenario.contains("steps") || !scenario["steps"].is_array())
    throw BadInput("a scenario needs \"steps\": [...]");
  const Json& steps = scenario["steps"];
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Json& step = steps[i];
    std::string at = "step " + std::to_string(i) + ": ";
    if (!step.is_object() || step.empty()) throw BadInput(at + "a step is an object such as {\"run\": 1.5}");
    std::string kindName = KindOf(step, at);
    const StepKind* kind = &StepKinds().at(kindName);
    try {
      (*kind)(*this, step, static_cast<int>(i), false);
    } catch (const BadInput& e) {
      // Puts the step's number in front of the message, counted from 0 as in the report's
      // failures.
      throw BadInput(at + e.what());
    }
  }
}

void ScenarioRunner::Prepare(const Json& scenario, const std::filesystem::path& folder) {
  // A scenario's own level joins the build list after the game's scenes, read from its file.
  for (auto& [name, file] : OwnScenes(scenario, folder)) {
    engine().content().AddSceneFile(name, file);
    engine().AddToBuildList(name);
  }
  if (scenario.contains("seed")) engine().random().Seed(scenario["seed"].get<std::uint32_t>());
  // Only the keys named here are written; other entries already in the store stay as they are.
  if (scenario.contains("store")) {
    auto& s = store::DefaultStore();
    for (auto it = scenario["store"].begin(); it != scenario["store"].end(); ++it) {
      const Json& v = it.value();
      // 5 becomes an integer entry and 5.0 a float entry. The `store` expectation tells the two
      // apart, so the spelling matters.
      if (v.is_number_integer()) {
        s.SetInt(it.key(), v.get<int>());
      } else if (v.is_number()) {
        s.SetFloat(it.key(), v.get<float>());
      } else {
        s.SetString(it.key(), v.get<std::string>());
      }
    }
  }
  // The networks' inventory: the scenario's own over the defaults (every network ready, 3 s videos), never
  // the player's settings, so that a scenario plays the same whatever those say.
  engine().Get<ads::AdsModule>().SetInventory(
      scenario.contains("ads") ? ads::Inventory::FromJson(scenario["ads"], "\"ads\"") : ads::Inventory{});
  std::string start = scenario.value("start", std::string("Boot"));
  // The stored view settings hold from the first frame of every start.
  game::Settings::ApplyStoredView(engine());
  // Seed, store, ads and view settings are all in place by now, so the start scene loads under the
  // scenario's conditions.
  if (!engine().LoadSceneNow(start))
    throw BadInput("start scene '" + start + "': " + engine().lastLoadError());
  std::string error;
  // Services start after the scene is loaded; if they cannot, the scenario ends with code 2, not
  // as a failed expectation.
  if (!session_.StartServicesPastBoot(&error)) throw BadInput(error);
}

// Returns 0 when no expectation failed, 1 when some did and 2 for bad input. `report` is filled in
// all three cases.
int ScenarioRunner::Run(const Json& scenario, Json& report, const std::filesystem::path& folder) {
  // Marked before Validate and Prepare, so lines logged while setting up also count for the `log`
  // expectation.
  logMark_ = engine::Log::Mark();
  failures_.clear();
  recorded_.clear();
  stopped_ = false;
  try {
    Validate(scenario, folder);
    Prepare(scenario, folder);
    const Json& steps = scenario["steps"];
    for (std::size_t i = 0; i < steps.size() && !stopped_; ++i) {
      const Json& step = steps[i];
      std::string at = "step " + std::to_string(i) + ": ";
      const StepKind& kind = StepKinds().at(KindOf(step, at));
      try {
        kind(*this, step, static_cast<int>(i), true);
      } catch (const BadInput& e) {
        // Only BadInput is handled here and below; any other exception leaves Run without a
        // report.
        throw BadInput(at + e.what());
      }
    }
  } catch (const BadInput& e) {
    // Keeps the failures gathered before the error. The message is added afterwards because this
    // assignment replaces the whole report.
    report = BuildReport(false);
    report["error"] = e.what();
    return 2;
  }
  report = BuildReport(failures_.empty());
  return failures_.empty() ? 0 : 1;
}

Json ScenarioRunner::BuildReport(bool ok) const {
  Json report;
  report["ok"] = ok;
  // Starts as an explicit array because a default Json is null: without failures the report shows
  // [] and not null. The other lists and objects below do the same.
  Json failures = Json::array();
  for (auto& f : failures_)
    failures.push_back({{"step", f.step}, {"what", f.what}, {"expected", f.expected}, {"actual", f.actual}});
  report["failures"] = failures;
  report["frames"] = session_.frames();
  report["time"] = session_.engine().time().time;
  report["scene"] = session_.engine().activeSceneName();
  Json storeJson = Json::object();
  for (auto& e : store::DefaultStore().All())
    storeJson[e.key] = StoreValue(e);
  report["store"] = storeJson;
  Json recorded = Json::object();
  for (auto& [k, v] : recorded_)
    recorded[k] = v;
  report["recorded"] = recorded;
  Json events = Json::array();
  for (auto& e : session_.analyticsEvents().Events())
    events.push_back({{"event", e.name}, {"params", e.params}});
  report["analytics"] = events;
  // The last 200 lines regardless of logMark_, so lines from before the scenario can be among
  // them.
  report["log"] = engine::Log::Last(200);
  return report;
}

}  // namespace headless
