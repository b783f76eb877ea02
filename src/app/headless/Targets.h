#pragma once
// Scenario targets: how a designer's script names things in the running game.
//
//   "Canvas/Levels/Play"            an object by path
//   "#GameStateManager"             the first active component of that type (scene order, survivors last)
//   "#GameStateManager.levelCash"   a field of it; chains follow references: "#LevelSelect.HardToggle.isOn"
//   "Canvas/Top#TopBarScript.cashText"  a field of one object's component
//   {"label": "PLAY"}               the first active button whose trimmed text is PLAY
// A field that holds a reference stands for the referenced object or widget wherever a target is expected.
// List fields take an index as the next link: "#LevelManager.levels.3.numberOfEnemies".
//
// Faults: an unknown component type or field name is bad input (BadInput, exit 2). A target that names
// real types but finds nothing now (no such object yet, an empty link) is a Missing result: an expectation
// failure, or a reason for `until` to keep waiting.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace headless {

// Malformed scenario or a name that can never resolve: the run stops with exit code 2.
// The message stays printable on one line whatever bytes the scenario quoted.
class BadInput : public std::runtime_error {
 public:
  explicit BadInput(const std::string& message) : std::runtime_error(engine::Printable(message)) {}
};

struct Resolved {
  bool found = false;
  std::string missing;  // why nothing was found (when !found)
  engine::GameObject* object = nullptr;
  engine::Component* component = nullptr;
  // Set when the target ends on a field (or `enabled`).
  const engine::FieldInfo* field = nullptr;
  void* self = nullptr;  // the field's owner (the described type's address)
  bool isEnabled = false;
  engine::Json value;  // the field's value as JSON (fields only)
};

class Targets {
 public:
  explicit Targets(engine::Engine& engine) : engine_(engine) {}

  // Resolves a target string or {"label": ...} object.
  Resolved Resolve(const engine::Json& target) const;
  // For operations: "#Type.Op" / "path#Type.Op"; throws BadInput for unknown types or operations.
  struct Call {
    engine::Component* component = nullptr;
    const engine::Operation* operation = nullptr;
    std::string missing;
  };
  Call ResolveCall(const std::string& target) const;

  // The component of `object` (or its descendants, depth first) whose registered type has a field
  // `fieldName` of `kind` — how `text` finds a label's text and `fill` an image's fill amount.
  static std::pair<engine::Component*, const engine::FieldInfo*> FindFieldOn(engine::GameObject& object,
                                                                             std::string_view fieldName,
                                                                             engine::ValueKind kind);
  // The first active component of registered type `typeName` in scene order.
  engine::Component* FirstActive(std::string_view typeName) const;
  // Label lookups are provided by whoever owns buttons (canvas and immediate-mode GUI); set by the session.
  std::function<engine::GameObject*(const std::string& label)> findLabel;

 private:
  Resolved ResolveString(const std::string& text) const;
  engine::Engine& engine_;
};

std::string TargetText(const engine::Json& target);

}  // namespace headless
