/*
 * Copies the finished frame from the back buffer, turns it the right way up and saves it as an
 * RGBA PNG, with the outcome logged. It needs a current GL context with the window's framebuffer
 * bound, after drawing and before the swap.
 */
#include "app/desktop/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "platform/engine/Log.h"

namespace desktop {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<unsigned char> pixels(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; a PNG's top-down. The alpha is forced opaque: what is on screen is opaque.
  std::vector<unsigned char> flipped(pixels.size());
  // With h = 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (std::size_t y = 0; y < h; ++y)
    std::memcpy(&flipped[y * w * 4], &pixels[(h - 1 - y) * w * 4], w * 4);
  for (std::size_t i = 3; i < flipped.size(); i += 4)
    flipped[i] = 255;
  // The error code only keeps create_directories from throwing; a folder that is still missing
  // shows up as a failed write below.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), width, height, 4, flipped.data(), width * 4)) {
    engine::Log::Error("screenshot: cannot write " + file.string() + " (is the folder writable?)");
    return false;
  }
  engine::Log::Info("screenshot: " + file.string() + " (" + std::to_string(width) + "x" +
                    std::to_string(height) + ")");
  return true;
}

}  // namespace desktop
