#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "WeaponTestSupport.h"

namespace weapontest {
namespace {

class WeaponFiringTest : public WeaponFixture {
 protected:
  // Holds fire for `frames` frames and returns the booking (lastFireTime) of every shot.
  std::vector<double> Bookings(int frames) {
    std::vector<double> booked;
    int loaded = rifle().ammoState.bulletsLeft;
    Hold(true);
    for (int i = 0; i < frames; ++i) {
      Run(1);
      if (rifle().ammoState.bulletsLeft != loaded) {
        loaded = rifle().ammoState.bulletsLeft;
        booked.push_back(rifle().scheduleState.lastFireTime);
      }
    }
    NoInput();
    Run(2);
    return booked;
  }
  audio::AudioModule& audio() { return eng.Get<audio::AudioModule>(); }
};

// A held trigger books each shot sound a full fire interval after the previous booking, on the audio
// clock, whatever frame accepted the shot; the two shot sources alternate.
TEST_F(WeaponFiringTest, ShotSoundsAreBookedOnTheAudioClockAFireIntervalApart) {
  Load({{"fireRate", 0.097}, {"bulletsLeft", 30}});
  RunSeconds(0.5f);
  std::vector<double> booked = Bookings(60);
  ASSERT_GE(booked.size(), 8u);
  EXPECT_FALSE(rifle().scheduleState.audioDisabled);
  for (std::size_t i = 1; i < booked.size(); ++i)
    EXPECT_NEAR(booked[i] - booked[i - 1], 0.097, 1e-6) << "shot " << i;
  // Bookings are never more than the look-ahead ahead of the clock.
  EXPECT_LE(booked.back() - audio().dspTime(), rifle().audioConfig.schedulingTime + 0.097);
  EXPECT_NE(rifle().links.firefx->state(), audio::VoiceState::kStopped);
  EXPECT_NE(rifle().links.autoFireAsource2->state(), audio::VoiceState::kStopped);
}

// A weapon firing at 0.3 s a shot or slower, or a clock that has not moved since it was last sampled
// (every 2 s while fire is not held), paces on game time; the schedule is reset once and keeps its spacing.
TEST_F(WeaponFiringTest, AStoppedAudioClockPacesOnGameTime) {
  Load({{"fireRate", 0.1}, {"bulletsLeft", 30}});
  audio().FreezeClock(true);
  RunSeconds(2.5f);
  std::vector<double> booked = Bookings(60);
  ASSERT_GE(booked.size(), 5u);
  EXPECT_TRUE(rifle().scheduleState.audioDisabled);
  EXPECT_GT(booked.front(), audio().dspTime() + 2) << "booked in game time, not on the stopped clock";
  for (std::size_t i = 1; i < booked.size(); ++i)
    EXPECT_NEAR(booked[i] - booked[i - 1], 0.1, 1e-5);
  audio().FreezeClock(false);
}

TEST_F(WeaponFiringTest, ASlowGunPacesOnGameTime) {
  Load({{"fireRate", 0.35}, {"bulletsLeft", 30}});
  RunSeconds(0.5f);
  std::vector<double> booked = Bookings(120);
  ASSERT_GE(booked.size(), 3u);
  EXPECT_TRUE(rifle().scheduleState.audioDisabled);
  for (std::size_t i = 1; i < booked.size(); ++i)
    EXPECT_NEAR(booked[i] - booked[i - 1], 0.35, 1e-5);
}

// The spread grows with consecutive shots once shotsBeforeRecoil have been fired: 1.2 up to the fifth
// shot, then (n − shotsBeforeRecoil + 1)^(1.2 ÷ aimDirRecoilIncrease).
TEST_F(WeaponFiringTest, SpreadGrowsWithConsecutiveShotsUnderRecoilIncrease) {
  Load({{"shotSpread", 0.1}});
  auto spread = [&](bool increase, int justFired) {
    rifle().recoilConfig.useRecoilIncrease = increase;
    rifle().shotState.bulletsJustFired = justFired;
    eng.random().Seed(42);
    math::Vec3 world = rifle().SprayDirection();
    math::Vec3 local = glm::inverse(rifle().gameObject().transform().rotation()) * world;
    return local.x;
  };
  const float base = spread(false, 0);
  ASSERT_NE(base, 0);
  struct Case {
    int justFired;
    float growth;
  };
  for (Case c : {Case{0, 1.2f}, Case{4, 1.2f}, Case{5, std::pow(2.0f, 0.6f)}, Case{6, std::pow(3.0f, 0.6f)},
                 Case{9, std::pow(6.0f, 0.6f)}}) {
    SCOPED_TRACE(c.justFired);
    EXPECT_NEAR(spread(true, c.justFired) / base, c.growth, 1e-4);
  }
  EXPECT_NEAR(spread(false, 9) / base, 1.0f, 1e-5) << "no growth without recoil increase";
}

TEST_F(WeaponFiringTest, ZoomedAndCrouchedNarrowTheSpread) {
  Load({{"shotSpread", 0.3}, {"fireModeSelectable", true}});
  auto amount = [&] {
    rifle().SprayDirection();
    return rifle().shotState.shotSpreadAmt;
  };
  EXPECT_FLOAT_EQ(amount(), 0.3f);
  controller->zoomed = true;
  EXPECT_FLOAT_EQ(amount(), 0.1f);
  rifle().modeState.semiAuto = true;
  EXPECT_FLOAT_EQ(amount(), 0.06f);
  controller->zoomed = false;
  EXPECT_FLOAT_EQ(amount(), 0.15f);
  movement->crouched = true;
  EXPECT_FLOAT_EQ(amount(), 0.1125f);
}

TEST_F(WeaponFiringTest, AShotgunTakesOneCartridgeAndCastsEveryPellet) {
  Load({{"projectileCount", 8}, {"semiAuto", true}, {"shotSpread", 0.05}, {"bulletsLeft", 8}});
  RunSeconds(0.5f);
  Box("Wall", {0, 1.7f, 15}, {30, 30, 1});
  const int impacts = effects->impacts;
  Hold(true);
  Run(2);
  NoInput();
  Run(2);
  EXPECT_EQ(rifle().ammoState.bulletsLeft, 7);
  EXPECT_EQ(effects->impacts - impacts, 8);
}

}  // namespace
}  // namespace weapontest
