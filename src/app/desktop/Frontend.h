#pragma once
// One frame's picture: the 3D view (SceneRenderer, at the render size the settings ask for: ViewTarget), then
// the 2D layers (UiRenderer) through an ImGui draw list — the scope when the camera is zoomed, the canvases,
// the immediate-mode GUI's last pass and the touch controls — and the screenshot when its frame comes. Runs
// inside the engine's drawing phase. The 3D view's height follows RenderScale, holding the quality level's
// frame rate (never above what the settings ask for); screenshot runs keep the asked height.
//
// The scope shows, and the view model (the first-person weapon) is left out, while the main camera's
// CameraRig is zoomed: its field of view has closed at least
// halfway from the rig's default toward its zoom (never in third person). A camera without a rig shows it
// while its field of view is below 60% of the widest it has had since it became the main camera.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/desktop/Fonts.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/ViewTarget.h"
#include "app/desktop/core/RenderScale.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
}
namespace render {
class Camera;
}

namespace desktop {

class SdlInput;
class Window;

class Frontend {
 public:
  // `fonts` are loaded (Fonts::Load()), possibly on another thread while the window opened.
  Frontend(Window& window, engine::Engine& engine, const SdlInput& input, Fonts fonts);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Shaders, meshes, fonts and the ImGui back end; false with `error` set when GL cannot.
  bool Init(std::string& error);
  // The drawing phase of the current frame. It may show the last frame (swap the window's buffers) once it
  // has handed this frame's 3D view to the driver, when that view is drawn off the window (see Show()).
  void Draw();
  // After the frame: shows it now, or leaves it to the next frame's Draw(). A software renderer shades
  // while the program goes on, and shows a frame only once every pixel is shaded: the next frame's
  // simulation and 3D submission then overlap the shading of this frame's last passes instead of
  // following them. A frame drawn straight into the window, the first frame and a screenshot's frame are
  // shown at once.
  void Show();
  // Shows a frame that is still waiting (the last one of a run).
  void ShowPending();

  // Writes a PNG of frame `frame` (Time::frameCount) to `file`.
  void RequestScreenshot(std::filesystem::path file, std::uint64_t frame);
  // True once the requested screenshot was attempted; `screenshotOk` tells whether it was written.
  bool screenshotDone() const { return screenshotDone_; }
  bool screenshotOk() const { return screenshotOk_; }

  const SceneRenderer::Stats& sceneStats() const { return scene_.stats(); }
  // The size the last frame's 3D view was rendered at (the player's resolution setting).
  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }

 private:
  bool ScopeShown(const render::Camera* camera);

  Window& window_;
  engine::Engine& engine_;
  const SdlInput& input_;
  Fonts fonts_;
  SceneRenderer scene_;
  ViewTarget view_;
  RenderScale renderScale_;
  int viewWidth_ = 0, viewHeight_ = 0;
  UiRenderer ui_;
  bool imgui_ = false;
  engine::Ref<const render::Camera> scopeCamera_;
  float widestFov_ = 0;
  std::optional<std::filesystem::path> screenshotFile_;
  std::uint64_t screenshotFrame_ = 0;
  bool screenshotDone_ = false;
  bool screenshotOk_ = false;
  bool deferrable_ = false;  // the frame just drawn may be shown by the next Draw()
  bool pending_ = false;     // a drawn frame waits to be shown
};

}  // namespace desktop
