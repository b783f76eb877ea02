#pragma once
// The 3D view: the render state of the scene (render::RenderModule's renderers, lights, particle
// emitters, tracers, quality and environment) drawn with OpenGL 3.3 through the main camera.
//
// What a frame draws, in order:
//   1. the sun's shadow map (a directional light with `shadows`, when the quality level allows shadows, at
//      the quality's map size, allocated when first needed):
//      every opaque renderer with castShadows in an orthographic box that follows the camera, by its faces
//      turned away from the sun (so a lit surface never shadows itself, and a one-sided plane or quad
//      facing the sun casts nothing);
//   2. opaque renderers, near to far (one whose bounding sphere covers less than a pixel is left out, and
//      a round mesh under about 24 pixels across is drawn with a coarse version of itself);
//   3. the sky where nothing opaque covers it: the camera's background colour overhead, paler toward the
//      horizon (the fog colour when the scene has fog), a glow where the sun is;
//   4. transparent and additive renderers from far to near (depth read, not written); every material of
//      a renderer is one pass, in list order (overlays after every base pass);
//   5. particles and tracers as camera-facing sprites;
//   6. the view model: renderers on objects below the main camera's object (the first-person weapon) are
//      drawn last over a cleared depth buffer, so they never sink into a wall in front of the player
//      (left out when Options::viewModel is false: the scope covers the view, and never drawn through a
//      camera other than the main one).
// Lighting: the environment's ambient light, the first directional light as the sun (one shadow map),
// and the point and spot lights nearest the camera, up to Quality::MaxLights(), per pixel or, where the
// quality level asks for no per-pixel lighting, per vertex. Opaque and transparent
// materials are lit; additive ones (flashes) are not, and an additive Quad is drawn as a round glow that
// fades out toward its edges (the game ships no pictures, and a square flash reads as a glitch). Fog is the
// environment's exponential-squared fog when it is on, and always a fade into the horizon over the last
// quarter of the far clip distance.
//
// Material colour: "_Color", else "_TintColor", else white; the alpha blends transparent and additive
// materials. A mesh whose world matrix mirrors (a negative scale) keeps its front faces.
//
// Needs a current GL 3.3 context from Init() to destruction. Steady frames do not allocate: the lists it
// builds are kept and reused.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/GlObjects.h"
#include "app/desktop/Shaders.h"
#include "platform/math/Math.h"
#include "platform/render/MeshKind.h"

namespace engine {
class Engine;
}
namespace render {
class Camera;
class Renderer;
struct Material;
struct Quality;
}  // namespace render

namespace desktop {

class SceneRenderer {
 public:
  // Builds the shaders, meshes and shadow map. False, with `error` set, when the driver cannot.
  bool Init(std::string& error);

  // The camera a frame is drawn through: the render module's view camera (a moment that takes the view
  // over), else Camera::main, else the first listed camera, else nullptr.
  static const render::Camera* ViewCamera(engine::Engine& engine);

  struct Options {
    bool viewModel = true;   // false while the scope covers the view: the weapon is not drawn
    GLuint framebuffer = 0;  // where the view is drawn (0: the window), `width` × `height` pixels
    // The view is scaled up to a larger window afterwards: the scaling's filter softens its edges, and
    // the edge-smoothing pass, whose effect would not show through it, is left out.
    bool upscaled = false;
  };
  // Whether a view drawn at `quality` (scaled up afterwards when `upscaled`) goes through the
  // edge-smoothing pass: then the scene is drawn into an image of its own, and the framebuffer it is
  // given takes only the pass's colour (needs no depth buffer).
  bool Smooths(const render::Quality& quality, bool upscaled);
  // Gives back the smoothing pass's image when frames no longer smooth (a frame that does makes it anew).
  void ReleaseSmoothing();
  // Draws `camera`'s view into Options::framebuffer of `width` × `height` pixels. Without a camera it
  // clears to dark grey.
  void Draw(engine::Engine& engine, const render::Camera* camera, int width, int height, Options options);

  // What the last Draw() drew, for tests of the front end and the frame statistics.
  struct Stats {
    int meshDraws = 0;
    int sprites = 0;
    bool shadows = false;
    bool antiAliased = false;  // the scene went through the edge-smoothing pass
  };
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
  };
  struct Item {
    const render::Renderer* renderer;
    const render::Material* material;
    math::Mat4 model;
    math::Vec4 color;
    float depth;  // along the camera's forward
    int pass;     // material index, so overlays follow their base
    bool mirrored;
    int surface;          // layer of the material's surface, -1 for a plain colour
    float radius;         // of a sphere around the model's centre that holds all of it
    std::uint8_t lights;  // the frame's point and spot lights that reach it, one bit each
    bool coarse;          // a few pixels across: the round meshes' coarse version
  };
  struct SpriteVertex {
    math::Vec3 position;
    math::Vec4 color;
    math::Vec2 uv;
  };
  struct LitUniforms {
    GLint model, normalMatrix, viewProj, lightViewProj, color, unlit, ambient, sunDirection, sunColor,
        shadowMap, shadowTexel, lightCount, lightPosition, lightColor, lightSpot, cameraPosition,
        cameraForward, fogColor, fogDensity, farFade, softQuad, modelScale, surfaces, surfaceLayer,
        surfaceScale, shadowOffset, haze, shadowBias;
  };
  struct Frame;
  // One variant of the lit programs (see kLitFragment), built the first time a frame draws with it.
  struct LitProgram {
    GlProgram program;
    LitUniforms u{};
    bool tried = false;
    int frame = -1;           // the frame whose uniforms it holds
    int uploadedLights = -1;  // the light mask it holds, -1 when none is known
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
               const std::string& defines);
  };
  // What picks a lit program's variant: set per frame (the quality level's lighting, shadows and surface
  // detail) and per item (a surface or not, a flash or not).
  struct LitChoice {
    bool perPixel = false;
    int shadowTaps = 0;  // 0, 1 or 2
    bool surfaceDetail = false;
  };

  void BuildMeshes();
  const GpuMesh& MeshOf(const Item& item) const;
  // The renderers `camera` sees in a view `height` pixels tall, sorted into the four lists.
  void CollectItems(engine::Engine& engine, const render::Camera& camera, const math::Vec3& eye,
                    const math::Vec3& forward, int height);
  void DrawShadowMap(engine::Engine& engine, const Frame& frame);
  void DrawSky(const Frame& frame);
  // The lit program variant for `item` (built when first needed), in use and holding the frame's
  // uniforms; a variant the driver refuses falls back to a simpler one (logged once).
  LitProgram& UseLit(const Item& item);
  LitProgram* BuiltLit(bool perPixel, int shadowTaps, int surface);
  void SetLitFrame(LitProgram& program, const Frame& frame);
  // Which of the frame's lights reach each item: a light lights nothing beyond its range, so a pixel
  // shades only the lights that can reach it (most of a level's surfaces none).
  void AssignLights(const Frame& frame);
  // The lights of `mask` as the lit program's light list, in the frame's order.
  void UploadLights(LitProgram& program, std::uint8_t mask);
  void DrawItems(const std::vector<Item>& items, bool blended);
  void DrawSprites(engine::Engine& engine, const Frame& frame);
  // The shadow map at `size` texels a side, reallocated when the quality level changes its size. False
  // (logged once) when the driver refuses it.
  bool EnsureShadowMap(int size);
  // Binds the offscreen target for a `width` × `height` scene (made or remade as needed); false, with
  // `fallback` bound, when anti-aliasing is not `wanted` or the driver cannot.
  bool BindSceneTarget(int width, int height, bool wanted, GLint fallback);
  // Smooths the offscreen scene's edges into `target`.
  void ResolveScene(int width, int height, GLint target);
  // A program that only some quality levels use, built the first time a frame needs it.
  struct LazyProgram {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* without;  // what the frames go without when the driver refuses it
    const char* defines = "";
    GlProgram program;
    bool tried = false;
  };
  // Whether `lazy` is built, building it on the first call (a refusal is logged once).
  bool Built(LazyProgram& lazy);
  int SurfaceLayer(const render::Material& material);
  // Paints the layers of surfaces this frame draws for the first time (with their mipmaps).
  void PrepareSurfaces();
  // The surfaces' array, every layer and level allocated, bound.
  void MakeSurfaces();

  // Vertex-lit variants (plain, surface), then per-pixel ones by shadow taps (0, 1, 2) and surface (plain,
  // surface, surface with detail).
  static constexpr int kVertexLitVariants = 2;
  std::array<LitProgram, kVertexLitVariants + 3 * 3> lit_;
  LitChoice litChoice_;
  LitProgram* current_ = nullptr;  // the lit program in use, nullptr after another program was
  int frameCount_ = 0;
  GlProgram sky_, sprite_;
  LazyProgram cloudySky_{
      "sky", shaders::kSkyVertex, shaders::kSkyFragment, "the sky has no clouds", "#define CLOUDS 1\n", {},
      false};
  LazyProgram depth_{"shadow", shaders::kDepthVertex, shaders::kDepthFragment, "shadows are off", "", {},
                     false};
  GpuMesh meshes_[6];
  GpuMesh coarseMeshes_[6];  // with kCoarseSlices: for what covers a few pixels
  GlVertexArray emptyVao_;
  GlFramebuffer shadowFbo_;
  GlTexture shadowMap_;
  int shadowSize_ = 0;  // of the allocated map; 0 before the first frame with shadows
  bool shadowMapFailed_ = false;
  static constexpr int kSurfaceSize = 256;
  GlTexture surfaces_;  // a 2D array, one layer per surface recipe
  std::array<bool, 16> surfaceBuilt_{};
  std::vector<std::string> unknownSurfaces_;
  LazyProgram fxaa_{"fxaa", shaders::kSkyVertex, shaders::kFxaaFragment, "anti-aliasing is off", "", {},
                    false};
  GlFramebuffer sceneFbo_;
  GlTexture sceneColor_;
  GlRenderbuffer sceneDepth_;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool sceneComplete_ = false;
  bool smoothingFailed_ = false;  // the driver refused the smoothing pass's image
  GlVertexArray spriteVao_;
  GlBuffer spriteBuffer_;
  std::size_t spriteCapacity_ = 0;  // vertices the GPU buffer holds

  std::vector<Item> opaque_, blended_, viewOpaque_, viewBlended_;
  const Frame* frame_ = nullptr;  // the frame being drawn
  std::vector<SpriteVertex> sprites_;
  std::vector<std::pair<float, std::size_t>> emitterOrder_;
  Stats stats_;
};

}  // namespace desktop
