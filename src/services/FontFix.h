#pragma once
// FontFix: gives the text element on its own object the font `theFont` each time it becomes active. The
// window knows the faces "Sans" (regular), "Bold" and "Mono"; see the desktop front end's Fonts.
#include <string>

#include "platform/engine/Registry.h"

namespace game {

class FontFix : public engine::Component {
 public:
  std::string theFont;

  void OnActivate() override;

  static void Describe(engine::TypeBuilder<FontFix>& b) { b.Field("theFont", &FontFix::theFont); }
};

}  // namespace game
