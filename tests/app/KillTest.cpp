// The real program killed at random moments of a scripted run that keeps writing its store: every write
// that another process saw committed is there after the kill, and the file is intact, never set aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "BuildPaths.h"

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every key=value committed in `file` so far. While the game runs it is read as another process would,
// never writing; after the kill it is opened as the next start does (which recovers the log).
std::map<std::string, long long> Committed(const fs::path& file, bool afterKill = false) {
  std::map<std::string, long long> out;
  sqlite3* db = nullptr;
  const int flags = afterKill ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, afterKill ? 2000 : 200);
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE key GLOB 'Kill*'", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    }
    // A kill before the table was made leaves none (and nothing that was seen); any other fault of a read
    // after the kill is one.
    if (afterKill && rc != SQLITE_DONE && std::string(sqlite3_errmsg(db)) != "no such table: kv")
      ADD_FAILURE() << "reading after the kill: " << sqlite3_errmsg(db);
    sqlite3_finalize(s);
  } else if (afterKill) {
    ADD_FAILURE() << "opening after the kill: " << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return out;
}

std::string IntegrityOf(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

TEST(KillTest, AcknowledgedWritesSurviveKillsOfTheGame) {
  const fs::path dir = fs::temp_directory_path() / ("longshot-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each round's scenario writes a few hundred keys, one commit each, into a new data folder, then plays
  // the menus (which write keys of their own; the boot screen would wipe the store on a first start):
  // kills land in the file's creation, in the writes and after them.
  auto writer = [&](int round) {
    std::string store;
    for (int i = 0; i < 300; ++i)
      store += (store.empty() ? "" : ", ") + std::string("\"Kill") + std::to_string(i) +
               "\": " + std::to_string(round * 1000 + i);
    const fs::path path = dir / ("writer" + std::to_string(round) + ".json");
    std::ofstream(path) << "{\"start\": \"Menus\", \"store\": {" << store << "}, \"steps\": [{\"run\": 3}]}";
    return path.string();
  };
  const std::string program = LONGSHOT_BINARY;
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> lifeMs(0, 600);
  int checked = 0;
  for (int round = 0; round < 12; ++round) {
    const fs::path data = dir / ("data" + std::to_string(round));
    const fs::path file = data / "progress.db";
    std::vector<std::string> args = {program,      "--headless",  "--assets",   LONGSHOT_ASSETS,
                                     "--data-dir", data.string(), "--scenario", writer(round)};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // Watch what is committed while the game writes; whatever was seen is an acknowledged write.
    std::map<std::string, long long> seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs(rng));
    while (std::chrono::steady_clock::now() < end) {
      for (auto& [k, v] : Committed(file))
        seen[k] = v;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);

    if (!fs::exists(file)) {  // killed before the store was created
      EXPECT_TRUE(seen.empty());
      continue;
    }
    const std::map<std::string, long long> after = Committed(file, true);
    if (after.size() < seen.size()) {
      std::string listing;
      for (auto& e : fs::directory_iterator(data))
        listing += e.path().filename().string() + " ";
      std::ifstream log(data / "longshot.log");
      std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      ADD_FAILURE() << "round " << round << ": files " << listing << "\nlog:\n"
                    << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
    }
    for (auto& [k, v] : seen) {
      auto it = after.find(k);
      EXPECT_TRUE(it != after.end() && it->second == v) << "round " << round << ": " << k << " was lost";
    }
    EXPECT_EQ(IntegrityOf(file), "ok") << "round " << round;
    for (auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "round " << round;
    checked += static_cast<int>(seen.size());
  }
  EXPECT_GT(checked, 0) << "no round lived long enough to see a write";
  RecordProperty("acknowledgedWritesChecked", checked);
  fs::remove_all(dir);
}

}  // namespace
