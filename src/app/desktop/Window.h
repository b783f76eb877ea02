#pragma once
// The game's window: SDL video, an OpenGL 3.3 core context made current on the calling thread, vsync.
// One per process; the SDL video subsystem lives exactly as long as it does.
#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // the desktop's resolution, without a mode change
  bool vsync = true;
  std::string title = "Longshot";
};

class Window {
 public:
  // Starts SDL's video and events (Open does it too when nothing did); false with `error` set when there
  // is no display. Starting video can fork a helper (D-Bus's session bus launcher, where no bus is set), so
  // it is done while the process has one thread: a child forked while another thread holds a lock the
  // child needs before its exec (a sanitizer's allocator, say) never gets there, and the start waits on
  // it for ever.
  static bool StartVideo(std::string& error);
  // Opens the window and its GL context; nullptr with `error` set (SDL's reason and the way out) when
  // there is no display or no GL 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The size in pixels GL draws into (larger than the window's size in points on a HiDPI screen).
  void DrawableSize(int& width, int& height) const;
  void Swap() { SDL_GL_SwapWindow(window_); }
  bool vsync() const { return vsync_; }

 private:
  struct Key {};  // only Open() makes windows

 public:
  explicit Window(Key) {}

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace desktop
