#pragma once
// Writes the current GL framebuffer (the frame just drawn, before the buffers swap) to a PNG file. Returns
// false, with the reason logged, when the file cannot be written.
#include <filesystem>

namespace desktop {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace desktop
