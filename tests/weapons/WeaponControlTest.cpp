/*
 * Drives the trigger and the fire-mode switch through scripted or raw input and counts the rounds
 * that leave the magazine. A typical test configures the rifle, lets half a second pass, feeds
 * input for a number of frames and reads the ammunition and mode state afterwards. Input stays in
 * force until it is replaced, so a press has to be followed by NoInput and some frames before
 * another press can count as new. The tap tests instead send press and release between two frames.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponControlTest : public WeaponFixture {
 protected:
  // Loads with the rifle configured by `config` and waits out the recovery after the first pose.
  void Ready(const engine::Json& config) {
    Load(config);
    RunSeconds(0.5f);
  }
  // Counts shots as the drop in the magazine: 30 before and 27 now means 3. A reload in between
  // would raise bulletsLeft and spoil the count, so tests using it must not empty the magazine.
  int Fired(int before) const { return before - rifle_->ammoState.bulletsLeft; }
  // Holds fire for `seconds`, then releases it for a few frames; returns the shots fired.
  int HoldFor(float seconds) {
    const int before = rifle().ammoState.bulletsLeft;
    Hold(true);
    RunSeconds(seconds);
    NoInput();
    // The weapon has to see the trigger up, or the next call would continue the same press and a
    // semi-automatic rifle would not fire again.
    Run(3);
    return Fired(before);
  }
  // One frame down makes the press and two frames up end it, so that consecutive calls count as
  // separate presses.
  void PressFireMode() {
    input::ScriptedInput s;
    s.fireMode = true;
    Input(s);
    Run(1);
    NoInput();
    Run(2);
  }
};

TEST_F(WeaponControlTest, AutomaticFiresWhileHeldAtTheFireRate) {
  Ready({{"fireRate", 0.1}, {"bulletsLeft", 30}});
  const int shots = HoldFor(1.0f);
  // 0.8 × fireRate apart at the soonest, never more than one a frame.
  EXPECT_GE(shots, 9);
  // At the shortest spacing of 0.08 s, shots at 0, 0.08 and so on up to 0.96 s make 13 in one
  // second; an even 0.1 s pace gives about 10.
  EXPECT_LE(shots, 13);
  const int after = rifle().ammoState.bulletsLeft;
  Run(30);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, after) << "released: no more shots";
}

TEST_F(WeaponControlTest, SemiAutomaticFiresOncePerPress) {
  Ready({{"fireRate", 0.1}, {"semiAuto", true}});
  EXPECT_EQ(HoldFor(1.0f), 1);
  EXPECT_EQ(HoldFor(0.5f), 1);
}

TEST_F(WeaponControlTest, BurstFiresItsShotsOncePerPress) {
  Ready({{"fireRate", 0.1}, {"burstFire", true}, {"burstShots", 3}});
  // Three shots need only about 0.3 s, so most of the hold checks that no second burst starts
  // while the trigger stays down.
  EXPECT_EQ(HoldFor(1.5f), 3);
  EXPECT_FALSE(rifle().modeState.burstState);
  EXPECT_EQ(HoldFor(1.0f), 3);
  // A tap fires the whole burst.
  const int before = rifle().ammoState.bulletsLeft;
  input::ScriptedInput s;
  s.fire = true;
  Input(s);
  Run(1);
  NoInput();
  RunSeconds(0.6f);
  EXPECT_EQ(Fired(before), 3);
}

TEST_F(WeaponControlTest, TheFireModeSwitchCyclesSemiBurstAuto) {
  Ready({{"fireModeSelectable", true}, {"burstAndAuto", true}, {"semiAuto", true}});
  struct Step {
    bool semi, burst;
    float reduction;
  };
  // The rifle starts semi-automatic, so the three presses lead to burst, automatic and back to
  // semi-automatic. Burst alone has a flash reduction of 6.5; both other modes use 3.5.
  for (Step expected : {Step{false, true, 6.5f}, Step{false, false, 3.5f}, Step{true, false, 3.5f}}) {
    PressFireMode();
    EXPECT_EQ(rifle().modeState.semiAuto, expected.semi);
    EXPECT_EQ(rifle().modeState.burstFire, expected.burst);
    EXPECT_FLOAT_EQ(rifle().muzzleState.muzzleFlashReduction, expected.reduction);
  }
}

TEST_F(WeaponControlTest, WithoutBurstAndAutoTheSwitchAlternatesSemiAndAuto) {
  Ready({{"fireModeSelectable", true}, {"semiAuto", false}});
  PressFireMode();
  EXPECT_TRUE(rifle().modeState.semiAuto);
  PressFireMode();
  EXPECT_FALSE(rifle().modeState.semiAuto);
  EXPECT_FALSE(rifle().modeState.burstFire);
}

TEST_F(WeaponControlTest, AModeSwitchWaitsForTheWeaponsOwnAnimationAndOneHeldPressCounts) {
  Ready({{"fireModeSelectable", true}, {"semiAuto", true}});
  // The weapon's own controller: a one-second state, polled at its normalized time.
  anim::AnimatorState idle;
  idle.name = "Idle";
  idle.loop = false;
  auto* own = rifle().gameObject().AddComponent<anim::Animator>();
  own->controller.states.push_back(idle);
  rifle().links.AnimatorComponent = own;
  Run(1);
  input::ScriptedInput s;
  s.fireMode = true;
  Input(s);
  // The button stays down through all three waits. They end near 0.3, 0.9 and 1.4 of the
  // one-second state, so the first falls before the 0.65 threshold and the second after it. The
  // third would show a second toggle if a held press counted again.
  RunSeconds(0.3f);
  EXPECT_TRUE(rifle().modeState.semiAuto) << "held before 0.65 of the animation";
  RunSeconds(0.6f);
  EXPECT_FALSE(rifle().modeState.semiAuto) << "takes effect once the animation is past 0.65";
  RunSeconds(0.5f);
  EXPECT_FALSE(rifle().modeState.semiAuto) << "one change per press";
  NoInput();
  Run(2);
}

TEST_F(WeaponControlTest, PausedInputDoesNothingButTheAimRayKeepsLooking) {
  Ready({{"fireRate", 0.1}});
  fps::DamageReceiver* enemy = Enemy({0, 1.7f, 10});
  (void)enemy;
  rifle().autoFireState.autoFireMode = true;
  // Two reasons to fire are present, the held trigger and a target under auto-fire; with time
  // stopped neither may cost a round, though the aim flag must still update.
  eng.SetTimeScale(0);
  const int before = rifle().ammoState.bulletsLeft;
  Hold(true);
  Run(20);
  EXPECT_EQ(Fired(before), 0);
  EXPECT_TRUE(rifle().autoFireState.autoFire) << "the aim ray rests on flesh";
  NoInput();
  eng.SetTimeScale(1);
}

TEST_F(WeaponControlTest, AutoFireShootsWhileTheAimRayRestsOnFlesh) {
  // Has to be stored before Ready, because activation during the load reads it.
  store::DefaultStore().SetInt("AutoFireMode", 3);
  Ready({{"fireRate", 0.1}, {"semiAuto", true}});
  EXPECT_TRUE(rifle().autoFireState.autoFireMode) << "read on activation";
  Run(10);
  EXPECT_FALSE(rifle().autoFireState.autoFire);
  const int before = rifle().ammoState.bulletsLeft;
  engine::GameObject* enemy = &Enemy({0, 1.7f, 10})->gameObject();
  Run(30);
  EXPECT_TRUE(rifle().autoFireState.autoFire);
  EXPECT_EQ(Fired(before), 1) << "semi-automatic: once per contact";
  // Thirty frames on the target gave a single shot. Taking the target away clears autoFire, which
  // ends the contact and lets the semi-automatic rifle fire at the next one.
  enemy->SetActive(false);
  Run(5);
  EXPECT_FALSE(rifle().autoFireState.autoFire);
  enemy->SetActive(true);
  physics::Physics(eng).SyncTransforms();
  Run(30);
  EXPECT_EQ(Fired(before), 2) << "a new contact fires again";
}

TEST_F(WeaponControlTest, AnEmptyMagazineReloadsByItselfWithReserve) {
  Ready({{"bulletsLeft", 1}, {"ammo", 40}, {"fireRate", 0.1}, {"reloadTime", 0.5}});
  RunSeconds(2);  // reloads need 2 s of level
  HoldFor(0.2f);
  ASSERT_EQ(rifle().ammoState.bulletsLeft, 0);
  ASSERT_TRUE(RunUntil([&] { return rifle().Reloading(); }, 30));
  ASSERT_TRUE(RunUntil([&] { return !rifle().Reloading(); }, 60));
  // No reload input is given. The empty magazine takes 30 of the 40 rounds in reserve, which
  // leaves 10.
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 30);
  EXPECT_EQ(rifle().ammoState.ammo, 10);
}

// A click, a finger on FIRE or a key that goes down and up between two frames pulls the trigger exactly
// once, on a semi-automatic rifle and on an automatic one alike.
enum class TapSource { kMouse, kTouch, kKey };

class QuickTapTest : public WeaponFixture, public ::testing::WithParamInterface<std::tuple<TapSource, bool>> {
 protected:
  // Sends press and release with no frame between them, so a weapon that looked only at whether
  // the button is down during a frame would miss the tap.
  void Tap(TapSource source) {
    input::InputModule& in = eng.Get<input::InputModule>();
    switch (source) {
      case TapSource::kMouse:
        in.SetPointerCaptured(true);
        in.MouseButtonDown(input::MouseButton::kLeft);
        in.MouseButtonUp(input::MouseButton::kLeft);
        break;
      case TapSource::kTouch: {
        input::TouchControls& controls = in.touchControls();
        // The touch point comes from the current layout, so the finger lands on the fire button
        // wherever the layout puts it.
        const math::Vec2 fire = controls.ToPixels(controls.Layout().Find(input::Button::kFire)->center);
        in.TouchDown(3, fire);
        in.TouchUp(3, fire);
        break;
      }
      case TapSource::kKey:
        in.KeyDown("Left Ctrl");
        in.KeyUp("Left Ctrl");
        break;
    }
  }
};

TEST_P(QuickTapTest, APressReleasedWithinOneFrameFiresOnce) {
  const auto [source, semiAuto] = GetParam();
  Load({{"fireRate", 0.1}, {"semiAuto", semiAuto}});
  RunSeconds(0.5f);
  const int before = rifle().ammoState.bulletsLeft;
  Tap(source);
  Run(1);
  EXPECT_EQ(before - rifle().ammoState.bulletsLeft, 1) << "the tap fires in its own frame";
  // Half a second has room for about five more shots at 0.1 s, so a trigger left stuck down would
  // show on the automatic rifle.
  RunSeconds(0.5f);
  EXPECT_EQ(before - rifle().ammoState.bulletsLeft, 1) << "and only once";
}

// Three sources times two trigger modes give six cases.
INSTANTIATE_TEST_SUITE_P(MouseTouchKey, QuickTapTest,
                         ::testing::Combine(::testing::Values(TapSource::kMouse, TapSource::kTouch,
                                                              TapSource::kKey),
                                            ::testing::Bool()));

}  // namespace
}  // namespace weapontest
