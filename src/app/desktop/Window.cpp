/*
 * Brings up SDL video, a window and its OpenGL context as one object, and takes them down
 * together. Open runs the steps in a fixed order: StartVideo, the context attributes, the window,
 * the context, then the swap interval, which needs a current context. A step that cannot be done
 * without fills error and returns null, while missing vsync is only logged.
 */
#include "app/desktop/Window.h"

#include <epoxy/gl.h>

#include "platform/engine/Log.h"

namespace desktop {

namespace {
#ifdef __EMSCRIPTEN__
// The browser's animation frame paces the page's loop; there is no swap interval to ask for.
constexpr bool kBrowserPaced = true;
#else
constexpr bool kBrowserPaced = false;
#endif
}  // namespace

bool Window::StartVideo(std::string& error) {
  constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // Once only: each start counts, and the window's end stops the systems once.
  if (SDL_WasInit(kSystems) == kSystems) return true;
  if (SDL_InitSubSystem(kSystems) != 0) {
    error = std::string("no display for a window (") + SDL_GetError() +
            "); set DISPLAY, or play headless with --headless --scenario FILE";
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  if (!StartVideo(error)) return nullptr;
  // Made only once video has started, so its destructor stops systems that are really running.
  // From here on an early return destroys it, which frees whatever was created so far.
  auto window = std::make_unique<Window>(Key{});
#ifdef __EMSCRIPTEN__
  // A browser offers WebGL2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // Like the version and profile above, these must be set before SDL_CreateWindow, which chooses
  // the window's pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
  if (!window->window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() +
            "); on a machine without a GPU install Mesa's software renderer (libgl1-mesa-dri)";
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  if (options.vsync && !kBrowserPaced) {
    // SDL returns 0 when it accepts the interval, so vsync_ records what the driver granted, not
    // what the options asked for.
    window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync_) engine::Log::Info("window: the driver offers no vsync; frames are not paced");
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int w = 0, h = 0;
  window->DrawableSize(w, h);
  engine::Log::Info(std::string("window: ") + std::to_string(w) + "x" + std::to_string(h) + ", OpenGL " +
                    (version ? version : "?") + " on " + (renderer ? renderer : "?"));
  return window;
}

Window::~Window() {
  // The context goes before the window it was made for. Either may be null when Open gave up part
  // way.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // The drawable size is in pixels and can exceed the window size on a high-DPI display; the
  // window size stands in when SDL reports no usable drawable size.
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

}  // namespace desktop
