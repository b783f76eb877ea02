#include "app/desktop/WindowMain.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>

#include "app/desktop/AudioDevice.h"
#include "app/desktop/DrawModule.h"
#include "app/desktop/Frontend.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/Window.h"
#include "app/desktop/core/EventScript.h"
#include "app/headless/CommandLine.h"
#include "app/headless/Session.h"
#include "foundations/PlayerPrefsManager.h"
#include "level/Splash.h"
#include "platform/audio/AudioModule.h"
#include "platform/device/DefaultDevice.h"
#include "platform/device/DefaultSettings.h"
#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/store/DefaultStore.h"
#include "services/Settings.h"
#ifdef __EMSCRIPTEN__
#include "app/web/WebPlatform.h"
#include "app/web/WebQueries.h"
#endif

namespace desktop {

namespace {

#ifdef __EMSCRIPTEN__
// The browser paces frames itself (its animation frame), keeps the store's file only in memory until the
// page copies it to IndexedDB, and opens addresses in a tab.
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

constexpr const char* kInputScriptVariable = "LONGSHOT_INPUT_SCRIPT";

// Turns a scripted event into the SDL event the device would have sent, so it takes the devices' path.
// `mouse` is the script's own pointer position (the real pointer is left where it is).
SDL_Event ToSdl(const ScriptedEvent& e, SDL_Window* window, math::Vec2& mouse) {
  SDL_Event out{};
  const Uint32 windowId = SDL_GetWindowID(window);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  const auto x = static_cast<Sint32>(e.position.x), y = static_cast<Sint32>(e.position.y);
  auto Button = [&]() -> Uint8 {
    switch (e.button) {
      case ScriptedEvent::MouseButton::kRight:
        return SDL_BUTTON_RIGHT;
      case ScriptedEvent::MouseButton::kMiddle:
        return SDL_BUTTON_MIDDLE;
      default:
        return SDL_BUTTON_LEFT;
    }
  };
  using Kind = ScriptedEvent::Kind;
  switch (e.kind) {
    case Kind::kMouseMove:
      out.type = SDL_MOUSEMOTION;
      out.motion.windowID = windowId;
      out.motion.x = x;
      out.motion.y = y;
      out.motion.xrel = x - static_cast<Sint32>(mouse.x);
      out.motion.yrel = y - static_cast<Sint32>(mouse.y);
      mouse = e.position;
      break;
    case Kind::kMouseDown:
    case Kind::kMouseUp:
      out.type = e.kind == Kind::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      out.button.windowID = windowId;
      out.button.button = Button();
      out.button.state = e.kind == Kind::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
      out.button.clicks = 1;
      out.button.x = static_cast<Sint32>(mouse.x);
      out.button.y = static_cast<Sint32>(mouse.y);
      break;
    case Kind::kWheel:
      out.type = SDL_MOUSEWHEEL;
      out.wheel.windowID = windowId;
      out.wheel.y = static_cast<Sint32>(e.wheel);
      out.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      break;
    case Kind::kKeyDown:
    case Kind::kKeyUp:
      out.type = e.kind == Kind::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      out.key.windowID = windowId;
      out.key.state = e.kind == Kind::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      out.key.keysym.sym = SDL_GetKeyFromName(e.text.c_str());
      out.key.keysym.scancode = SDL_GetScancodeFromKey(out.key.keysym.sym);
      break;
    case Kind::kText:
      out.type = SDL_TEXTINPUT;
      out.text.windowID = windowId;
      std::snprintf(out.text.text, sizeof out.text.text, "%s", e.text.c_str());
      break;
    case Kind::kTouchDown:
    case Kind::kTouchMove:
    case Kind::kTouchUp:
      out.type = e.kind == Kind::kTouchDown   ? SDL_FINGERDOWN
                 : e.kind == Kind::kTouchMove ? SDL_FINGERMOTION
                                              : SDL_FINGERUP;
      out.tfinger.fingerId = e.touchId;
      out.tfinger.x = e.position.x / static_cast<float>(std::max(ww, 1));
      out.tfinger.y = e.position.y / static_cast<float>(std::max(wh, 1));
      out.tfinger.pressure = 1;
      break;
  }
  return out;
}

// The driver's large blocks (render targets, textures, its scene data) come and go with the render scale
// and the level; glibc raises its threshold for giving a large block its own mapping to the largest one
// freed, after which they come from the heap and leave it fragmented. A fixed threshold keeps every block
// of a megabyte or more in a mapping of its own, returned whole when freed (smaller ones, which the driver
// takes and gives back every frame, stay in the heap: mapping those would slow the frame); two arenas serve
// the driver's and the game's threads without a heap apiece that each keeps its own free memory.
void SetUpHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
}

// The level's start (loading, the first frame's shaders) leaves free memory scattered through the heap:
// given back to the system once, before play.
void ReturnFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// When the first frame reached the screen: the end of its swap on the monotonic clock (what the start-up
// benchmark compares with the moment it spawned the program), and how long after the process started.
// The kernel keeps a process's start in clock ticks, so that second figure is good to a tick (10 ms).
void LogFirstFrameShown() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double shown = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  char line[160];
  std::snprintf(line, sizeof line, "window: first frame shown at %.6f s on the monotonic clock", shown);
  std::string message = line;
  // The start time is field 22 of /proc/self/stat, in ticks since boot; the command name before it (in
  // parentheses) may hold spaces.
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  timespec boot{};
  const long ticks = sysconf(_SC_CLK_TCK);
  if (close != std::string::npos && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    unsigned long long started = 0;
    // After ") ": the state, then fields 4 to 21, then the start time.
    if (std::sscanf(text.c_str() + close + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &started) == 1) {
      const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
      const double ms = (sinceBoot - static_cast<double>(started) / static_cast<double>(ticks)) * 1e3;
      std::snprintf(line, sizeof line, ", %.0f ms after the program started", ms);
      message += line;
    }
  }
  engine::Log::Info(message);
}

bool StartScene(engine::Engine& engine, const headless::CommandLine& cl) {
  std::string scene = engine.buildList().empty() ? std::string() : engine.buildList().front();
  if (cl.story && cl.level) {
    // The shortcut past the boot: an empty store gets the same first-run defaults the boot writes, so the
    // level plays as after a fresh install (auto fire on, the starting cash).
    if (game::PlayerPrefsManager::GetFirstRun() == 0)
      game::Splash::WriteFirstRunDefaults(engine, game::Splash::kDefaultStartingScore);
    game::PlayerPrefsManager::SetSMap(*cl.story);
    if (*cl.story == 1)
      game::PlayerPrefsManager::SetCurrentLevelOfStoryOne(*cl.level);
    else
      game::PlayerPrefsManager::SetCurrentLevelOfStoryTwo(*cl.level);
    scene = *cl.story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels";
  }
  // The stored view settings hold from the first frame of every start.
  game::Settings::ApplyStoredView(engine);
  if (engine.LoadSceneNow(scene)) return true;
  engine::Log::Error("longshot: the scene '" + scene + "' does not load: " + engine.lastLoadError());
  return false;
}

// What a window run keeps from frame to frame. It lives on the heap: in the browser the frames run after
// Run() has handed its stack back to the page.
struct Loop {
  explicit Loop(const headless::CommandLine& commandLine) : cl(commandLine) {}
  ~Loop() {
    if (frontend) engine->Get<DrawModule>().draw = nullptr;
  }

  // Opens the window and starts the first scene; the program's exit code when that fails.
  std::optional<int> Start();
  // The game's side of the start, which needs no window: the session, the window's device, the first
  // scene. The exit code when it fails.
  std::optional<int> StartGame();
  // One frame; false when the game is to end.
  bool Frame();
  // After the last frame: the run's summary line; the exit code.
  int Finish();

  // Declared in the order they are made, so they are destroyed in the reverse order.
  headless::CommandLine cl;
  std::unique_ptr<headless::Session> session;
  engine::Engine* engine = nullptr;
  std::optional<EventScript> script;
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlInput> input;
  std::unique_ptr<Frontend> frontend;
  std::unique_ptr<AudioDevice> audioDevice;
  Uint64 frequency = 0, pace = 0, start = 0, last = 0;
  std::uint64_t frames = 0;
  math::Vec2 scriptMouse{0, 0};
  int width = 0, height = 0;
};

// Runs `work` on a thread of its own, where the platform has threads; in the browser, when the result is
// asked for. Numbers are read and written in the C locale there whatever the process's locale is at that
// moment: the window system sets it for a while as it opens.
template <typename Work>
auto Beside(Work work) {
#ifdef __EMSCRIPTEN__
  return std::async(std::launch::deferred, std::move(work));
#else
  return std::async(std::launch::async, [work = std::move(work)]() mutable {
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t previous = c ? uselocale(c) : locale_t{};
    struct Restore {
      locale_t c, previous;
      ~Restore() {
        if (c) {
          uselocale(previous);
          freelocale(c);
        }
      }
    } restore{c, previous};
    return work();
  });
#endif
}

std::optional<int> Loop::StartGame() {
  session = std::make_unique<headless::Session>(
      headless::SessionOptions{.assets = cl.assets, .dataDir = cl.dataDir, .seed = cl.seed, .dt = cl.dt});
  engine = &session->engine();

  // The window is the one place an accepted address really opens in the browser; a quit request and the
  // keep-awake wish reach the window system in the loop below (a desktop has nothing to vibrate: the
  // device only logs it).
  device::Device::Config deviceConfig{.packageIdentifier = device::DefaultSettings().PackageIdentifier(),
                                      .launcher = device::Device::Launcher::kSpawn};
#ifdef __EMSCRIPTEN__
  deviceConfig.launcher = device::Device::Launcher::kHandler;
  deviceConfig.open = web::OpenAddress;
  store::DefaultStore().OnCommitted(web::StoreCommitted);
  web::AnswerQueriesFrom(engine);
#endif
  device::SetDefaultDevice(std::make_unique<device::Device>(std::move(deviceConfig)));

  // The scene lays itself out for the size the window is asked for; the loop passes on the size the
  // window really got before the first frame.
  const WindowOptions asked;
  engine->SetScreenSize(cl.size ? cl.size->first : asked.width, cl.size ? cl.size->second : asked.height);
  engine->Get<DrawModule>();  // its phase comes before those of the modules the scene brings
  engine->Get<render::RenderModule>().presented = true;
  // The window opens a sound device: what the scene plays from its first moment is heard.
  engine->Get<audio::AudioModule>().SetSynthesis(true);
  std::string servicesError;
  if (!StartScene(*engine, cl) || !session->StartServicesPastBoot(&servicesError)) {
    if (!servicesError.empty()) engine::Log::Error("longshot: " + servicesError);
    return 2;
  }
  if (cl.quality) engine->Get<render::RenderModule>().quality.SetLevel(*cl.quality);
  return std::nullopt;
}

std::optional<int> Loop::Start() {
  if (const char* file = std::getenv(kInputScriptVariable); file && *file) {
    EventScript::Loaded loaded = EventScript::Load(file);
    if (!loaded.script) {
      engine::Log::Error("longshot: " + loaded.error);
      return 2;
    }
    script = std::move(loaded.script);
  }

  // Before any second thread: starting SDL's video may fork (see Window::StartVideo).
  SdlInput::SetHints();
  std::string error;
  if (!Window::StartVideo(error)) {
    engine::Log::Error("longshot: " + error);
    return 1;
  }

  // Opening the window (most of it the GL driver's own start) takes longest; the game's start and the
  // fonts' atlas, which need no window, are made meanwhile on threads of their own.
  auto fonts = Beside([] {
    Fonts loaded;
    loaded.Load();
    return loaded;
  });
  auto game = Beside([this] { return StartGame(); });

  WindowOptions options;
  if (cl.size) {
    options.width = cl.size->first;
    options.height = cl.size->second;
  }
  options.fullscreen = cl.fullscreen;
  window = Window::Open(options, error);
  if (!window) {
    engine::Log::Error("longshot: " + error);
    return 1;
  }
  if (const std::optional<int> failed = game.get()) return failed;
  window->DrawableSize(width, height);
  engine->SetScreenSize(width, height);

  input = std::make_unique<SdlInput>(window->sdl(), *engine);
  frontend = std::make_unique<Frontend>(*window, *engine, *input, fonts.get());
  if (!frontend->Init(error)) {
    engine::Log::Error("longshot: the 3D view cannot start: " + error);
    return 1;
  }
  if (cl.screenshot)
    frontend->RequestScreenshot(*cl.screenshot, static_cast<std::uint64_t>(cl.atFrame.value_or(1)));
  engine->Get<DrawModule>().draw = [this] { frontend->Draw(); };
  audioDevice = std::make_unique<AudioDevice>(engine->Get<audio::AudioModule>());

  frequency = SDL_GetPerformanceFrequency();
  // Without vsync nothing paces the loop: a player's run is held to the display's refresh rate instead of
  // spinning a core. Measured runs (--frames, --screenshot) go as fast as they can.
  if (!kBrowser && !window->vsync() && !cl.frames && !cl.screenshot) {
    SDL_DisplayMode mode;
    const int hz = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    pace = frequency / static_cast<Uint64>(hz);
  }
  start = SDL_GetPerformanceCounter();
  last = start;
  return std::nullopt;
}

bool Loop::Frame() {
  bool running = true;
  const std::uint64_t next = engine->time().frameCount + 1;
  if (script)
    for (const ScriptedEvent& e : script->TakeDue(next)) {
      SDL_Event event = ToSdl(e, window->sdl(), scriptMouse);
      SDL_PushEvent(&event);
    }
  // The controls follow what the last frame showed before this frame's events arrive, so a touch on the
  // first frame the controls are back is not lost.
  input->BeforeFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (!input->Handle(event)) running = false;
  window->DrawableSize(width, height);
  if (width != engine->screenWidth() || height != engine->screenHeight())
    engine->SetScreenSize(width, height);

  const Uint64 now = SDL_GetPerformanceCounter();
  const float dt = cl.fixedStep ? cl.dt
                   : frames == 0
                       ? 1.0f / 60.0f
                       : static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
  last = now;
  engine->Frame(dt);
  frontend->Show();
  if (frames == 0) {
    LogFirstFrameShown();
    ReturnFreeMemory();
  }
  ++frames;
  // A minimized window has no vsync to pace it: the game goes on (sound, timers) without spinning a core.
  if (!kBrowser && (SDL_GetWindowFlags(window->sdl()) & SDL_WINDOW_MINIMIZED)) SDL_Delay(10);
  if (pace) {
    const Uint64 spent = SDL_GetPerformanceCounter() - now;
    if (spent < pace) SDL_Delay(static_cast<Uint32>((pace - spent) * 1000 / frequency));
  }

  device::Device& device = device::DefaultDevice();
  if (engine->quitRequested() || device.QuitRequested()) running = false;
  if (device.ScreenNeverSleeps() != !SDL_IsScreenSaverEnabled()) {
    if (device.ScreenNeverSleeps())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
#ifdef __EMSCRIPTEN__
    web::KeepScreenAwake(device.ScreenNeverSleeps());
#endif
  }
  if (cl.frames && static_cast<long long>(frames) >= *cl.frames) running = false;
  if (frontend->screenshotDone()) running = false;
  return running;
}

int Loop::Finish() {
  frontend->ShowPending();
  const double seconds =
      static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
  char line[192];
  // The 3D view's last render size beside the rate: the window holds a quality level's frame rate by
  // rendering the view smaller, so a rate alone does not say what was drawn.
  std::snprintf(line, sizeof line,
                "window: %llu frames in %.2f s, %.1f fps (%dx%d, vsync %s, quality %d, view %dx%d)",
                static_cast<unsigned long long>(frames), seconds,
                seconds > 0 ? static_cast<double>(frames) / seconds : 0.0, width, height,
                window->vsync() ? "on" : "off", engine->Get<render::RenderModule>().quality.level,
                frontend->viewWidth(), frontend->viewHeight());
  engine::Log::Info(line);
  if (cl.screenshot && !frontend->screenshotDone())
    engine::Log::Error("screenshot: frame " + std::to_string(cl.atFrame.value_or(1)) +
                       " never came (the game stopped after frame " + std::to_string(frames) + ")");
  const bool screenshotFailed = cl.screenshot && !frontend->screenshotOk();
  return screenshotFailed ? 1 : 0;
}

int Run(const headless::CommandLine& cl) {
  auto loop = std::make_unique<Loop>(cl);
  if (const std::optional<int> failed = loop->Start()) return *failed;
#ifdef __EMSCRIPTEN__
  // The page runs the frames for as long as the tab lives; the loop is never taken down.
  web::RunMainLoop([run = loop.release()] { return run->Frame(); });
#else
  while (loop->Frame()) {
  }
  return loop->Finish();
#endif
}

}  // namespace

int RunWindow(const headless::CommandLine& cl) {
  SetUpHeap();
  const int code = Run(cl);
  SDL_Quit();  // after every window, device and subsystem of the run is gone
  return code;
}

}  // namespace desktop
