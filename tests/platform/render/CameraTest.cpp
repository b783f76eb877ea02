/*
 * Checks that a camera's conversions between pixels, rays and world points undo each other and
 * agree with its matrices, in perspective and orthographic mode. It also checks how the main
 * camera is chosen as cameras are tagged, disabled or destroyed, and how the render module's lists
 * follow components and drop tracers. Objects live in an Engine and components are added through
 * it, which is what registers them with the module.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"

namespace {

void ExpectNear(const math::Vec3& a, const math::Vec3& b, float tolerance, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The parameter is the camera's orthographic flag, so the test body runs once per projection. The
// screen size is fixed because the expected pixels depend on it.
class CameraTest : public ::testing::TestWithParam<bool> {
 protected:
  engine::Engine eng{engine::EngineConfig{.screenWidth = 1280, .screenHeight = 720}};
};

TEST_P(CameraTest, ScreenRayAndProjectionRoundTrip) {
  auto* cam = eng.CreateObject("Cam")->AddComponent<render::Camera>();
  cam->orthographic = GetParam();
  cam->fieldOfView = 50;
  cam->transform().localPosition = {3, 2, -5};
  cam->transform().SetEulerAngles({15, 40, 0});

  // A point straight ahead lands in the middle of the screen at any distance: 1280 / 2 = 640.
  EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() + cam->transform().forward() * 7.0f).x, 640,
              1e-2f);
  // The view matrix applies first, taking world to camera space, so it stands on the right.
  const math::Mat4 viewProjection = cam->ProjectionMatrix() * cam->ViewMatrix();
  for (math::Vec2 pixel :
       {math::Vec2(640, 360), math::Vec2(0, 0), math::Vec2(1280, 720), math::Vec2(100, 600)}) {
    const render::Ray ray = cam->ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    for (float distance : {1.0f, 12.5f, 80.0f}) {
      const math::Vec3 world = ray.GetPoint(distance);
      const math::Vec3 screen = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(screen.x, pixel.x, 0.05f) << distance;
      EXPECT_NEAR(screen.y, pixel.y, 0.05f) << distance;
      EXPECT_GT(screen.z, 0);
      // The matrices the front end draws with agree with the point functions.
      const math::Vec4 clip = viewProjection * math::Vec4(world, 1);
      // Dividing by w gives -1 to 1, which is mapped to 0 to 1 and then to pixels: 0 becomes 640.
      // Y is not flipped, so pixel y grows in the same direction as clip y.
      EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1280, pixel.x, 0.1f);
      EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 720, pixel.y, 0.1f);
      // The tolerance grows with distance, as a small pixel error covers more of the world farther
      // away.
      ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f * distance, "screen to world");
    }
  }
  // Rays start on the near plane.
  const render::Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
  ExpectNear(centre.origin, cam->transform().position() + cam->transform().forward() * cam->nearClipPlane,
             1e-4f, "origin");
  EXPECT_LT(cam->WorldToScreenPoint(cam->transform().position() - cam->transform().forward()).z, 0)
      << "points behind have negative depth";
}

INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, CameraTest, ::testing::Values(false, true));

// The choice is made anew on each call: an active, enabled camera tagged MainCamera first, then
// one with isMain set, else null.
TEST(CameraMainTest, TaggedCameraWinsThenTheMarkedOne) {
  engine::Engine eng;
  EXPECT_EQ(render::Camera::main(eng), nullptr);
  eng.CreateObject("Minimap")->AddComponent<render::Camera>();
  EXPECT_EQ(render::Camera::main(eng), nullptr) << "neither tagged nor marked";
  auto* marked = eng.CreateObject("Showcase")->AddComponent<render::Camera>();
  marked->isMain = true;
  EXPECT_EQ(render::Camera::main(eng), marked);

  auto* taggedObject = eng.CreateObject("PlayerCamera");
  taggedObject->SetTag("MainCamera");
  auto* tagged = taggedObject->AddComponent<render::Camera>();
  EXPECT_EQ(render::Camera::main(eng), tagged);

  tagged->SetEnabled(false);
  EXPECT_EQ(render::Camera::main(eng), marked);
  tagged->SetEnabled(true);
  taggedObject->SetActive(false);
  EXPECT_EQ(render::Camera::main(eng), marked);
  // The tagged camera's object is still inactive here, so with the marked one destroyed only the
  // minimap is left, and it does not qualify.
  eng.Destroy(&marked->gameObject());
  EXPECT_EQ(render::Camera::main(eng), nullptr);
}

TEST(RenderModuleTest, ListsFollowActivationAndTracersExpire) {
  engine::Engine eng;
  auto& module = eng.Get<render::RenderModule>();
  auto* o = eng.CreateObject("Lamp");
  auto* light = o->AddComponent<render::Light>();
  auto* mesh = o->AddComponent<render::Renderer>();
  EXPECT_EQ(module.lights(), (std::vector<render::Light*>{light}));
  EXPECT_EQ(module.renderers(), (std::vector<render::Renderer*>{mesh}));
  // Disabling and destroying take effect on the lists at once; no frame runs before the checks.
  mesh->SetEnabled(false);
  EXPECT_TRUE(module.renderers().empty());
  eng.Destroy(o);
  EXPECT_TRUE(module.lights().empty());

  module.AddTracer({.start = {0, 0, 0}, .end = {0, 0, 50}, .lifetime = 0.1f});
  // Two frames of 0.05 s use up the 0.1 s lifetime, so the tracer is there after the first and
  // gone after the second.
  eng.Frame(0.05f);
  EXPECT_EQ(module.tracers().size(), 1u);
  eng.Frame(0.05f);
  EXPECT_TRUE(module.tracers().empty());
  // Width serves as a serial number. Five more than the cap are added, so numbers 0 to 4 are
  // dropped and number 5 is at the front.
  for (std::size_t i = 0; i < render::RenderModule::kMaxTracers + 5; ++i)
    module.AddTracer({.width = static_cast<float>(i)});
  EXPECT_EQ(module.tracers().size(), render::RenderModule::kMaxTracers);
  EXPECT_EQ(module.tracers().front().width, 5.0f) << "the oldest give way";
}

}  // namespace
