#include "app/desktop/WindowMain.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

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
  explicit Loop(const headless::CommandLine& commandLine)
      : cl(commandLine),
        session({.assets = cl.assets, .dataDir = cl.dataDir, .seed = cl.seed, .dt = cl.dt}),
        engine(session.engine()) {}
  ~Loop() {
    if (frontend) engine.Get<DrawModule>().draw = nullptr;
  }

  // Opens the window and starts the first scene; the program's exit code when that fails.
  std::optional<int> Start();
  // One frame; false when the game is to end.
  bool Frame();
  // After the last frame: the run's summary line; the exit code.
  int Finish();

  // Declared in the order they are made, so they are destroyed in the reverse order.
  headless::CommandLine cl;
  headless::Session session;
  engine::Engine& engine;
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

std::optional<int> Loop::Start() {
  if (const char* file = std::getenv(kInputScriptVariable); file && *file) {
    EventScript::Loaded loaded = EventScript::Load(file);
    if (!loaded.script) {
      engine::Log::Error("longshot: " + loaded.error);
      return 2;
    }
    script = std::move(loaded.script);
  }

  // The window is the one place an accepted address really opens in the browser; a quit request and the
  // keep-awake wish reach the window system in the loop below (a desktop has nothing to vibrate: the
  // device only logs it).
  device::Device::Config deviceConfig{.packageIdentifier = device::DefaultSettings().PackageIdentifier(),
                                      .launcher = device::Device::Launcher::kSpawn};
#ifdef __EMSCRIPTEN__
  deviceConfig.launcher = device::Device::Launcher::kHandler;
  deviceConfig.open = web::OpenAddress;
  store::DefaultStore().OnCommitted(web::StoreCommitted);
  web::AnswerQueriesFrom(&engine);
#endif
  device::SetDefaultDevice(std::make_unique<device::Device>(std::move(deviceConfig)));

  SdlInput::SetHints();
  WindowOptions options;
  if (cl.size) {
    options.width = cl.size->first;
    options.height = cl.size->second;
  }
  options.fullscreen = cl.fullscreen;
  std::string error;
  window = Window::Open(options, error);
  if (!window) {
    engine::Log::Error("longshot: " + error);
    return 1;
  }
  window->DrawableSize(width, height);
  engine.SetScreenSize(width, height);

  input = std::make_unique<SdlInput>(window->sdl(), engine);
  frontend = std::make_unique<Frontend>(*window, engine, *input);
  if (!frontend->Init(error)) {
    engine::Log::Error("longshot: the 3D view cannot start: " + error);
    return 1;
  }
  if (cl.screenshot)
    frontend->RequestScreenshot(*cl.screenshot, static_cast<std::uint64_t>(cl.atFrame.value_or(1)));
  engine.Get<DrawModule>().draw = [this] { frontend->Draw(); };
  engine.Get<render::RenderModule>().presented = true;

  audioDevice = std::make_unique<AudioDevice>(engine.Get<audio::AudioModule>());
  std::string servicesError;
  if (!StartScene(engine, cl) || !session.StartServicesPastBoot(&servicesError)) {
    if (!servicesError.empty()) engine::Log::Error("longshot: " + servicesError);
    return 2;
  }
  if (cl.quality) engine.Get<render::RenderModule>().quality.SetLevel(*cl.quality);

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
  const std::uint64_t next = engine.time().frameCount + 1;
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
  if (width != engine.screenWidth() || height != engine.screenHeight()) engine.SetScreenSize(width, height);

  const Uint64 now = SDL_GetPerformanceCounter();
  const float dt = cl.fixedStep ? cl.dt
                   : frames == 0
                       ? 1.0f / 60.0f
                       : static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
  last = now;
  engine.Frame(dt);
  window->Swap();
  ++frames;
  // A minimized window has no vsync to pace it: the game goes on (sound, timers) without spinning a core.
  if (!kBrowser && (SDL_GetWindowFlags(window->sdl()) & SDL_WINDOW_MINIMIZED)) SDL_Delay(10);
  if (pace) {
    const Uint64 spent = SDL_GetPerformanceCounter() - now;
    if (spent < pace) SDL_Delay(static_cast<Uint32>((pace - spent) * 1000 / frequency));
  }

  device::Device& device = device::DefaultDevice();
  if (engine.quitRequested() || device.QuitRequested()) running = false;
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
  const double seconds =
      static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency);
  char line[160];
  std::snprintf(line, sizeof line, "window: %llu frames in %.2f s, %.1f fps (%dx%d, vsync %s, quality %d)",
                static_cast<unsigned long long>(frames), seconds,
                seconds > 0 ? static_cast<double>(frames) / seconds : 0.0, width, height,
                window->vsync() ? "on" : "off", engine.Get<render::RenderModule>().quality.level);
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
  const int code = Run(cl);
  SDL_Quit();  // after every window, device and subsystem of the run is gone
  return code;
}

}  // namespace desktop
