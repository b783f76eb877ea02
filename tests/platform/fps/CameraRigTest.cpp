/*
 * Checks the camera rig on a spawned player: its place at eye height, the field of view while
 * zooming, the far clip distance and the third-person view. Input is scripted and frames are run
 * until the camera settles.
 */
#include "platform/fps/CameraRig.h"

#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "platform/render/Renderer.h"

namespace fpstest {
namespace {

class CameraRigTest : public PlayerFixture {};

TEST_F(CameraRigTest, IsTheMainCameraAtEyeHeight) {
  Ground();
  Spawn();
  Run(5);
  EXPECT_EQ(render::Camera::main(eng), camera);
  EXPECT_EQ(rig->playerObj.Get(), player);
  EXPECT_EQ(rig->weaponObj.Get(), &inventory->gameObject());
  EXPECT_NEAR(rig->transform().localPosition.y, movement->standingCamHeight, 1e-4f);
}

TEST_F(CameraRigTest, ZoomChangesTheFieldOfViewSmoothlyAndBack) {
  Spawn();
  Run(2);
  ASSERT_EQ(camera->fieldOfView, 60);
  input::ScriptedInput zoom;
  zoom.zoom = true;
  Input(zoom);
  // The input is held for one frame and then released, so it counts as a single press of a toggle.
  Run(1);
  NoInput();
  ASSERT_TRUE(controller->zoomed) << "a zoom press raises the scope";

  float previous = camera->fieldOfView;
  bool between = false;
  // Each frame's value is compared with the last, and one strictly between the two end values
  // proves that the change was gradual.
  ASSERT_TRUE(RunUntil([&] {
    float fov = camera->fieldOfView;
    EXPECT_LE(fov, previous) << "never widens on the way in";
    if (fov > rig->zoomFov && fov < rig->defaultFov) between = true;
    previous = fov;
    return fov == rig->zoomFov;
  }));
  EXPECT_TRUE(between) << "the change takes several frames";

  Input(zoom);  // a second press lowers the scope
  Run(1);
  NoInput();
  EXPECT_FALSE(controller->zoomed);
  EXPECT_TRUE(RunUntil([&] { return camera->fieldOfView == rig->defaultFov; }));
}

TEST_F(CameraRigTest, FarClipComesFromTheStoreUnlessZero) {
  struct Case {
    int stored;
    float expected;
  };
  for (Case c : {Case{300, 300}, Case{0, 1000}}) {
    SCOPED_TRACE(c.stored);
    // Set before Spawn because the rig reads the hook while it is being set up. A stored 0 stands
    // for no setting and gives 1000.
    fps::Exports().farClip = [c] { return c.stored; };
    Spawn();
    EXPECT_EQ(camera->farClipPlane, c.expected);
    eng.Destroy(player);
  }
  // And when told, as the view distance slider does.
  Spawn();
  fps::Exports().farClip = [] { return 120; };
  // Replacing the hook does nothing to a camera that already exists; it has to be told to read the
  // value again.
  rig->LoadFarClip();
  EXPECT_EQ(camera->farClipPlane, 120);
}

TEST_F(CameraRigTest, ThirdPersonShowsTheBodyAndPullsTheCameraBack) {
  Ground();
  Spawn();
  Run(2);
  auto* body = player->GetComponentInChildren<render::Renderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->enabled()) << "first person hides the body";
  rig->SetThirdPerson(true);
  Run(1);
  EXPECT_TRUE(body->enabled());
  // The offset is along local z, and first person returns it to 0.
  EXPECT_NEAR(rig->transform().localPosition.z, -rig->zoomDistance, 1e-3f);
  rig->SetThirdPerson(false);
  Run(1);
  EXPECT_FALSE(body->enabled());
  EXPECT_NEAR(rig->transform().localPosition.z, 0, 1e-4f);
}

}  // namespace
}  // namespace fpstest
