#include "level/LevelStats.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/fps/PlayerController.h"
#include "platform/render/Camera.h"

namespace {

class LevelStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* o = eng.CreateObject("Stats");
    o->SetActive(false);
    stats = o->AddComponent<game::LevelStats>();
    stats->statsText.Reset(Label("Stats"));
    stats->accuracyText.Reset(Label("Accuracy"));
    stats->failReasonText.Reset(Label("Reason"));
    stats->killBanner.Reset(Label("Banner"));
    engine::GameObject* arrows = eng.CreateObject("HitDirection");
    for (const char* side : {"Front", "Back", "Left", "Right"})
      eng.CreateObject(side, arrows)->SetActive(false);
    stats->hitDirection.Reset(arrows);
    o->SetActive(true);

    engine::GameObject* p = eng.CreateObject("Player");
    p->SetActive(false);
    player = p->AddComponent<fps::PlayerController>();
    engine::GameObject* view = eng.CreateObject("Camera", p);
    view->AddComponent<render::Camera>()->isMain = true;
    p->SetActive(true);
    eng.Frame(kDt);
  }
  ui::Text* Label(const char* name) { return eng.CreateObject(name)->AddComponent<ui::Text>(); }
  std::string Shown(const engine::GameObject* arrows) const {
    std::string out;
    for (std::size_t i = 0; i < arrows->childCount(); ++i)
      if (arrows->child(i)->activeSelf()) out += arrows->child(i)->name();
    return out;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  engine::Engine eng;
  game::LevelStats* stats = nullptr;
  fps::PlayerController* player = nullptr;
};

// One shot's pellets (or a zone and its character) count one hit; a head zone makes it a headshot; the
// complete screen reads the totals, and a kill shows its banner.
TEST_F(LevelStatsTest, CountsShotsHitsAndHeadshotsOnce) {
  stats->RecordShot();
  stats->RecordHit(false, false);
  stats->RecordHit(false, false);  // a second pellet of the same shot
  stats->RecordShot();             // a miss
  stats->RecordShot();
  stats->RecordHit(false, false);  // the body zone's character...
  stats->RecordHit(true, true);    // ...and its head zone, which kills
  stats->RecordShot();             // a miss
  EXPECT_EQ(stats->shots, 4);
  EXPECT_EQ(stats->hits, 2);
  EXPECT_EQ(stats->headshots, 1);
  EXPECT_EQ(stats->kills, 1);
  EXPECT_EQ(stats->AccuracyPercent(), 50);
  EXPECT_EQ(stats->killBanner->text, "HEADSHOT");
  EXPECT_TRUE(stats->killBanner->gameObject().activeSelf());
  for (int i = 0; i < 100; ++i)
    eng.Frame(kDt);
  EXPECT_FALSE(stats->killBanner->gameObject().activeSelf()) << "the banner goes after a moment";
  stats->ShowComplete();
  EXPECT_EQ(stats->statsText->text, "Shots 4   Hits 2   Headshots 1");
  EXPECT_EQ(stats->accuracyText->text.rfind("Accuracy 50%   Time 00:0", 0), 0u) << stats->accuracyText->text;
}

TEST_F(LevelStatsTest, NoShotsIsNoAccuracyRatherThanADivisionByZero) {
  stats->ShowComplete();
  EXPECT_EQ(stats->statsText->text, "Shots 0   Hits 0   Headshots 0");
  EXPECT_EQ(stats->accuracyText->text.rfind("Accuracy 0%", 0), 0u);
}

// The fail screen names what ended the run, one reason per cause.
TEST_F(LevelStatsTest, TheFailScreenNamesTheCause) {
  const struct {
    fps::DamageCause cause;
    bool timeOver;
    const char* reason;
  } cases[] = {
      {fps::DamageCause::Shot, false, "Shot down by an enemy."},
      {fps::DamageCause::Blast, false, "Caught in a blast."},
      {fps::DamageCause::Fall, false, "Killed by a fall."},
      {fps::DamageCause::Other, false, "You were killed."},
      {fps::DamageCause::Shot, true, "The clock ran out before the job was done."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    player->lastDamageCause = c.cause;
    stats->ShowFail(c.timeOver);
    EXPECT_EQ(stats->failReasonText->text, c.reason);
  }
}

// A hit lights the one arrow on the side the shot came from (the view looks along +Z), for a moment.
TEST_F(LevelStatsTest, TheHitArrowPointsWhereTheShotCameFrom) {
  const struct {
    math::Vec3 from;
    const char* side;
  } cases[] = {{{0, 0, 20}, "Front"}, {{0, 0, -20}, "Back"}, {{15, 0, 2}, "Right"}, {{-15, 0, 2}, "Left"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    player->ApplyDamage(1, c.from, fps::DamageCause::Shot);
    eng.Frame(kDt);
    EXPECT_EQ(Shown(stats->hitDirection.Get()), c.side);
    eng.Frame(kDt);  // a new hit needs a new time stamp
  }
  for (int i = 0; i < 80; ++i)
    eng.Frame(kDt);
  EXPECT_EQ(Shown(stats->hitDirection.Get()), "");
}

}  // namespace
