#pragma once
// Types a text into the ui::Text on its own object, one character at a time.
//
// Contract:
// - StartTyping(text, startDelay) empties the label at once and then reveals `text` by characters (UTF-8
//   code points, so a player name with accents never shows half a letter): character i (from 0) shows in
//   the first frame in which at least startDelay + i / charactersPerSecond seconds have passed since the
//   call. With no delay the first character shows before StartTyping returns. A charactersPerSecond of 0
//   or less (or NaN) shows the whole text when the delay ends. An empty text finishes at the delay.
// - The clock is scaled game time, like every other delay of the game: a pause (time scale 0) holds the
//   typing where it is. The menus run at time scale 1; a panel that must type while the game is paused
//   sets useUnscaledTime.
// - StartTyping while typing starts over with the new text. Stop() ends the typing and leaves what was
//   typed so far (the showcases hide their guide and then stop it; a "skip" control that should show the
//   whole sentence calls Complete() instead). Both are harmless when nothing is typing.
// - isTyping is true from StartTyping until the last character shows, Stop(), Complete(), or the end of
//   the sequence for another reason (the object deactivated or destroyed): it is kept by the component and
//   only read by others. Deactivating the object ends the typing where it is; activating it again does
//   not resume it. Disabling the component alone does not stop it (sequences run on).
// - Without a ui::Text on the object StartTyping logs the fault and types nothing; so does a call while
//   the object is inactive (a sequence cannot run there).
// - onCharacterTyped, when set, is called once for every character revealed, in order, with its UTF-8
//   bytes: the hook for a typing click (the listener decides which characters click and how often).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Registry.h"
#include "platform/ui/Text.h"

namespace widgets {

class TypewriterText : public engine::Component {
 public:
  float charactersPerSecond = 20;
  bool useUnscaledTime = false;
  bool isTyping = false;  // kept by the component

  // Not content: set by code that wants a sound (or anything else) per revealed character.
  std::function<void(std::string_view character)> onCharacterTyped;

  void StartTyping(std::string text, float startDelay = 0);
  void Stop();
  // Shows the whole text being typed at once and ends the typing (nothing when not typing).
  void Complete();

  // The label typed into: the ui::Text on this object, or nullptr.
  ui::Text* label() const;
  // The text of the last StartTyping.
  const std::string& fullText() const { return fullText_; }

  static void Describe(engine::TypeBuilder<TypewriterText>& b) {
    b.Field("charactersPerSecond", &TypewriterText::charactersPerSecond)
        .Field("useUnscaledTime", &TypewriterText::useUnscaledTime)
        .Field("isTyping", &TypewriterText::isTyping);
    b.Op("StartTyping", &TypewriterText::StartTyping)
        .Op("Stop", &TypewriterText::Stop)
        .Op("Complete", &TypewriterText::Complete);
  }

 private:
  engine::Sequence Typing(std::uint64_t generation, double start, float startDelay);
  double Now() const;
  // Reveals characters until `count` are shown or the text ends; false when a callback restarted or
  // stopped the typing.
  bool RevealUpTo(std::uint64_t generation, std::size_t count);

  std::string fullText_;
  std::size_t shownBytes_ = 0;
  std::size_t shownChars_ = 0;
  std::uint64_t generation_ = 0;  // bumped by every start and stop, so a superseded sequence ends
};

}  // namespace widgets
