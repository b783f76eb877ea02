#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/Shaders.h"
#include "app/desktop/core/MeshBuilder.h"
#include "app/desktop/core/SurfaceRecipes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace desktop {

namespace {

constexpr int kMaxShaderLights = 8;
constexpr render::MeshKind kMeshKinds[] = {render::MeshKind::Cube,    render::MeshKind::Sphere,
                                           render::MeshKind::Capsule, render::MeshKind::Cylinder,
                                           render::MeshKind::Plane,   render::MeshKind::Quad};

// Radius of a sphere around the mesh's centre that holds all of it, at scale 1.
float BoundingRadius(render::MeshKind kind) {
  switch (kind) {
    case render::MeshKind::Cube:
      return 0.87f;
    case render::MeshKind::Sphere:
      return 0.5f;
    case render::MeshKind::Capsule:
      return 1.0f;
    case render::MeshKind::Cylinder:
      return 1.12f;
    case render::MeshKind::Plane:
      return 7.08f;
    case render::MeshKind::Quad:
      return 0.71f;
  }
  return 1;
}

math::Vec3 Rgb(const math::Color& c) {
  return {c.r, c.g, c.b};
}

math::Vec4 MaterialColor(const render::Material& m) {
  for (const char* property : {render::Material::kMainColor, "_TintColor"})
    if (auto c = m.GetColor(property)) return {c->r, c->g, c->b, c->a};
  return {1, 1, 1, 1};
}

bool BelowObject(const engine::GameObject& object, const engine::GameObject& ancestor) {
  for (const engine::GameObject* o = object.parent(); o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

// The six planes (normal xyz pointing inside, w offset) of a view-projection's frustum.
std::array<math::Vec4, 6> FrustumPlanes(const math::Mat4& m) {
  const math::Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const math::Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const math::Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const math::Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  std::array<math::Vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                      row3 - row1, row3 + row2, row3 - row2};
  for (auto& p : planes)
    p /= glm::length(math::Vec3(p));
  return planes;
}

bool SphereVisible(const std::array<math::Vec4, 6>& planes, const math::Vec3& centre, float radius) {
  for (const auto& p : planes)
    if (glm::dot(math::Vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace

struct SceneRenderer::Frame {
  const render::Camera* camera = nullptr;
  math::Mat4 view{1}, projection{1}, viewProj{1};
  math::Vec3 eye{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  math::Vec3 zenith{0}, horizon{0}, ground{0};
  math::Vec3 ambient{0};
  math::Vec3 sunDirection{0, 1, 0};
  math::Vec3 sunColor{0};
  bool shadows = false;
  bool surfaceDetail = false, clouds = false;
  float shadowOffset = 0.04f;  // metres the shadow lookup moves out along the normal
  float shadowTexel = 0.04f;   // metres a shadow-map texel spans
  float shadowBias = 0.0001f;  // of the light box's depth range, which the map's depths span 0 to 1
  math::Mat4 lightViewProj{1};
  math::Vec3 fogColor{0};
  float fogDensity = 0;
  math::Vec2 farFade{1e9f, 2e9f};
  int lightCount = 0;
  std::array<math::Vec4, kMaxShaderLights> lightPosition{}, lightColor{}, lightSpot{};
  std::array<math::Vec4, 6> planes{};
};

bool SceneRenderer::LitProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                                      std::string& error, const std::string& defines) {
  tried = true;
  if (!program.Build(name, vertexSource, fragmentSource, error, defines)) return false;
  const GLuint p = program.id();
  auto U = [p](const char* n) { return glGetUniformLocation(p, n); };
  u = {U("uModel"),
       U("uNormalMatrix"),
       U("uViewProj"),
       U("uLightViewProj"),
       U("uColor"),
       U("uUnlit"),
       U("uAmbient"),
       U("uSunDirection"),
       U("uSunColor"),
       U("uShadowMap"),
       U("uShadowTexel"),
       U("uLightCount"),
       U("uLightPosition[0]"),
       U("uLightColor[0]"),
       U("uLightSpot[0]"),
       U("uCameraPosition"),
       U("uCameraForward"),
       U("uFogColor"),
       U("uFogDensity"),
       U("uFarFade"),
       U("uSoftQuad"),
       U("uModelScale"),
       U("uSurfaces"),
       U("uSurfaceLayer"),
       U("uSurfaceScale"),
       U("uShadowOffset"),
       U("uHaze"),
       U("uShadowBias")};
  return true;
}

SceneRenderer::LitProgram* SceneRenderer::BuiltLit(bool perPixel, int shadowTaps, int surface) {
  const int taps = std::clamp(shadowTaps, 0, 2);
  if (!perPixel) surface = std::min(surface, 1);
  const std::size_t index = perPixel ? static_cast<std::size_t>(kVertexLitVariants + taps * 3 + surface)
                                     : static_cast<std::size_t>(surface);
  LitProgram& lit = lit_[index];
  if (!lit.tried) {
    std::string error;
    const std::string defines =
        "#define SHADOW_TAPS " + std::to_string(taps) + "\n#define SURFACE " + std::to_string(surface) + "\n";
    const bool built = perPixel ? lit.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error, defines)
                                : lit.Build("vertex-lit", shaders::kVertexLitVertex,
                                            shaders::kVertexLitFragment, error, defines);
    if (!built)
      engine::Log::Warning(std::string(perPixel ? "per-pixel lighting" : "vertex lighting") + " (" + defines +
                           ") does not build, a simpler variant draws instead: " + error);
  }
  return lit.program.id() != 0 ? &lit : nullptr;
}

SceneRenderer::LitProgram& SceneRenderer::UseLit(const Item& item) {
  const LitChoice& c = litChoice_;
  const int surface = item.surface < 0 ? 0 : c.surfaceDetail ? 2 : 1;
  // A flash takes no light, so per-pixel lighting would give it the same pixels as the vertex-lit program
  // (built at Init()): one lit variant fewer for the driver to compile, in the middle of play, at the first
  // shot.
  const bool unlit = item.material->blend == render::BlendMode::Additive;
  LitProgram* lit = nullptr;
  if (c.perPixel && !unlit) {
    // Simpler and simpler: without the detail, without the surface, without shadows, then vertex lit.
    lit = BuiltLit(true, c.shadowTaps, surface);
    if (!lit && surface == 2) lit = BuiltLit(true, c.shadowTaps, 1);
    if (!lit) lit = BuiltLit(true, c.shadowTaps, 0);
    if (!lit) lit = BuiltLit(true, 0, 0);
  }
  if (!lit) lit = BuiltLit(false, 0, surface);
  if (!lit) lit = &lit_[0];  // built at Init()
  if (lit != current_) {
    lit->program.Use();
    current_ = lit;
  }
  if (lit->frame != frameCount_) SetLitFrame(*lit, *frame_);
  return *lit;
}

bool SceneRenderer::Init(std::string& error) {
  // What the low quality level draws (a first start's, so the boot screen's) is built now; the per-pixel
  // lighting, the shadow map's and the smoothing pass's programs the first time a frame needs them.
  if (!lit_[0].Build("vertex-lit", shaders::kVertexLitVertex, shaders::kVertexLitFragment, error,
                     "#define SURFACE 0\n"))
    return false;
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error, "#define CLOUDS 0\n"))
    return false;
  if (!sprite_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  BuildMeshes();
  emptyVao_ = MakeVertexArray();
  shadowFbo_ = MakeFramebuffer();

  // The surfaces' array is made the first time a frame draws a surface (PrepareSurfaces): the low
  // quality level draws none and keeps the memory.
  surfaceBuilt_.fill(false);

  spriteVao_ = MakeVertexArray();
  spriteBuffer_ = MakeBuffer();
  glBindVertexArray(spriteVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glBindVertexArray(0);

  for (auto* list : {&opaque_, &blended_, &viewOpaque_, &viewBlended_})
    list->reserve(1024);
  sprites_.reserve(6 * 2048);
  emitterOrder_.reserve(64);
  return true;
}

void SceneRenderer::BuildMeshes() {
  for (std::size_t k = 0; k < 2 * std::size(kMeshKinds); ++k) {
    const std::size_t i = k % std::size(kMeshKinds);
    const bool coarse = k >= std::size(kMeshKinds);
    const MeshData data = BuildMesh(kMeshKinds[i], coarse ? kCoarseSlices : kDetailedSlices);
    GpuMesh& mesh = coarse ? coarseMeshes_[i] : meshes_[i];
    mesh.vao = MakeVertexArray();
    mesh.vertices = MakeBuffer();
    mesh.indices = MakeBuffer();
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  }
  glBindVertexArray(0);
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshOf(const Item& item) const {
  const auto kind = static_cast<std::size_t>(item.renderer->mesh);
  return item.coarse ? coarseMeshes_[kind] : meshes_[kind];
}

void SceneRenderer::CollectItems(engine::Engine& engine, const render::Camera& camera, const math::Vec3& eye,
                                 const math::Vec3& forward, int height) {
  for (auto* list : {&opaque_, &blended_, &viewOpaque_, &viewBlended_})
    list->clear();
  const auto& module = engine.Get<render::RenderModule>();
  const math::Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
  const auto planes = FrustumPlanes(viewProj);
  const bool surfaces = module.quality.Surfaces();
  // A renderer whose bounding sphere covers less than a pixel is left out: across a town that is most of
  // the people's parts and the props' small pieces, draws that would shade a pixel or none (and sparkle
  // as they move). Through the scope's zoom they are large again. Flashes stay: a glint is meant to show.
  const float pixelsPerMetre = camera.ProjectionMatrix()[1][1] * 0.5f * static_cast<float>(height);
  // Through another camera than the main one (a moment that has taken the view over) the first-person
  // model below the main camera is not drawn: it is made to be seen from the player's eye only, and from
  // anywhere else it floats beside the lens.
  const render::Camera* main = render::Camera::main(engine);
  const engine::GameObject* firstPerson = main && main != &camera ? &main->gameObject() : nullptr;
  for (const render::Renderer* r : module.renderers()) {
    if (r->materials.empty()) continue;
    if (firstPerson && BelowObject(r->gameObject(), *firstPerson)) continue;
    const math::Mat4 model = r->transform().LocalToWorldMatrix();
    const math::Vec3 centre(model[3]);
    const float scale = std::max({glm::length(math::Vec3(model[0])), glm::length(math::Vec3(model[1])),
                                  glm::length(math::Vec3(model[2]))});
    const float radius = BoundingRadius(r->mesh) * scale;
    if (!SphereVisible(planes, centre, radius)) continue;
    const float depth = glm::dot(centre - eye, forward);
    const float pixels = 2 * radius * pixelsPerMetre / std::max(depth, 1e-3f);
    if (pixels < 1 && r->materials.front().blend != render::BlendMode::Additive) continue;
    // Under about 24 pixels across, a round mesh's 32 segments are finer than the pixels: a person across
    // the town would be a thousand triangles a limb.
    const bool coarse = pixels < 24;
    const bool viewModel = BelowObject(r->gameObject(), camera.gameObject());
    const bool mirrored = glm::determinant(math::Mat4(model)) < 0;
    for (std::size_t i = 0; i < r->materials.size(); ++i) {
      const render::Material& m = r->materials[i];
      Item item{r,        &m,
                model,    MaterialColor(m),
                depth,    static_cast<int>(i),
                mirrored, surfaces ? SurfaceLayer(m) : -1,
                radius,   0,
                coarse};
      const bool blended = m.blend != render::BlendMode::Opaque;
      if (viewModel)
        (blended ? viewBlended_ : viewOpaque_).push_back(item);
      else
        (blended ? blended_ : opaque_).push_back(item);
    }
  }
  // Opaque: near to far, so that the depth test skips the shading of what is hidden (most of the cost on
  // a software renderer); a renderer's overlay passes stay after every base pass.
  auto NearFirst = [](const Item& a, const Item& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    return a.depth < b.depth;
  };
  auto FarFirst = [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.pass < b.pass;
  };
  std::sort(opaque_.begin(), opaque_.end(), NearFirst);
  std::sort(viewOpaque_.begin(), viewOpaque_.end(), NearFirst);
  std::stable_sort(blended_.begin(), blended_.end(), FarFirst);
  std::stable_sort(viewBlended_.begin(), viewBlended_.end(), FarFirst);
}

const render::Camera* SceneRenderer::ViewCamera(engine::Engine& engine) {
  const auto& module = engine.Get<render::RenderModule>();
  if (const render::Camera* camera = module.viewCamera()) return camera;
  if (const render::Camera* camera = render::Camera::main(engine)) return camera;
  const auto& cameras = module.cameras();
  return cameras.empty() ? nullptr : cameras.front();
}

void SceneRenderer::Draw(engine::Engine& engine, const render::Camera* camera, int width, int height,
                         Options options) {
  stats_ = {};
  auto& module = engine.Get<render::RenderModule>();
  glBindFramebuffer(GL_FRAMEBUFFER, options.framebuffer);
  glViewport(0, 0, width, height);
  if (!camera) {
    glClearColor(0.08f, 0.08f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  Frame f;
  f.camera = camera;
  f.view = camera->ViewMatrix();
  f.projection = camera->ProjectionMatrix();
  f.viewProj = f.projection * f.view;
  f.eye = camera->transform().position();
  f.forward = camera->transform().forward();
  f.right = camera->transform().right();
  f.up = camera->transform().up();
  f.planes = FrustumPlanes(f.viewProj);

  const render::Environment& env = module.environment;
  f.zenith = Rgb(camera->backgroundColor);
  f.horizon = env.fog ? Rgb(env.fogColor) : glm::mix(f.zenith, math::Vec3(1), 0.45f);
  f.ground = glm::mix(f.horizon, math::Vec3(0.32f, 0.3f, 0.27f), 0.55f);
  f.ambient = Rgb(env.ambientColor) * env.ambientIntensity;
  f.fogColor = f.horizon;
  f.fogDensity = env.fog ? std::max(0.0f, env.fogDensity) : 0.0f;
  const float farPlane = std::max(camera->farClipPlane, camera->nearClipPlane + 0.01f);
  f.farFade = {farPlane * 0.75f, farPlane};

  // Lights: the first directional one is the sun; point and spot lights nearest the camera after it.
  const render::Light* sun = nullptr;
  const int maxLights = std::min(kMaxShaderLights, module.quality.MaxLights());
  std::array<std::pair<float, const render::Light*>, 64> nearest{};
  std::size_t candidates = 0;
  for (const render::Light* light : module.lights()) {
    if (light->intensity <= 0) continue;
    if (light->kind == render::LightKind::Directional) {
      if (!sun) sun = light;
      continue;
    }
    const math::Vec3 pos = light->transform().position();
    if (!SphereVisible(f.planes, pos, light->range)) continue;
    const float score = glm::length(pos - f.eye) - light->range;
    if (candidates < nearest.size()) nearest[candidates++] = {score, light};
  }
  std::sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(candidates),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < candidates && f.lightCount < maxLights; ++i) {
    const render::Light& l = *nearest[i].second;
    const auto n = static_cast<std::size_t>(f.lightCount++);
    f.lightPosition[n] = math::Vec4(l.transform().position(), std::max(l.range, 0.01f));
    f.lightColor[n] = math::Vec4(Rgb(l.color) * l.intensity, l.kind == render::LightKind::Spot ? 1.0f : 0.0f);
    const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad;
    f.lightSpot[n] = math::Vec4(l.transform().forward(), std::cos(half));
  }
  if (sun) {
    f.sunDirection = -sun->transform().forward();
    f.sunColor = Rgb(sun->color) * sun->intensity;
    f.shadows = sun->shadows && module.quality.Shadows() && Built(depth_) &&
                EnsureShadowMap(module.quality.ShadowMapSize());
  }
  litChoice_ = {.perPixel = module.quality.PerPixelLighting(),
                .shadowTaps = f.shadows ? module.quality.ShadowTaps() : 0,
                .surfaceDetail = module.quality.SurfaceDetail()};

  CollectItems(engine, *camera, f.eye, f.forward, height);
  AssignLights(f);
  PrepareSurfaces();
  f.surfaceDetail = module.quality.SurfaceDetail();
  f.clouds = module.quality.Clouds();

  if (f.shadows) {
    // An orthographic box along the sun's rays around the part of the view nearest the player; its centre
    // snaps to whole shadow-map texels so that shadow edges do not crawl as the camera moves.
    const float radius = std::clamp(farPlane * 0.5f, 8.0f, 40.0f);
    const math::Vec3 centre = f.eye + f.forward * (radius * 0.6f);
    const math::Vec3 travel = -f.sunDirection;
    const math::Vec3 up = std::abs(travel.y) > 0.99f ? math::Vec3(0, 0, 1) : math::Vec3(0, 1, 0);
    const math::Mat4 lightView = glm::lookAt(math::Vec3(0), travel, up);
    math::Vec3 c = math::Vec3(lightView * math::Vec4(centre, 1));
    const float texel = 2 * radius / static_cast<float>(shadowSize_);
    f.shadowTexel = texel;
    f.shadowOffset = 1.5f * texel;
    // A centimetre of depth (the box spans 6 × radius): the map holds only faces turned away from the
    // sun, so a lit face never meets its own depth and needs no more. A larger bias lifted the shadow of
    // a thin caster off its receiver: a roof slab's 15 cm overhang cast a faint dotted line a hand's
    // width below the roof instead of a band right under it.
    f.shadowBias = 0.01f / (6 * radius);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const math::Mat4 lightProj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                            -c.z - 4 * radius, -c.z + 2 * radius);
    f.lightViewProj = lightProj * lightView;
    DrawShadowMap(engine, f);
    stats_.shadows = true;
  }

  // Anti-aliasing: the scene goes into an offscreen target that an edge-smoothing pass copies into the
  // frame's framebuffer at the end (the UI is drawn over it there, already smooth). A post pass, not
  // multisampling: a software renderer shades every sample, which cost more than twice the frame.
  const GLint target = static_cast<GLint>(options.framebuffer);
  const bool offscreen = BindSceneTarget(width, height, Smooths(module.quality, options.upscaled), target);
  glViewport(0, 0, width, height);
  glClearColor(f.zenith.x, f.zenith.y, f.zenith.z, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  frame_ = &f;
  ++frameCount_;
  DrawItems(opaque_, false);
  DrawSky(f);
  DrawItems(blended_, true);
  DrawSprites(engine, f);

  if (options.viewModel && (!viewOpaque_.empty() || !viewBlended_.empty())) {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawItems(viewOpaque_, false);
    DrawItems(viewBlended_, true);
  }

  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  frame_ = nullptr;
  if (offscreen) ResolveScene(width, height, target);
}

bool SceneRenderer::Smooths(const render::Quality& quality, bool upscaled) {
  return quality.AntiAliasing() && !upscaled && !smoothingFailed_ && Built(fxaa_);
}

void SceneRenderer::ReleaseSmoothing() {
  sceneFbo_.Reset();
  sceneColor_.Reset();
  sceneDepth_.Reset();
  sceneWidth_ = sceneHeight_ = 0;
  sceneComplete_ = false;
}

bool SceneRenderer::BindSceneTarget(int width, int height, bool wanted, GLint fallback) {
  if (!wanted) {
    // The view is scaled from an image of the front end's now, which a frame of this one's would double.
    ReleaseSmoothing();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fallback));
    return false;
  }
  if (!sceneFbo_ || width != sceneWidth_ || height != sceneHeight_) {
    ReleaseSmoothing();  // before the new one is made: the two never take memory together
    sceneFbo_ = MakeFramebuffer();
    sceneColor_ = MakeColorTarget(width, height);
    sceneDepth_ = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_.id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_.id());
    sceneWidth_ = width;
    sceneHeight_ = height;
    sceneComplete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!sceneComplete_) {
      engine::Log::Warning(
          "the scene's offscreen framebuffer is incomplete: the scene is drawn without anti-aliasing");
      smoothingFailed_ = true;  // from the next frame on the front end gives the view a depth buffer
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneComplete_ ? sceneFbo_.id() : static_cast<GLuint>(fallback));
  return sceneComplete_;
}

void SceneRenderer::ResolveScene(int width, int height, GLint target) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  fxaa_.program.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_.id());
  glUniform1i(fxaa_.program.Uniform("uScene"), 0);
  glUniform2f(fxaa_.program.Uniform("uTexel"), 1.0f / static_cast<float>(width),
              1.0f / static_cast<float>(height));
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  stats_.antiAliased = true;
}

bool SceneRenderer::Built(LazyProgram& lazy) {
  if (!lazy.tried) {
    lazy.tried = true;
    std::string error;
    if (!lazy.program.Build(lazy.name, lazy.vertex, lazy.fragment, error, lazy.defines))
      engine::Log::Warning(std::string(lazy.without) + ": " + error);
  }
  return lazy.program.id() != 0;
}

int SceneRenderer::SurfaceLayer(const render::Material& m) {
  if (m.texture.empty()) return -1;
  if (auto surface = SurfaceByName(m.texture)) return static_cast<int>(*surface);
  if (std::find(unknownSurfaces_.begin(), unknownSurfaces_.end(), m.texture) == unknownSurfaces_.end()) {
    unknownSurfaces_.push_back(m.texture);
    engine::Log::Warning("material \"" + m.name + "\" names texture \"" + m.texture +
                         "\", which is no surface recipe: it is drawn in its plain colour");
  }
  return -1;
}

void SceneRenderer::MakeSurfaces() {
  surfaces_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
  // The whole chain in one allocation where the driver can: level by level, a driver may hold each level
  // apart until the first draw, then copy them together.
  int levels = 0;
  for (int size = kSurfaceSize; size >= 1; size /= 2)
    ++levels;
#ifdef __EMSCRIPTEN__
  const bool storage = true;  // core in OpenGL ES 3.0
#else
  const bool storage = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
  if (storage) {
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, GL_RGBA8, kSurfaceSize, kSurfaceSize, kSurfaceCount);
  } else {
    for (int level = 0, size = kSurfaceSize; size >= 1; ++level, size /= 2)
      glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, kSurfaceCount, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Walls and roads are mostly seen at a slant: anisotropic filtering keeps them sharp into the distance.
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
  }
}

void SceneRenderer::PrepareSurfaces() {
  bool bound = false;
  for (const auto* list : {&opaque_, &blended_, &viewOpaque_, &viewBlended_})
    for (const Item& item : *list) {
      if (item.surface < 0 || surfaceBuilt_[static_cast<std::size_t>(item.surface)]) continue;
      surfaceBuilt_[static_cast<std::size_t>(item.surface)] = true;
      if (!bound) {
        if (!surfaces_) MakeSurfaces();  // leaves it bound
        glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
        bound = true;
      }
      // The mipmaps are halved here rather than by glGenerateMipmap: a software renderer would draw them
      // with a program of its own, compiled (megabytes of it kept) just for that, and redo every layer
      // each time a new surface appears.
      std::vector<std::uint8_t> texels = PaintSurface(static_cast<Surface>(item.surface), kSurfaceSize);
      for (int level = 0, size = kSurfaceSize;; ++level) {
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, item.surface, size, size, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, texels.data());
        if (size == 1) break;
        texels = HalveTexels(texels, size);
        size /= 2;
      }
    }
  if (bound) glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

bool SceneRenderer::EnsureShadowMap(int size) {
  if (size == shadowSize_) return true;
  if (shadowMapFailed_ || size <= 0) return false;
  shadowMap_ = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
  // 16 bits cover the light box's depth in steps of millimetres, at half the memory of 24 (stored in 32).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    engine::Log::Error("window: the shadow map's framebuffer is incomplete (status " +
                       std::to_string(status) + "); the scene is drawn without shadows");
    shadowMap_ = GlTexture();
    shadowSize_ = 0;
    shadowMapFailed_ = true;
    return false;
  }
  shadowSize_ = size;
  return true;
}

void SceneRenderer::DrawShadowMap(engine::Engine& engine, const Frame& f) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.id());
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Only the faces turned away from the sun go into the map (the light's view does not mirror, so front
  // faces are counter-clockwise here): lit surfaces never shadow themselves, and a ground plane, which
  // shadows nothing, costs no fill of the whole map.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  depth_.program.Use();
  const GLint modelU = depth_.program.Uniform("uModel");
  glUniformMatrix4fv(depth_.program.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  // Every opaque caster in the light's box, seen by the camera or not (a wall behind the player still
  // shadows the ground in front of them).
  const auto planes = FrustumPlanes(f.lightViewProj);
  for (const render::Renderer* r : engine.Get<render::RenderModule>().renderers()) {
    if (!r->castShadows || r->materials.empty()) continue;
    if (std::none_of(r->materials.begin(), r->materials.end(),
                     [](const render::Material& m) { return m.blend == render::BlendMode::Opaque; }))
      continue;
    if (BelowObject(r->gameObject(), f.camera->gameObject())) continue;  // the view model casts nothing
    const math::Mat4 model = r->transform().LocalToWorldMatrix();
    const float scale = std::max({glm::length(math::Vec3(model[0])), glm::length(math::Vec3(model[1])),
                                  glm::length(math::Vec3(model[2]))});
    const float radius = BoundingRadius(r->mesh) * scale;
    if (!SphereVisible(planes, math::Vec3(model[3]), radius)) continue;
    // What spans a few texels of the map casts the same shadow with the coarse version of its mesh: a
    // person's limbs are a few texels wide, and the finer mesh is most of the shadow pass's vertices.
    const bool coarse = 2 * radius < 24 * f.shadowTexel;
    const GpuMesh& mesh = (coarse ? coarseMeshes_ : meshes_)[static_cast<int>(r->mesh)];
    glFrontFace(glm::determinant(model) < 0 ? GL_CW : GL_CCW);
    glUniformMatrix4fv(modelU, 1, GL_FALSE, glm::value_ptr(model));
    glBindVertexArray(mesh.vao.id());
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawSky(const Frame& f) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const GlProgram& sky = f.clouds && Built(cloudySky_) ? cloudySky_.program : sky_;
  sky.Use();
  current_ = nullptr;
  const math::Mat4 inverse = glm::inverse(f.viewProj);
  glUniformMatrix4fv(sky.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.Uniform("uCameraPosition"), 1, glm::value_ptr(f.eye));
  glUniform3fv(sky.Uniform("uZenith"), 1, glm::value_ptr(f.zenith));
  glUniform3fv(sky.Uniform("uHorizon"), 1, glm::value_ptr(f.horizon));
  glUniform3fv(sky.Uniform("uGround"), 1, glm::value_ptr(f.ground));
  glUniform3fv(sky.Uniform("uSunDirection"), 1, glm::value_ptr(f.sunDirection));
  glUniform3fv(sky.Uniform("uSunColor"), 1, glm::value_ptr(f.sunColor));
  glBindVertexArray(emptyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::SetLitFrame(LitProgram& lit, const Frame& f) {
  const LitUniforms& u = lit.u;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  glUniform3fv(u.ambient, 1, glm::value_ptr(f.ambient));
  glUniform3fv(u.sunDirection, 1, glm::value_ptr(f.sunDirection));
  glUniform3fv(u.sunColor, 1, glm::value_ptr(f.sunColor));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.id());
  glUniform1i(u.shadowMap, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
  glUniform1i(u.surfaces, 1);
  glActiveTexture(GL_TEXTURE0);
  glUniform1f(u.shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  glUniform1f(u.shadowOffset, f.shadowOffset);
  glUniform1f(u.shadowBias, f.shadowBias);
  glUniform3fv(u.cameraPosition, 1, glm::value_ptr(f.eye));
  glUniform3fv(u.cameraForward, 1, glm::value_ptr(f.forward));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(f.fogColor));
  glUniform1f(u.fogDensity, f.fogDensity);
  glUniform2fv(u.farFade, 1, glm::value_ptr(f.farFade));
  lit.frame = frameCount_;
  lit.uploadedLights = -1;
}

void SceneRenderer::AssignLights(const Frame& f) {
  for (auto* list : {&opaque_, &blended_, &viewOpaque_, &viewBlended_})
    for (Item& item : *list) {
      item.lights = 0;
      if (item.material->blend == render::BlendMode::Additive) continue;  // unlit
      const math::Vec3 centre(item.model[3]);
      for (int i = 0; i < f.lightCount; ++i) {
        const math::Vec4& light = f.lightPosition[static_cast<std::size_t>(i)];
        if (glm::length(math::Vec3(light) - centre) < item.radius + light.w)
          item.lights = static_cast<std::uint8_t>(item.lights | (1u << i));
      }
    }
}

void SceneRenderer::UploadLights(LitProgram& lit, std::uint8_t mask) {
  std::array<math::Vec4, kMaxShaderLights> position{}, color{}, spot{};
  int count = 0;
  for (int i = 0; i < frame_->lightCount; ++i) {
    if (!(mask & (1u << i))) continue;
    const auto from = static_cast<std::size_t>(i), to = static_cast<std::size_t>(count++);
    position[to] = frame_->lightPosition[from];
    color[to] = frame_->lightColor[from];
    spot[to] = frame_->lightSpot[from];
  }
  glUniform1i(lit.u.lightCount, count);
  if (count > 0) {
    glUniform4fv(lit.u.lightPosition, count, glm::value_ptr(position[0]));
    glUniform4fv(lit.u.lightColor, count, glm::value_ptr(color[0]));
    glUniform4fv(lit.u.lightSpot, count, glm::value_ptr(spot[0]));
  }
  lit.uploadedLights = mask;
}

void SceneRenderer::DrawItems(const std::vector<Item>& items, bool blended) {
  if (items.empty()) return;
  if (blended) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Decals and overlays lie on other surfaces: pull them toward the eye so they win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  current_ = nullptr;  // another program may have been used since
  for (const Item& item : items) {
    const GpuMesh& mesh = MeshOf(item);
    LitProgram& lit = UseLit(item);
    const LitUniforms& u = lit.u;
    const bool additive = item.material->blend == render::BlendMode::Additive;
    if (blended) {
      glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    // The view mirrors Z, so front faces are clockwise on screen; a mirrored model flips them back.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(u.color, 1, glm::value_ptr(item.color));
    const math::Vec3 scale(glm::length(math::Vec3(item.model[0])), glm::length(math::Vec3(item.model[1])),
                           glm::length(math::Vec3(item.model[2])));
    glUniform3fv(u.modelScale, 1, glm::value_ptr(scale));
    glUniform1f(u.haze,
                std::isfinite(item.material->haze) ? std::clamp(item.material->haze, 0.0f, 1.0f) : 1.0f);
    glUniform1i(u.surfaceLayer, item.surface);
    if (item.surface >= 0)
      glUniform1f(u.surfaceScale, 1.0f / SurfaceTileMetres(static_cast<Surface>(item.surface)));
    glUniform1i(u.unlit, additive ? 1 : 0);
    if (item.lights != lit.uploadedLights) UploadLights(lit, item.lights);
    glUniform1i(u.softQuad, additive && item.renderer->mesh == render::MeshKind::Quad ? 1 : 0);
    glBindVertexArray(mesh.vao.id());
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
  }
  if (blended) glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSprites(engine::Engine& engine, const Frame& f) {
  const auto& module = engine.Get<render::RenderModule>();
  sprites_.clear();
  emitterOrder_.clear();
  const auto& emitters = module.emitters();
  for (std::size_t i = 0; i < emitters.size(); ++i)
    if (emitters[i]->particleCount() > 0)
      emitterOrder_.push_back({glm::dot(emitters[i]->transform().position() - f.eye, f.forward), i});
  // Far emitters first, so that nearer smoke covers farther smoke.
  std::sort(emitterOrder_.begin(), emitterOrder_.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });

  auto Quad = [this](const math::Vec3& centre, const math::Vec3& halfRight, const math::Vec3& halfUp,
                     const math::Vec4& color) {
    const math::Vec3 a = centre - halfRight - halfUp, b = centre + halfRight - halfUp;
    const math::Vec3 c = centre + halfRight + halfUp, d = centre - halfRight + halfUp;
    sprites_.push_back({a, color, {0, 0}});
    sprites_.push_back({b, color, {1, 0}});
    sprites_.push_back({c, color, {1, 1}});
    sprites_.push_back({a, color, {0, 0}});
    sprites_.push_back({c, color, {1, 1}});
    sprites_.push_back({d, color, {0, 1}});
  };

  // Two runs: blended (alpha) sprites, then additive ones (tracers among them).
  std::size_t additiveStart = 0;
  for (int run = 0; run < 2; ++run) {
    const bool wantAdditive = run == 1;
    if (wantAdditive) additiveStart = sprites_.size();
    for (const auto& [depth, index] : emitterOrder_) {
      const render::ParticleEmitter& e = *emitters[index];
      if ((e.material.blend == render::BlendMode::Additive) != wantAdditive) continue;
      const math::Vec4 tint = MaterialColor(e.material);
      for (const render::Particle& p : e.particles()) {
        const float half = p.size * 0.5f;
        const math::Vec4 color = math::Vec4(p.color.r, p.color.g, p.color.b, p.color.a) * tint;
        Quad(p.position, f.right * half, f.up * half, color);
      }
    }
    if (wantAdditive) {
      for (const render::Tracer& t : module.tracers()) {
        const math::Vec3 axis = t.end - t.start;
        if (glm::length(axis) < 1e-5f) continue;
        const math::Vec3 mid = (t.start + t.end) * 0.5f;
        math::Vec3 side = glm::cross(axis, mid - f.eye);
        if (glm::length(side) < 1e-6f) continue;  // seen end-on
        side = glm::normalize(side) * (t.width * 0.5f);
        const float fade = t.lifetime > 0 ? std::clamp(1.0f - t.age / t.lifetime, 0.0f, 1.0f) : 1.0f;
        const math::Vec4 color{t.color.r, t.color.g, t.color.b, t.color.a * fade};
        // uv.x stays in the middle: the soft edge runs across the tracer only.
        const math::Vec3 a = t.start - side, b = t.start + side, c = t.end + side, d = t.end - side;
        sprites_.push_back({a, color, {0.5f, 0}});
        sprites_.push_back({b, color, {0.5f, 1}});
        sprites_.push_back({c, color, {0.5f, 1}});
        sprites_.push_back({a, color, {0.5f, 0}});
        sprites_.push_back({c, color, {0.5f, 1}});
        sprites_.push_back({d, color, {0.5f, 0}});
      }
    }
  }
  if (sprites_.empty()) return;
  stats_.sprites = static_cast<int>(sprites_.size() / 6);

  glBindVertexArray(spriteVao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_.id());
  const auto bytes = static_cast<GLsizeiptr>(sprites_.size() * sizeof(SpriteVertex));
  if (sprites_.size() > spriteCapacity_) {
    spriteCapacity_ = sprites_.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_ * sizeof(SpriteVertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sprites_.data());

  sprite_.Use();
  glUniformMatrix4fv(sprite_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniform3fv(sprite_.Uniform("uCameraPosition"), 1, glm::value_ptr(f.eye));
  glUniform3fv(sprite_.Uniform("uCameraForward"), 1, glm::value_ptr(f.forward));
  glUniform1f(sprite_.Uniform("uFogDensity"), f.fogDensity);
  glUniform2fv(sprite_.Uniform("uFarFade"), 1, glm::value_ptr(f.farFade));
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  if (additiveStart > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(additiveStart));
  }
  if (sprites_.size() > additiveStart) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(additiveStart),
                 static_cast<GLsizei>(sprites_.size() - additiveStart));
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace desktop
