// The scenario steps that act as the player: press, toggle, slider, type and input.
//
// press/toggle/slider/type reach the widget the way a finger does (its bindings fire, a value set from code
// would not fire them) and take effect at once, between frames; pressing a button of the immediate-mode GUI
// queues the press and plays one frame, since such a button only exists during a GUI pass. A target that
// is not there now, or a widget that is not interactable, is a failure of the step (the run goes on).
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/headless/ScenarioRunner.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace headless {

using engine::Json;

namespace {

// Throws instead of recording a failure, because a malformed target can never work. The presence
// of "label" is tested before it is read: indexing a const JSON object with an absent key is
// undefined.
void CheckTarget(const Json& target, const std::string& kind) {
  bool label =
      target.is_object() && target.size() == 1 && target.contains("label") && target["label"].is_string();
  if (!label && !(target.is_string() && !target.get<std::string>().empty()))
    throw BadInput("\"" + kind +
                   "\" takes a target: \"path\", \"#Type\", \"#Type.field\" or {\"label\": \"TEXT\"}");
}

// The widget of type W that `target` names: on the resolved object, or the referenced component itself.
template <class W>
W* WidgetAt(ScenarioRunner& r, const Json& target, int step, const char* kind) {
  // A name that can never resolve leaves here as BadInput; one that merely finds nothing now
  // becomes a failure of this step.
  Resolved got = r.targets().Resolve(target);
  if (!got.found) {
    r.AddFailure({step, kind, target, got.missing});
    return nullptr;
  }
  // The cast comes first so that a target naming one particular component gets that one, not the
  // first W on its object. W may be a base class such as Selectable. A null component casts to
  // null and falls through to the object.
  W* w = dynamic_cast<W*>(got.component);
  if (!w && got.object) w = got.object->GetComponent<W>();
  if (!w) {
    r.AddFailure({step, kind, target,
                  "'" + (got.object ? got.object->Path() : TargetText(target)) + "' has no such widget"});
    // Null is returned only after a failure was recorded, so callers just skip their action.
    return nullptr;
  }
  return w;
}

void Refused(ScenarioRunner& r, const Json& target, int step, const char* kind, engine::Component& w) {
  r.AddFailure({step, kind, target, "'" + w.gameObject().Path() + "' is not interactable (or inactive)"});
}

}  // namespace

// Fills the shared table of step kinds, one handler per name. Each handler checks the step's whole
// shape before it looks at `run`; with `run` false it stops there, so a scenario can be checked
// without touching the game. Keep new checks above that test.
void RegisterWidgetSteps() {
  auto& steps = ScenarioRunner::StepKinds();

  steps["press"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"press"}, "press");
    CheckTarget(step["press"], "press");
    if (!run) return;
    const Json& target = step["press"];
    if (target.is_object()) {
      std::string label = target["label"].get<std::string>();
      // Canvas buttons take precedence; the immediate-mode GUI is asked only when none has this
      // label. A canvas button that refuses the press ends the step as a failure and does not fall
      // back to the GUI.
      if (ui::Button* b = ui::FindButtonByLabel(r.engine(), label)) {
        if (!b->Press()) Refused(r, target, index, "press", *b);
        return;
      }
      auto& gui = r.engine().Get<gui::GuiModule>();
      gui.PressButton(label);
      // The order matters: the press is queued, the frame's GUI pass consumes it, and only then do
      // the results say whether a button was found.
      r.RunFrames(1);
      for (auto& result : gui.LastPressResults())
        if (result.text == label && result.found) return;
      r.AddFailure({index, "press", target, "no active button reads \"" + label + "\""});
      return;
    }
    // Asking for the base class lets any Selectable be pressed by path or type, not just a Button.
    ui::Selectable* w = WidgetAt<ui::Selectable>(r, target, index, "press");
    if (w && !w->Press()) Refused(r, target, index, "press", *w);
  };

  steps["toggle"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"toggle", "on"}, "toggle");
    CheckTarget(step["toggle"], "toggle");
    // The step names the wanted state instead of flipping the current one, so its meaning does not
    // depend on what ran before.
    if (!step.contains("on") || !step["on"].is_boolean())
      throw BadInput("a \"toggle\" step needs \"on\": true or false");
    if (!run) return;
    ui::Toggle* t = WidgetAt<ui::Toggle>(r, step["toggle"], index, "toggle");
    // A null widget has already been reported by WidgetAt; both tests guard against it so that one
    // problem gives one failure.
    if (t && !t->IsInteractable()) Refused(r, step["toggle"], index, "toggle", *t);
    if (t && t->IsInteractable()) t->Touch(step["on"].get<bool>());
  };

  steps["slider"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"slider", "value"}, "slider");
    CheckTarget(step["slider"], "slider");
    if (!step.contains("value") || !step["value"].is_number())
      throw BadInput("a \"slider\" step needs \"value\": a number");
    // Called for its check alone, as the result is dropped; the value is read again as a float
    // when the step runs.
    RequireFloat(step["value"], "\"value\" of a slider step");
    if (!run) return;
    ui::Slider* s = WidgetAt<ui::Slider>(r, step["slider"], index, "slider");
    if (s && !s->IsInteractable()) Refused(r, step["slider"], index, "slider", *s);
    if (s && s->IsInteractable()) s->Drag(step["value"].get<float>());
  };

  steps["type"] = [](ScenarioRunner& r, const Json& step, int index, bool run) {
    OnlyKeys(step, {"type", "text"}, "type");
    CheckTarget(step["type"], "type");
    // Only the type is checked, so an empty text is accepted.
    if (!step.contains("text") || !step["text"].is_string()) throw BadInput("a \"type\" step needs \"text\"");
    if (!run) return;
    ui::InputField* f = WidgetAt<ui::InputField>(r, step["type"], index, "type");
    if (f && !f->IsInteractable()) Refused(r, step["type"], index, "type", *f);
    if (f && f->IsInteractable()) f->Type(step["text"].get<std::string>());
  };

  // The step's index goes unused because no failure is recorded here: whatever is wrong with an
  // input step is BadInput.
  steps["input"] = [](ScenarioRunner& r, const Json& step, int, bool run) {
    OnlyKeys(step, {"input", "frames"}, "input");
    const Json& in = step["input"];
    if (!in.is_object()) throw BadInput("\"input\" takes {\"fire\": true, \"move\": [0, 1], ...}");
    int frames = 1;
    if (step.contains("frames")) {
      // The range is tested as long long before narrowing to int; otherwise 4294967297 could pass
      // as 1. A value written 3.0 is not an integer to the JSON library and is refused.
      if (!step["frames"].is_number_integer() || step["frames"].get<long long>() < 1 ||
          step["frames"].get<long long>() > 10'000'000)
        throw BadInput("\"frames\" of an input step is a whole number >= 1");
      frames = step["frames"].get<int>();
    }
    input::ScriptedInput scripted;
    for (auto it = in.begin(); it != in.end(); ++it) {
      const std::string& key = it.key();
      const Json& v = it.value();
      if (key == "move" || key == "look") {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
          throw BadInput("input." + key + " takes [x, y]");
        math::Vec2 value(RequireFloat(v[0], "input." + key), RequireFloat(v[1], "input." + key));
        (key == "move" ? scripted.move : scripted.look) = value;
      } else if (key == "keys") {
        if (!v.is_array()) throw BadInput("input.keys takes a list of key names, e.g. [\"L\"]");
        for (auto& k : v) {
          if (!k.is_string() || k.get<std::string>().empty())
            throw BadInput("input.keys: key names are texts");
          scripted.keys.push_back(k.get<std::string>());
        }
      } else if (auto button = input::ButtonFromName(key)) {
        if (!v.is_boolean()) throw BadInput("input." + key + " takes true or false");
        // Get hands back a reference to the button's state, so the assignment writes into
        // `scripted`.
        scripted.Get(*button) = v.get<bool>();
      } else {
        throw BadInput(
            "input has no field '" + key +
            "' (fields: move, look, keys, fire, zoom, reload, crouch, jump, sprint, melee, fireMode, "
            "nextWeapon, previousWeapon, flashlight, menu, grenade)");
      }
    }
    if (!run) return;
    auto& module = r.engine().Get<input::InputModule>();
    // The same state is held for all the frames: {"fire": true} with "frames" 30 keeps fire down
    // for 30 frames. Clearing it afterwards keeps it from leaking into the next step.
    module.SetScripted(scripted);
    r.RunFrames(frames);
    module.ClearScripted();
  };
}

}  // namespace headless
