#pragma once
// A script of device events for the window, each due before a given frame: a repeatable way to play the
// window (end-to-end tests, reproducing a report) through the same event path as the real devices.
//
// File: {"events": [EVENT, ...]}, EVENT one of
//   {"frame": 3, "mouse": "move", "at": [640, 360]}          window pixels, origin top-left
//   {"frame": 4, "mouse": "down", "button": "left"}          "left" (default), "right", "middle"
//   {"frame": 9, "mouse": "up", "button": "left"}
//   {"frame": 5, "wheel": 1}                                 notches, positive away from the user
//   {"frame": 5, "key": "down", "name": "W"}                 the window library's key names
//   {"frame": 6, "key": "up", "name": "W"}
//   {"frame": 7, "text": "Ana"}                              typed text
//   {"frame": 8, "touch": "down", "id": 1, "at": [100, 600]} also "move" and "up"
// An event of frame N is delivered before frame N runs (frames count from 1, as Time::frameCount does), so
// it shows in that frame's input snapshot. Events of one frame keep the file's order.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/math/Math.h"

namespace desktop {

struct ScriptedEvent {
  enum class Kind {
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kWheel,
    kKeyDown,
    kKeyUp,
    kText,
    kTouchDown,
    kTouchMove,
    kTouchUp
  };
  enum class MouseButton { kLeft, kRight, kMiddle };

  std::uint64_t frame = 1;
  Kind kind = Kind::kMouseMove;
  math::Vec2 position{0, 0};  // mouse moves and touches
  MouseButton button = MouseButton::kLeft;
  float wheel = 0;
  int touchId = 0;
  std::string text;  // key name or typed text
};

class EventScript {
 public:
  struct Loaded;

  // Reads a script file; on a fault the result names the file, the JSON pointer and what is wrong.
  static Loaded Load(const std::filesystem::path& file);
  // `where` names the source in messages.
  static Loaded Parse(const engine::Json& json, const std::string& where);

  // The events due before frame `frame` runs that were not taken yet, in order. The span stays valid until
  // the script is destroyed.
  std::span<const ScriptedEvent> TakeDue(std::uint64_t frame);
  bool Finished() const { return next_ >= events_.size(); }
  std::size_t size() const { return events_.size(); }

 private:
  std::vector<ScriptedEvent> events_;  // sorted by frame, stable
  std::size_t next_ = 0;
};

struct EventScript::Loaded {
  std::optional<EventScript> script;
  std::string error;  // set exactly when there is no script
};

}  // namespace desktop
