#pragma once
// The immediate-mode GUI: components draw boxes, labels and buttons in pixel rectangles during one pass
// per frame, and a button reports its click as the return value of the call that draws it.
//
// A pass:
//   gui.BeginPass(width, height);     // the engine, once per frame after LateTick
//   ...every enabled component's OnGui(gui): gui.Box(...), gui.Label(...), if (gui.Button(...)) {...}
//   gui.EndPass();
// Always call a matching EndPass() for each BeginPass(); elements drawn outside a pass are ignored (and
// logged once).
//
// The pass is recorded as a list of DrawCommand in drawing order. Nothing here draws: the desktop front
// end turns the last completed pass into draw-list calls, and headless the list is what tests read.
//
// Clicks follow the usual immediate-mode rule: a button is clicked in the pass in which the pointer is
// released over it, when the pointer also went down over it (in that pass or an earlier one). Pressing on
// a button and releasing outside is no click; neither is pressing elsewhere and releasing on it. A press
// belongs to the first button drawn that holds the press point. Pointer events arriving between passes are
// taken in the next BeginPass(), in order, so a tap shorter than a frame still clicks.
//
// Scripted presses: PressButton(text) queues a press that the next pass gives to the first button, in
// drawing order, whose trimmed text equals the trimmed `text`; that Button() call returns true. After that
// pass's EndPass(), LastPressResults() tells whether each queued press found its button. The scenario
// runner finds `{"label": T}` with FindButton(T) on the last completed pass, queues PressButton(T), runs a
// frame and reads LastPressResults() to report a press that found nothing.
#include "platform/gui/DrawCommand.h"
#include "platform/gui/Rect.h"
#include "platform/gui/Skin.h"
#include "platform/gui/Style.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

class Gui {
 public:
  struct ButtonInfo {
    std::string_view text;  // valid until the next EndPass()
    Rect rect{};
  };
  struct PressResult {
    std::string text;  // as queued
    bool found = false;
    Rect rect{};  // of the button that took it, when found
  };

  // Global colours, multiplied into every element drawn after they are set: `color` tints text and
  // background alike, `contentColor` the text, `backgroundColor` the background. Each pass starts white.
  math::Color color{1, 1, 1, 1};
  math::Color contentColor{1, 1, 1, 1};
  math::Color backgroundColor{1, 1, 1, 1};
  // The styles of elements drawn without one. Kept across passes; components may edit it.
  Skin skin;

  Gui();

  // --- pointer (front end, between passes) ------------------------------------------------------------
  // Pixels, origin top-left. On a touch screen the first finger is the pointer.
  void PointerMove(math::Vec2 position);
  void PointerDown(math::Vec2 position);
  void PointerUp(math::Vec2 position);

  // --- the pass -----------------------------------------------------------------------------------------
  void BeginPass(float screenWidth, float screenHeight);
  void EndPass();
  bool InPass() const { return inPass_; }
  float ScreenWidth() const { return screenWidth_; }
  float ScreenHeight() const { return screenHeight_; }
  // Passes completed since construction.
  std::uint64_t PassCount() const { return passes_; }

  // A panel: background and text (the skin's box style draws the text at the top centre).
  void Box(const Rect& rect, std::string_view text, const Style* style = nullptr);
  // Text only (the skin's label style has no background).
  void Label(const Rect& rect, std::string_view text, const Style* style = nullptr);
  // True exactly in the pass in which the button was clicked (or took a queued press).
  bool Button(const Rect& rect, std::string_view text, const Style* style = nullptr);

  // --- scripted presses and queries of the last completed pass -------------------------------------------
  void PressButton(std::string_view text);
  // The presses the last completed pass took from the queue, in the order they were queued.
  std::span<const PressResult> LastPressResults() const { return results_; }

  std::span<const DrawCommand> Commands() const { return {completed_.data(), completedCount_}; }
  std::span<const ButtonInfo> LastPassButtons() const { return buttons_; }
  // The first button of the last completed pass, in drawing order, whose trimmed text equals `text`
  // trimmed.
  std::optional<ButtonInfo> FindButton(std::string_view text) const;

 private:
  struct PassPointer {
    bool known = false;  // any pointer event was ever seen
    math::Vec2 position{0, 0};
    bool down = false;
    bool pressed = false;  // went down in this pass
    math::Vec2 pressPosition{0, 0};
    bool released = false;  // went up in this pass
    math::Vec2 releasePosition{0, 0};
    bool releaseFirst = false;  // the release came before the press (ending an earlier press)
  };
  struct QueuedPress {
    std::string text;
    bool found = false;
    Rect rect{};
  };

  DrawCommand* Record(DrawCommand::Kind kind, const Rect& rect, std::string_view text, const Style& style,
                      const Style::State& state);
  bool Drawable(const char* call);

  bool inPass_ = false;
  bool loggedOutsidePass_ = false;
  float screenWidth_ = 0;
  float screenHeight_ = 0;
  std::uint64_t passes_ = 0;

  PassPointer pending_;          // events since the last BeginPass()
  PassPointer pointer_;          // the current pass's view of them
  std::uint32_t activeId_ = 0;   // button the pointer went down on in an earlier pass, still down
  std::uint32_t pressedId_ = 0;  // button that took this pass's press

  std::vector<QueuedPress> queued_;       // for the next pass
  std::vector<QueuedPress> passPresses_;  // taken by the current pass
  std::vector<PressResult> results_;

  std::vector<DrawCommand> recording_;
  std::size_t recordingCount_ = 0;
  std::vector<DrawCommand> completed_;
  std::size_t completedCount_ = 0;
  std::vector<ButtonInfo> buttons_;
};

}  // namespace gui
