#include "app/desktop/Fonts.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Log.h"

namespace desktop {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"};

// The regular face: Basic Latin and Latin-1, general punctuation (dashes, quotes, the ellipsis, bullets),
// arrows and geometric shapes. The other faces: Latin only (they label buttons and readouts). Fewer glyphs
// keep the atlas small enough to build in a blink.
const ImWchar kRegularRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0};
const ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0};
}  // namespace

Fonts::Fonts() : atlas_(std::make_unique<ImFontAtlas>()) {}
Fonts::~Fonts() = default;
Fonts::Fonts(Fonts&&) noexcept = default;
Fonts& Fonts::operator=(Fonts&&) noexcept = default;

void Fonts::Load() {
  ImFontAtlas& atlas = *atlas_;
  // The atlas ends where its last glyph does rather than at the next power of two.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  const std::filesystem::path dir(kFontDir);
  std::error_code ec;
  if (!std::filesystem::exists(dir / kFaceFiles[kRegular], ec)) {
    engine::Log::Warning(
        std::string("ui: no font at ") + kFontDir + kFaceFiles[kRegular] +
        "; texts use the built-in bitmap font (install fonts-dejavu-core for a readable one)");
    ImFont* builtIn = atlas.AddFontDefault();
    for (auto& face : fonts_)
      face.fill(builtIn);
    fallback_ = true;
    Bake();
    return;
  }
  for (int face = 0; face < kFaceCount; ++face) {
    const std::filesystem::path file = dir / kFaceFiles[face];
    // One copy of the file serves all its sizes; it is needed only until the atlas is built (Release()).
    std::ifstream in(file, std::ios::binary);
    std::vector<char>& data = files_[static_cast<std::size_t>(face)];
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const bool present = !data.empty();
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
      if (!present) {
        fonts_[static_cast<std::size_t>(face)][i] = fonts_[kRegular][i];
        continue;
      }
      ImFontConfig config;
      // Glyphs snap to whole pixels, so oversampling them would only double the atlas.
      config.OversampleH = 1;
      config.OversampleV = 1;
      config.PixelSnapH = true;
      // ImGui copies data it does not own, once for each size (six copies of each face): it is told it
      // owns the file, so it takes the file as it is, and then that it does not, so it never frees it.
      config.FontDataOwnedByAtlas = true;
      std::snprintf(config.Name, sizeof config.Name, "%s, %.0fpx", kFaceFiles[face], kSizes[i]);
      fonts_[static_cast<std::size_t>(face)][i] =
          atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), kSizes[i], &config,
                                     face == kRegular ? kRegularRanges : kLatinRanges);
      atlas.ConfigData.back().FontDataOwnedByAtlas = false;
      if (!fonts_[static_cast<std::size_t>(face)][i])
        fonts_[static_cast<std::size_t>(face)][i] =
            face == kRegular ? atlas.AddFontDefault() : fonts_[kRegular][i];
    }
  }
  Bake();
}

void Fonts::Bake() {
  // The pixels made now, so that opening the window is left only the upload.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
#ifdef __EMSCRIPTEN__
  // WebGL 2 has no texture swizzle: the browser's back end uploads RGBA as it is.
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
#else
  atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
#endif
}

void Fonts::OfferStandIn() {
#ifndef __EMSCRIPTEN__
  ImFontAtlas& atlas = *atlas_;
  if (!atlas.TexPixelsAlpha8 || atlas.TexPixelsRGBA32) return;
  static unsigned int white = 0xFFFFFFFFu;
  width_ = atlas.TexWidth;
  height_ = atlas.TexHeight;
  atlas.TexPixelsRGBA32 = &white;
  atlas.TexWidth = 1;
  atlas.TexHeight = 1;
#endif
}

bool Fonts::TakeTexture() {
#ifdef __EMSCRIPTEN__
  return true;  // no stand-in is offered: the back end uploaded the atlas itself
#else
  ImFontAtlas& atlas = *atlas_;
  if (width_ == 0) return true;  // no stand-in was offered: the back end uploaded the atlas itself
  atlas.TexPixelsRGBA32 = nullptr;
  atlas.TexWidth = width_;
  atlas.TexHeight = height_;
  width_ = height_ = 0;
  const auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID));
  if (texture == 0) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.TexWidth, atlas.TexHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.TexPixelsAlpha8);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return glGetError() == GL_NO_ERROR;
#endif
}

void Fonts::Release() {
  ImFontAtlas& atlas = *atlas_;
  atlas.ClearTexData();    // the back end holds the pixels now
  atlas.ClearInputData();  // the faces and sizes as given; the baked glyphs stay
  for (auto& data : files_)
    std::vector<char>().swap(data);
}

ImFont* Fonts::Pick(std::string_view name, float pixels) const {
  std::size_t face = kRegular;
  if (name.find("Bold") != std::string_view::npos)
    face = kBold;
  else if (name.find("Mono") != std::string_view::npos)
    face = kMono;
  for (std::size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i] >= pixels - 0.5f) return fonts_[face][i];
  return fonts_[face].back();
}

}  // namespace desktop
