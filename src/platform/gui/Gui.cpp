/*
 * Records each pass as a list of draw commands and settles every button's hover, hold and click
 * inside the call that draws it. Pointer calls gather in pending_, BeginPass() copies them into
 * pointer_, and Button() tests against that copy, so input arriving mid-pass waits for the next
 * one. EndPass() turns the pass's press into activeId_ for later passes, then publishes the
 * recording, the button list and the results of scripted presses.
 */
#include "platform/gui/Gui.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <utility>

namespace gui {
namespace {

math::Color Multiply(const math::Color& a, const math::Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  // Text of nothing but whitespace must leave here, since substr() throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

// FNV-1a; 0 is kept free to mean "no button".
std::uint32_t Hash(std::string_view text, std::uint32_t ordinal) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // The ordinal separates buttons with equal text. Drawing another button of the same text earlier
  // shifts the ids of those after it, so a press held across passes would then match a different
  // one.
  h ^= ordinal * 0x9E3779B9u;
  h *= 16777619u;
  return h == 0 ? 1 : h;
}

}  // namespace

Gui::Gui() {
  recording_.reserve(64);
  completed_.reserve(64);
  buttons_.reserve(32);
}

void Gui::PointerMove(math::Vec2 position) {
  pending_.known = true;
  pending_.position = position;
}

void Gui::PointerDown(math::Vec2 position) {
  pending_.known = true;
  pending_.position = position;
  pending_.down = true;
  // Only the first press between two passes keeps its position; a second one before BeginPass()
  // just updates position and down.
  if (!pending_.pressed) {
    pending_.pressed = true;
    pending_.pressPosition = position;
  }
}

void Gui::PointerUp(math::Vec2 position) {
  pending_.known = true;
  pending_.position = position;
  pending_.down = false;
  if (!pending_.released) {
    pending_.released = true;
    pending_.releasePosition = position;
    // Records the order of the two edges: up then down gives true, down then up gives false.
    pending_.releaseFirst = !pending_.pressed;
  }
}

void Gui::BeginPass(float screenWidth, float screenHeight) {
  if (inPass_) {
    engine::Log::Error("Gui: BeginPass() called inside a pass; ending the open pass first");
    EndPass();
  }
  inPass_ = true;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  color = contentColor = backgroundColor = math::Color{1, 1, 1, 1};

  pointer_ = pending_;
  // Only the edges are cleared. known, position and down carry over, so a pointer held still
  // without new events stays down in the next pass.
  pending_.pressed = pending_.released = pending_.releaseFirst = false;
  pressedId_ = 0;

  // EndPass() left passPresses_ empty, so the swap also empties the queue. A press queued while
  // this pass runs goes to the next one.
  std::swap(passPresses_, queued_);
  queued_.clear();
  recordingCount_ = 0;
}

void Gui::EndPass() {
  if (!inPass_) {
    engine::Log::Error("Gui: EndPass() called without BeginPass(); ignored");
    return;
  }
  inPass_ = false;
  ++passes_;

  // activeId_ changes only here because Button() still needs the earlier press during the pass to
  // judge a release that came first. A press that hit no button stores 0, which no button's id
  // equals, so releasing it over a button later clicks nothing.
  if (pointer_.pressed) {
    activeId_ = pointer_.down ? pressedId_ : 0;
  } else if (pointer_.released) {
    activeId_ = 0;
  }
  pressedId_ = 0;

  // The button list is built after the swap because its texts are views into completed_. Entries
  // past completedCount_ are leftovers of longer passes and must not be read.
  std::swap(recording_, completed_);
  completedCount_ = recordingCount_;
  recordingCount_ = 0;
  buttons_.clear();
  for (std::size_t i = 0; i < completedCount_; ++i) {
    const DrawCommand& c = completed_[i];
    if (c.kind == DrawCommand::Kind::kButton) buttons_.push_back(ButtonInfo{c.text, c.rect});
  }

  results_.clear();
  for (QueuedPress& press : passPresses_) {
    if (!press.found) {
      std::string names;
      for (const ButtonInfo& b : buttons_) {
        names += names.empty() ? "'" : ", '";
        names.append(b.text);
        names += "'";
      }
      engine::Log::Warning(
          "Gui: a press of '" + press.text + "' found no button with that text in the pass (" +
          (names.empty() ? std::string("no buttons were drawn") : "buttons: " + names) + ")");
    }
    results_.push_back(PressResult{std::move(press.text), press.found, press.rect});
  }
  passPresses_.clear();
}

bool Gui::Drawable(const char* call) {
  if (inPass_) return true;
  if (!loggedOutsidePass_) {
    loggedOutsidePass_ = true;
    engine::Log::Error(std::string("Gui: ") + call +
                       "() called outside a pass; draw only from OnGui (between BeginPass and EndPass)");
  }
  return false;
}

DrawCommand* Gui::Record(DrawCommand::Kind kind, const Rect& rect, std::string_view text, const Style& style,
                         const Style::State& state) {
  // Entries are reused from pass to pass to keep their string storage, so every field has to be
  // assigned below or an old value shows through. The returned pointer holds only until the next
  // Record(), which may grow the vector.
  if (recordingCount_ == recording_.size()) recording_.emplace_back();
  DrawCommand& c = recording_[recordingCount_++];
  c.kind = kind;
  c.rect = rect;
  c.text.assign(text);
  // Factors multiply per channel: a text channel of 0.9 under a contentColor of 1 and a color of
  // 0.5 becomes 0.45.
  c.textColor = Multiply(Multiply(state.textColor, contentColor), color);
  c.background = Multiply(Multiply(state.background, backgroundColor), color);
  c.fontSize = style.fontSize > 0 ? style.fontSize : skin.fontSize;
  c.alignment = style.alignment;
  c.wordWrap = style.wordWrap;
  c.font.assign(skin.font);
  c.id = 0;
  c.hovered = c.held = c.clicked = false;
  return &c;
}

void Gui::Box(const Rect& rect, std::string_view text, const Style* style) {
  if (!Drawable("Box")) return;
  const Style& s = style != nullptr ? *style : skin.box;
  Record(DrawCommand::Kind::kBox, rect, text, s, s.normal);
}

void Gui::Label(const Rect& rect, std::string_view text, const Style* style) {
  if (!Drawable("Label")) return;
  const Style& s = style != nullptr ? *style : skin.label;
  Record(DrawCommand::Kind::kLabel, rect, text, s, s.normal);
}

bool Gui::Button(const Rect& rect, std::string_view text, const Style* style) {
  if (!Drawable("Button")) return false;
  const Style& s = style != nullptr ? *style : skin.button;

  // Counts the buttons of the same text already recorded in this pass, so the third "Buy" gets
  // ordinal 2. This must run before Record() adds the button itself.
  std::uint32_t ordinal = 0;
  for (std::size_t i = 0; i < recordingCount_; ++i) {
    const DrawCommand& c = recording_[i];
    if (c.kind == DrawCommand::Kind::kButton && c.text == text) ++ordinal;
  }
  const std::uint32_t id = Hash(text, ordinal);

  const bool hovered = pointer_.known && rect.Contains(pointer_.position);
  // The pressedId_ == 0 test gives the press to the first button drawn under it; overlapping
  // buttons drawn later don't get it.
  const bool pressedHere = pointer_.pressed && pressedId_ == 0 && rect.Contains(pointer_.pressPosition);
  if (pressedHere) pressedId_ = id;
  bool clicked = false;
  if (pointer_.released && rect.Contains(pointer_.releasePosition)) {
    // Release first: it ends a press from an earlier pass. Press first: a tap within this pass.
    clicked = pointer_.releaseFirst ? activeId_ == id : pressedHere;
  }
  // A press in this pass overrides activeId_, which still names the button of an earlier press
  // until EndPass().
  const bool held = pointer_.down && (pointer_.pressed ? pressedId_ == id : activeId_ == id);

  const std::string_view trimmed = Trim(text);
  // One button takes every waiting press of its text: two queued presses of "OK" are both found by
  // the first "OK" drawn and make a single click.
  for (QueuedPress& press : passPresses_) {
    if (!press.found && Trim(press.text) == trimmed) {
      press.found = true;
      press.rect = rect;
      clicked = true;
    }
  }

  // Held wins over hover, so a button keeps its active look while the pointer is dragged off it.
  const Style::State& state = held ? s.active : (hovered ? s.hover : s.normal);
  DrawCommand* c = Record(DrawCommand::Kind::kButton, rect, text, s, state);
  c->id = id;
  c->hovered = hovered;
  c->held = held;
  c->clicked = clicked;
  return clicked;
}

void Gui::PressButton(std::string_view text) {
  queued_.push_back(QueuedPress{.text = std::string(text)});
}

std::optional<Gui::ButtonInfo> Gui::FindButton(std::string_view text) const {
  const std::string_view wanted = Trim(text);
  for (const ButtonInfo& b : buttons_) {
    if (Trim(b.text) == wanted) return b;
  }
  return std::nullopt;
}

}  // namespace gui
