#include "app/desktop/Frontend.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/Window.h"
#include "platform/ads/AdsModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/fps/CameraRig.h"
#include "platform/gui/GuiModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace desktop {

namespace {
// ImGui's own shaders: GLSL ES 3.00 on the browser's WebGL2.
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderVersion = "#version 300 es";
#else
constexpr const char* kShaderVersion = "#version 330 core";
#endif
#ifdef __EMSCRIPTEN__
// The browser shows the page's canvas when the animation frame's callback returns.
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
}  // namespace

Frontend::Frontend(Window& window, engine::Engine& engine, const SdlInput& input, Fonts fonts)
    : window_(window), engine_(engine), input_(input), fonts_(std::move(fonts)), ui_(fonts_) {}

Frontend::~Frontend() {
  if (imgui_) {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
  }
}

bool Frontend::Init(std::string& error) {
  if (!scene_.Init(error)) return false;
  if (!view_.Init(error)) return false;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext(fonts_.atlas());
  imgui_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  if (!ImGui_ImplOpenGL3_Init(kShaderVersion)) {
    error = "the ImGui OpenGL 3 back end does not start";
    return false;
  }
  // The font texture now, not at the first frame: what only its building needs is freed before a scene
  // loads, so it never adds to the level's memory.
  fonts_.OfferStandIn();
  const bool made = ImGui_ImplOpenGL3_CreateDeviceObjects();
  // Taken back whether or not the back end started: the stand-in must never reach the atlas's own frees.
  const bool taken = fonts_.TakeTexture();
  if (!made) {
    error = "the ImGui OpenGL 3 back end cannot build its shader or font texture";
    return false;
  }
  if (!taken) {
    error = "the driver refuses the font texture";
    return false;
  }
  fonts_.Release();
  return true;
}

void Frontend::RequestScreenshot(std::filesystem::path file, std::uint64_t frame) {
  screenshotFile_ = std::move(file);
  screenshotFrame_ = frame;
}

bool Frontend::ScopeShown(const render::Camera* camera) {
  if (!camera || camera->orthographic) return false;
  if (const auto* rig = camera->gameObject().GetComponent<fps::CameraRig>(); rig && rig->enabled()) {
    // Up from halfway into the rig's zoom; never in third person (the camera is behind the player).
    if (rig->thirdPersonActive || rig->zoomFov >= rig->defaultFov) return false;
    return camera->fieldOfView <= (rig->defaultFov + rig->zoomFov) * 0.5f;
  }
  if (scopeCamera_.Get() != camera) {
    scopeCamera_.Reset(camera);
    widestFov_ = camera->fieldOfView;
  }
  widestFov_ = std::max(widestFov_, camera->fieldOfView);
  return camera->fieldOfView < widestFov_ * 0.6f;
}

void Frontend::Draw() {
  int width = 0, height = 0;
  window_.DrawableSize(width, height);
  const render::Camera* camera = SceneRenderer::ViewCamera(engine_);
  const bool scope = ScopeShown(camera);
  const auto& renderModule = engine_.Get<render::RenderModule>();
  const render::ViewOptions& options = renderModule.view;
  // Screenshot runs keep the asked height: what they show must not depend on how busy the machine is.
  render::ViewOptions view = options;
  if (!screenshotFile_) {
    const render::Quality& quality = renderModule.quality;
    const int asked = options.renderHeight > 0 ? options.renderHeight : height;
    view.renderHeight = renderScale_.Height(asked, engine_.time().unscaledDeltaTime,
                                            1.0 / quality.HeldFrameRate(), quality.MinRenderScale());
  } else {
    renderScale_.Reset();
  }
  int viewWidth = 0, viewHeight = 0;
  ViewTarget::RenderSize(width, height, view.renderHeight, viewWidth, viewHeight);
  const bool upscaled = viewWidth < width || viewHeight < height;
  const bool smooths = scene_.Smooths(renderModule.quality, upscaled);
  // A frame takes one of the two off-screen images for its view, never both: the one it does not use is
  // given back before the other is made.
  if (!smooths) scene_.ReleaseSmoothing();
  const ViewTarget::Target target = view_.Begin(width, height, view, !smooths);
  // The last frame is still in the window's buffer, so this frame's view may be drawn first only off the
  // window.
  if (pending_ && !target.offscreen) ShowPending();
  scene_.Draw(engine_, camera, target.width, target.height,
              {.viewModel = !scope,
               .framebuffer = target.framebuffer,
               .upscaled = target.width < width || target.height < height});
  // The driver shades this frame's view while the last frame is shown and the 2D layers are built.
  glFlush();
  ShowPending();
  viewWidth_ = target.width;
  viewHeight_ = target.height;

  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
  io.DisplayFramebufferScale = {1, 1};
  const float dt = engine_.time().unscaledDeltaTime;
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  if (scope) ui_.DrawScope(list, io.DisplaySize.x, io.DisplaySize.y);
  ui_.DrawCanvases(list, engine_, input_.pointer());
  if (const auto* gui = engine_.Find<gui::GuiModule>()) ui_.DrawGui(list, gui->gui());
  // A video on screen covers the game's own controls as well.
  const auto* adsModule = engine_.Find<ads::AdsModule>();
  // Nor are they drawn while a moment has taken the view over (the last kill's bullet, the player's fall):
  // there is nothing of the player's to steer in it.
  if (auto* input = engine_.Find<input::InputModule>();
      input && input->system().TouchControlsEnabled() && !input_.captured() &&
      !(adsModule && adsModule->videoPlaying()) && !renderModule.viewCamera())
    ui_.DrawTouchControls(list, input->touchControls());
  ImGui::Render();
  // The 2D layers are built while the driver shades the 3D view; the view is presented just before they
  // are drawn over it.
  if (target.offscreen) view_.Present(width, height, options);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  if (screenshotFile_ && !screenshotDone_ && engine_.time().frameCount >= screenshotFrame_) {
    screenshotOk_ = WriteScreenshot(*screenshotFile_, width, height);
    // What the settings made of this frame, for the window tests and for a look in the log.
    engine::Log::Info("screenshot: the 3D view rendered at " + std::to_string(viewWidth_) + "x" +
                      std::to_string(viewHeight_) + " for a " + std::to_string(width) + "x" +
                      std::to_string(height) + " window, quality level " +
                      std::to_string(engine_.Get<render::RenderModule>().quality.level) + ", shadows " +
                      (scene_.stats().shadows ? "on" : "off") + ", colour grading " +
                      (options.colorGrading ? "on" : "off"));
    screenshotDone_ = true;
  }
  deferrable_ = !kBrowser && target.offscreen && !screenshotFile_ && engine_.time().frameCount > 1;
}

void Frontend::Show() {
  pending_ = true;
  if (deferrable_)
    glFlush();
  else
    ShowPending();
}

void Frontend::ShowPending() {
  if (!pending_) return;
  window_.Swap();
  pending_ = false;
}

}  // namespace desktop
