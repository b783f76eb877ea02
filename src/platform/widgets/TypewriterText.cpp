#include "platform/widgets/TypewriterText.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace widgets {

LONGSHOT_REGISTER(TypewriterText);

namespace {

constexpr const char* kSequenceName = "Typing";
// Slack for the float sums of frame times: after ten frames of 0.1 s a delay of 1 s has passed even when
// the sum reads 0.99999994.
constexpr double kTimeSlack = 1e-6;

// Bytes of the UTF-8 sequence that starts at text[at] (a broken one counts one byte per character).
std::size_t CodePointLength(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    ++end;
  return end - at;
}

}  // namespace

ui::Text* TypewriterText::label() const {
  return gameObject().GetComponent<ui::Text>();
}

double TypewriterText::Now() const {
  const engine::Time& t = engine().time();
  return useUnscaledTime ? t.unscaledTime : t.time;
}

void TypewriterText::StartTyping(std::string text, float startDelay) {
  StopSequence(kSequenceName);
  ++generation_;
  isTyping = false;
  ui::Text* target = label();
  if (!target) {
    engine::Log::Error("TypewriterText on '" + gameObject().Path() +
                       "': no Text on the object to type into; add a Text component to it");
    return;
  }
  if (!gameObject().activeInHierarchy()) {
    engine::Log::Error("TypewriterText on '" + gameObject().Path() +
                       "': StartTyping while the object is inactive; show the object first");
    return;
  }
  fullText_ = std::move(text);
  shownBytes_ = 0;
  shownChars_ = 0;
  target->text.clear();
  isTyping = true;
  const float delay = std::isfinite(startDelay) && startDelay > 0 ? startDelay : 0.0f;
  StartSequence(kSequenceName, Typing(generation_, Now(), delay));
}

void TypewriterText::Stop() {
  StopSequence(kSequenceName);
  ++generation_;
  isTyping = false;
}

void TypewriterText::Complete() {
  if (!isTyping) return;
  const std::uint64_t generation = generation_;
  RevealUpTo(generation, std::numeric_limits<std::size_t>::max());
  if (generation == generation_) Stop();  // unless a listener already restarted or stopped it
}

bool TypewriterText::RevealUpTo(std::uint64_t generation, std::size_t count) {
  ui::Text* target = label();
  if (!target) return false;
  const std::size_t before = shownBytes_;
  while (shownChars_ < count && shownBytes_ < fullText_.size()) {
    const std::size_t at = shownBytes_;
    shownBytes_ += CodePointLength(fullText_, at);
    ++shownChars_;
    if (onCharacterTyped) {
      // The listener sees the label with its character already shown.
      target->text.assign(fullText_, 0, shownBytes_);
      onCharacterTyped(std::string_view(fullText_).substr(at, shownBytes_ - at));
      if (generation != generation_) return false;
      target = label();
      if (!target) return false;
    }
  }
  if (before != shownBytes_) target->text.assign(fullText_, 0, shownBytes_);
  return true;
}

engine::Sequence TypewriterText::Typing(std::uint64_t generation, double start, float startDelay) {
  // Ends the typing flag with the sequence however it ends (a stopped sequence is destroyed at its wait).
  struct Finish {
    TypewriterText* self;
    std::uint64_t generation;
    ~Finish() {
      if (self->generation_ == generation) self->isTyping = false;
    }
  } finish{this, generation};

  const bool instant = !(charactersPerSecond > 0);
  for (;;) {
    const double elapsed = Now() - start + kTimeSlack - startDelay;
    if (elapsed >= 0) {
      std::size_t due = std::numeric_limits<std::size_t>::max();
      if (!instant) {
        const double typed = std::floor(elapsed * charactersPerSecond) + 1;
        if (typed < static_cast<double>(fullText_.size() + 1)) due = static_cast<std::size_t>(typed);
      }
      if (!RevealUpTo(generation, due)) co_return;
      if (shownBytes_ >= fullText_.size()) co_return;
    }
    co_await engine::NextFrame{};
    if (generation != generation_) co_return;
  }
}

}  // namespace widgets
