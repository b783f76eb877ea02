#pragma once
// The fonts of the UI and the immediate-mode GUI, baked into ImGui's atlas at start-up.
//
// The text face is DejaVu Sans from Debian's fonts-dejavu-core (bold and monospace variants when
// installed), baked at a ladder of pixel sizes; a text is drawn with the smallest baked size at least as
// large as asked (scaled down a little), so large HUD readouts stay sharp. When the font files are missing
// the game still runs with ImGui's built-in bitmap font, and says so in the log.
//
// Font names (gui::Skin::font, gui::DrawCommand::font): empty or "Sans" the regular face, a name that
// contains "Bold" the bold face, one that contains "Mono" the monospace face; any other name the regular
// face.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace desktop {

class Fonts {
 public:
  static constexpr std::array<float, 6> kSizes = {13, 17, 22, 30, 40, 56};

  Fonts();
  ~Fonts();
  Fonts(Fonts&&) noexcept;
  Fonts& operator=(Fonts&&) noexcept;

  // Bakes the faces into an atlas of its own, pixels and all. It needs no ImGui context and no GL, so it
  // can run on another thread while the window opens (and no ImGui context may exist meanwhile: ImGui
  // counts its allocations in the current context).
  void Load();
  // The atlas for ImGui::CreateContext(), which shares it; it outlives the context.
  ImFontAtlas* atlas() const { return atlas_.get(); }
  // ImGui's GL back end uploads the atlas as RGBA, four bytes a texel of which three are always white.
  // Around the back end's creation of its objects (needs the context current), the atlas offers it one
  // white texel; TakeTexture() then gives the back end's texture the atlas's coverage, one byte a texel,
  // read as white with that alpha: the same texels at a quarter of the memory, and no RGBA copy made.
  void OfferStandIn();
  bool TakeTexture();
  // Frees what only the building of the atlas needed (the font files, the atlas's CPU pixels), once the
  // renderer has made its texture.
  void Release();
  // The baked font to draw text of `pixels` with, by name.
  ImFont* Pick(std::string_view name, float pixels) const;
  bool usingFallback() const { return fallback_; }

 private:
  enum Face { kRegular, kBold, kMono, kFaceCount };
  void Bake();

  std::unique_ptr<ImFontAtlas> atlas_;
  std::array<std::array<ImFont*, kSizes.size()>, kFaceCount> fonts_{};
  std::array<std::vector<char>, kFaceCount> files_;
  int width_ = 0, height_ = 0;  // the atlas's, while the back end sees the stand-in
  bool fallback_ = false;
};

}  // namespace desktop
