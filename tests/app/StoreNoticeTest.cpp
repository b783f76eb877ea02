// A run whose store cannot use its file tells the player so on screen, once, and a run that saves says
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>
#include "BuildPaths.h"

#include <filesystem>
#include <string>

#include "app/headless/Session.h"
#include "platform/gui/GuiModule.h"

namespace {

namespace fs = std::filesystem;

bool NoticeShows(headless::Session& session) {
  for (const gui::DrawCommand& c : session.engine().Get<gui::GuiModule>().gui().Commands())
    if (c.text.find("Progress is not being saved") != std::string::npos) return true;
  return false;
}

TEST(StoreNotice, APlayerIsToldOnceThatProgressIsNotSaved) {
  const fs::path dir = fs::temp_directory_path() / ("longshot-notice-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // A folder where the store's file should be: it cannot be opened now, and it is not damaged.
  fs::create_directories(dir / "blocked" / "progress.db");
  {
    headless::Session session({.assets = LONGSHOT_ASSETS, .dataDir = dir / "blocked", .seed = 1, .dt = 0.1f});
    session.Frame();
    EXPECT_TRUE(NoticeShows(session));
    for (int i = 0; i < 100; ++i)  // 10 s
      session.Frame();
    EXPECT_FALSE(NoticeShows(session)) << "the notice goes after a few seconds";
    EXPECT_TRUE(fs::is_directory(dir / "blocked" / "progress.db")) << "nothing was set aside";
  }
  {
    headless::Session session({.assets = LONGSHOT_ASSETS, .dataDir = dir / "fine", .seed = 1, .dt = 0.1f});
    session.Frame();
    EXPECT_FALSE(NoticeShows(session));
  }
  fs::remove_all(dir);
}

}  // namespace
