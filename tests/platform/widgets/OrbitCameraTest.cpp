/*
 * Checks a camera that circles a target, turned by drags, fingers, the mouse or by itself when
 * idle. Input changes the wanted yaw and pitch, and a frame then moves the camera to the shown
 * angles, which trail the wanted ones when damping is set. Tests therefore run a frame after each
 * input before they look at the transform. The frame time is fixed, so turning speeds and delays
 * come out as exact numbers.
 */
#include "platform/widgets/OrbitCamera.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/InputModule.h"

namespace {

constexpr float kDt = 0.1f;
const math::Vec3 kTargetAt{0, 1, 0};

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = &eng.Get<input::InputModule>();
    target = eng.CreateObject("ViewPos");
    target->transform().localPosition = kTargetAt;
    camera = eng.CreateObject("GunCamera");
    // The camera must be in place before SetTarget, which reads the starting angles from where it
    // stands. Straight behind the target on -Z means yaw 0 and pitch 0.
    camera->transform().localPosition = kTargetAt + math::Vec3(0, 0, -5);
    orbit = camera->AddComponent<widgets::OrbitCamera>();
    // Self-turning is switched off, as it would otherwise add to the yaw in idle frames and upset
    // the expected angles.
    orbit->autoRotateSpeed = 0;
    orbit->SetTarget(target);
  }
  // The camera is `distance` from the target, looking straight at it, at the orbit's angles.
  void ExpectOnOrbit(float yaw, float pitch, float distance) {
    // The offset is taken from the target's starting place, so this helper does not fit once a
    // test has moved the target.
    const math::Vec3 offset = camera->transform().position() - kTargetAt;
    EXPECT_NEAR(glm::length(offset), distance, 1e-4f);
    const math::Vec3 forward = camera->transform().forward();
    EXPECT_GT(glm::dot(forward, -glm::normalize(offset)), 0.99999f) << "looks at the target";
    EXPECT_NEAR(math::DeltaAngle(yaw, orbit->shownYaw()), 0, 1e-3f);
    EXPECT_NEAR(orbit->shownPitch(), pitch, 1e-3f);
    // The position is worked out again from the angles: step back from the target against the view
    // direction by the distance. This catches a camera that looks at the target from the wrong
    // side.
    const math::Vec3 expected = -(math::Euler(pitch, yaw, 0) * math::kForward) * distance;
    EXPECT_NEAR(glm::length(offset - expected), 0, 1e-3f);
  }

  engine::Engine eng;
  input::InputModule* input = nullptr;
  engine::GameObject* target = nullptr;
  engine::GameObject* camera = nullptr;
  widgets::OrbitCamera* orbit = nullptr;
};

TEST_F(OrbitCameraTest, DragsTurnTheCameraWithinThePitchLimits) {
  ExpectOnOrbit(0, 0, 5);
  struct Case {
    math::Vec2 drag;
    float yaw, pitch;
  };
  // 0.25 degrees per pixel; pitch stays within [-20, 80].
  const Case cases[] = {
      {{40, 0}, 10, 0}, {{-80, 0}, -10, 0}, {{0, 100}, -10, 25}, {{0, 1000}, -10, 80}, {{0, -2000}, -10, -20},
  };
  // The drags add up. 40 pixels give yaw 10, then -80 pixels take off 20 and leave -10. A drag of
  // 1000 pixels would add 250 degrees of pitch but stops at 80, and -2000 stops at -20.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    orbit->Drag(c.drag.x, c.drag.y);
    eng.Frame(kDt);
    EXPECT_NEAR(orbit->yaw(), c.yaw, 1e-4f);
    EXPECT_NEAR(orbit->pitch(), c.pitch, 1e-4f);
    ExpectOnOrbit(c.yaw, c.pitch, 5);
  }

  target->transform().localPosition = kTargetAt + math::Vec3(3, 0, 0);
  eng.Frame(kDt);
  EXPECT_NEAR(glm::length(camera->transform().position() - target->transform().position()), 5, 1e-4f)
      << "the camera follows a moving target";
}

TEST_F(OrbitCameraTest, DistanceStaysWithinItsLimits) {
  // Distances are kept within 1 to 20, and NaN, which compares false with any limit, must end at 1
  // and not reach the camera's position.
  const std::pair<float, float> cases[] = {{0.2f, 1}, {50, 20}, {7, 7}, {NAN, 1}};
  for (auto [set, kept] : cases) {
    orbit->distance = set;
    eng.Frame(kDt);
    // The frame writes the limited value back to the field, so the field itself is compared.
    EXPECT_EQ(orbit->distance, kept) << "set " << set;
    ExpectOnOrbit(0, 0, kept);
  }
  orbit->distance = 7;
  input->MouseWheel(2);  // two notches in, one metre each
  eng.Frame(kDt);
  EXPECT_FLOAT_EQ(orbit->distance, 5);
}

TEST_F(OrbitCameraTest, FingersAndTheMouseDragAcrossFrames) {
  input->TouchDown(3, {100, 100});
  eng.Frame(kDt);
  EXPECT_EQ(orbit->yaw(), 0) << "the frame a finger comes down turns nothing";
  input->TouchMove(3, {140, 120});
  eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 10, 1e-4f);
  EXPECT_NEAR(orbit->pitch(), 5, 1e-4f);
  // The second finger comes down in the frame the first one lifts. If the drag went on from the
  // old finger's position, the 460 pixels between them would turn the camera by 115 degrees;
  // instead the 20 pixels moved later add 5, giving 15.
  input->TouchDown(4, {600, 600});
  input->TouchUp(3, {140, 120});
  eng.Frame(kDt);
  input->TouchMove(4, {620, 600});
  eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 15, 1e-4f) << "the next finger carries on without a jump";
  input->TouchUp(4, {620, 600});
  eng.Frame(kDt);

  input->MouseMove({500, 500});
  input->MouseButtonDown(input::MouseButton::kLeft);
  eng.Frame(kDt);
  // 40 pixels with the button held add 10 degrees, for 25. The later 360 pixels without a button
  // would add 90 if hovering counted.
  input->MouseMove({540, 500});
  eng.Frame(kDt);
  input->MouseButtonUp(input::MouseButton::kLeft);
  eng.Frame(kDt);
  input->MouseMove({900, 500});  // hovering turns nothing
  eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 25, 1e-4f);
}

TEST_F(OrbitCameraTest, TakesTheViewItWasPlacedWith) {
  camera->transform().localPosition = kTargetAt + math::Vec3(-3, 4, 0);
  // Setting the same target again makes the orbit read its angles anew from the changed placement,
  // which is again 5 away: the root of 9 + 16.
  orbit->SetTarget(target);
  // Seen from -X and above: looking along +X (yaw 90) and down by asin(4/5).
  ExpectOnOrbit(90, 53.130102f, 5);

  // Seen from here the pitch would be about 84 degrees, so it is cut to the new limit of 30. The
  // camera stands about 10 m away, yet the orbit returns it to a distance of 5: the angles are
  // taken from the placement, the distance is not.
  orbit->yMaxLimit = 30;
  camera->transform().localPosition = kTargetAt + math::Vec3(0, 10, -1);
  // A frame without a target comes first, so that assigning the same object afterwards counts as a
  // new target.
  orbit->target = nullptr;
  eng.Frame(kDt);
  orbit->target = target;  // a target assigned to the field is taken in the next late tick
  eng.Frame(kDt);
  ExpectOnOrbit(0, 30, 5);
}

TEST_F(OrbitCameraTest, TurnsByItselfWhenIdleAndEasesWithDamping) {
  orbit->autoRotateSpeed = 30;
  orbit->idleDelay = 0.5f;
  eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 3, 1e-4f) << "idle from the start";
  orbit->Drag(4, 0);
  // The drag of 4 pixels adds 1 degree to the 3 already turned. Five frames of 0.1 s use up the
  // delay of 0.5 s, and the sixth turns by 30 × 0.1 = 3 again, to 7.
  for (int i = 0; i < 5; ++i)
    eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 4, 1e-3f) << "no turning for idleDelay after a drag";
  eng.Frame(kDt);
  EXPECT_NEAR(orbit->yaw(), 7, 1e-3f);

  orbit->autoRotateSpeed = 0;
  orbit->damping = 0.5f;
  const float before = orbit->shownYaw();
  orbit->Drag(40, 2000);
  eng.Frame(kDt);
  // In one frame the shown angles cover 1 - exp(-0.2), about 18% of the way: roughly 1.8 of 10
  // degrees of yaw and 14.5 of 80 of pitch. The pitch limit applies before the easing, so the goal
  // is 80 and not the 500 degrees dragged.
  const float follow = 1 - std::exp(-kDt / 0.5f);
  EXPECT_NEAR(orbit->shownYaw() - before, 10 * follow, 1e-3f);
  EXPECT_NEAR(orbit->shownPitch(), 80 * follow, 1e-3f);
  // 100 frames make 10 s, twenty times the damping time, so what is left of the gap is far below
  // the tolerances.
  for (int i = 0; i < 100; ++i)
    eng.Frame(kDt);
  ExpectOnOrbit(before + 10, 80, 5);
}

}  // namespace
