#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace store {
namespace {

namespace fs = std::filesystem;
using Kind = KeyValueStore::Entry::Kind;

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() /
            ("longshot-store-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Runs one SQL statement on `file` with a separate connection; returns the first column of the first row.
std::string Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        result = sqlite3_errmsg(db);
      }
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

std::vector<fs::path> AsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) found.push_back(e.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return std::all_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return line.find(part) != std::string::npos; });
  });
}

// Runs `body` in a forked child and returns its exit status (-1 when it did not exit normally). The child
// leaves through _exit, so nothing of the test process (gtest's reports, the sanitizers' exit checks) runs
// twice. The parent must hold no open store at the fork: SQLite connections do not survive one.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  // One folder deeper than the temporary one, so that opening must create it.
  fs::path file = dir.path() / "data" / "progress.db";
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindAcrossReopening) {
  {
    auto s = KeyValueStore::Open(file);
    EXPECT_FALSE(s->InMemory());
    EXPECT_EQ(s->File(), file);
    s->SetInt("Cash", 150);
    s->SetInt("Low", INT_MIN);
    s->SetInt("High", INT_MAX);
    s->SetFloat("Sensitivity", 2.5f);
    s->SetFloat("Tiny", FLT_MIN);
    s->SetString("PlayerName", "Ana \xc3\xa9");
    s->SetString("Empty", "");
    s->SetString(std::string_view("nul\0key", 7), std::string_view("a\0b", 3));
    s->SetInt("Cash", 175);  // overwrite
  }
  auto s = KeyValueStore::Open(file);
  EXPECT_EQ(s->GetInt("Cash"), 175);
  EXPECT_EQ(s->GetInt("Low"), INT_MIN);
  EXPECT_EQ(s->GetInt("High"), INT_MAX);
  EXPECT_EQ(s->GetFloat("Sensitivity"), 2.5f);
  EXPECT_EQ(s->GetFloat("Tiny"), FLT_MIN);
  EXPECT_EQ(s->GetString("PlayerName"), "Ana \xc3\xa9");
  EXPECT_TRUE(s->HasKey("Empty"));
  EXPECT_EQ(s->GetString("Empty", "fallback"), "");
  EXPECT_EQ(s->GetString(std::string_view("nul\0key", 7)), std::string("a\0b", 3));
  EXPECT_FALSE(s->HasKey("nul"));

  const auto all = s->All();
  std::vector<std::string> keys;
  for (const auto& e : all)
    keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Cash", "Empty", "High", "Low", "PlayerName", "Sensitivity",
                                            "Tiny", std::string("nul\0key", 7)}));
  EXPECT_EQ(all[0].kind, Kind::kInt);
  EXPECT_EQ(all[0].intValue, 175);
  EXPECT_EQ(all[5].kind, Kind::kFloat);
  EXPECT_EQ(all[5].floatValue, 2.5f);
  EXPECT_EQ(all[4].kind, Kind::kText);
  EXPECT_EQ(all[4].text, "Ana \xc3\xa9");
  EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
}

TEST_F(KeyValueStoreTest, GetterOfAnotherKindReturnsItsFallbackSilently) {
  auto s = KeyValueStore::Open(file);
  s->SetInt("i", 7);
  s->SetFloat("f", 1.5f);
  s->SetString("t", "12");
  const std::uint64_t mark = engine::Log::Mark();
  EXPECT_EQ(s->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(s->GetString("i", "x"), "x");
  EXPECT_EQ(s->GetInt("f", -1), -1);
  EXPECT_EQ(s->GetString("f", "x"), "x");
  EXPECT_EQ(s->GetInt("t", -1), -1);  // a text that looks like a number is still a text
  EXPECT_EQ(s->GetFloat("t", -1.0f), -1.0f);
  EXPECT_EQ(s->GetInt("missing", -1), -1);
  EXPECT_EQ(s->GetInt("missing"), 0);
  EXPECT_EQ(s->GetFloat("missing"), 0.0f);
  EXPECT_EQ(s->GetString("missing"), "");
  EXPECT_TRUE(engine::Log::LinesSince(mark).empty());

  s->SetFloat("i", 3.0f);  // a setter replaces the kind too
  EXPECT_EQ(s->GetInt("i", -1), -1);
  EXPECT_EQ(s->GetFloat("i"), 3.0f);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLast) {
  {
    auto s = KeyValueStore::Open(file);
    for (const char* key : {"a", "b", "c"})
      s->SetInt(key, 1);
    s->DeleteKey("b");
    s->DeleteKey("never-written");
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_TRUE(s->HasKey("a"));
  }
  {
    auto s = KeyValueStore::Open(file);
    EXPECT_EQ(s->All().size(), 2u);
    s->DeleteAll();
    EXPECT_TRUE(s->All().empty());
  }
  auto s = KeyValueStore::Open(file);
  EXPECT_TRUE(s->All().empty());
  EXPECT_FALSE(s->HasKey("a"));
  s->SetInt("a", 2);  // still writable after deleting everything
  EXPECT_EQ(s->GetInt("a"), 2);
}

// Every get reads the file: values another process commits show up in an open store without reopening,
// and what the other process leaves in its log (it ends without closing) is there after a reopen.
TEST_F(KeyValueStoreTest, GetsSeeAnotherProcessWritesWithoutReopening) {
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    char go = 0;
    if (::read(toChild[0], &go, 1) != 1) ::_exit(10);
    auto s = KeyValueStore::Open(file);
    s->SetInt("fromChild", 42);
    s->SetString("name", "child");
    if (::write(toParent[1], "w", 1) != 1) ::_exit(11);
    if (::read(toChild[0], &go, 1) != 1) ::_exit(12);
    const int seen = s->GetInt("fromParent");
    ::_exit(seen == 7 ? 0 : 13);  // ends with the connection open, as a killed app would
  }
  auto s = KeyValueStore::Open(file);
  EXPECT_FALSE(s->HasKey("fromChild"));
  ASSERT_EQ(::write(toChild[1], "g", 1), 1);
  char ack = 0;
  ASSERT_EQ(::read(toParent[0], &ack, 1), 1);
  EXPECT_EQ(s->GetInt("fromChild"), 42);
  EXPECT_EQ(s->GetString("name"), "child");
  s->SetInt("fromParent", 7);
  ASSERT_EQ(::write(toChild[1], "q", 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
    ::close(fd);

  s.reset();
  s = KeyValueStore::Open(file);
  EXPECT_EQ(s->GetInt("fromChild"), 42);
  EXPECT_EQ(s->GetInt("fromParent"), 7);
}

std::string KillKey(int round, int i) {
  return "r" + std::to_string(round) + "/" + std::to_string(i);
}
// Every other set writes a text long enough to span several pages, so kills also land inside multi-page
// commits.
std::string KillText(int i) {
  return std::string(static_cast<std::size_t>(2000 + i % 3000), 'a' + i % 26);
}

// A writer killed with SIGKILL at random moments (opening included) never loses a set it had returned from
// and never leaves a file that needs setting aside.
TEST_F(KeyValueStoreTest, AcknowledgedSetsSurviveSigkill) {
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> lifeMicros(0, 40000);
  int totalAcked = 0;
  for (int round = 0; round < 12; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      auto s = KeyValueStore::Open(file);
      for (int i = 0;; ++i) {
        if (i % 2 == 0) {
          s->SetInt(KillKey(round, i), i);
        } else {
          s->SetString(KillKey(round, i), KillText(i));
        }
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      }
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(lifeMicros(rng)));
    ::kill(pid, SIGKILL);
    int last = -1;
    int value = 0;
    while (::read(fds[0], &value, sizeof value) == sizeof value)
      last = value;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;

    const std::uint64_t mark = engine::Log::Mark();
    auto s = KeyValueStore::Open(file);
    EXPECT_TRUE(engine::Log::LinesSince(mark).empty()) << "round " << round;
    int missing = 0;
    for (int i = 0; i <= last; ++i) {
      const bool ok =
          i % 2 == 0 ? s->GetInt(KillKey(round, i), -1) == i : s->GetString(KillKey(round, i)) == KillText(i);
      if (!ok) ++missing;
    }
    EXPECT_EQ(missing, 0) << "round " << round << ": " << missing << " of " << last + 1
                          << " acknowledged sets lost";
    s.reset();
    EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok") << "round " << round;
    totalAcked += last + 1;
  }
  EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
  EXPECT_GT(totalAcked, 0) << "no round lived long enough to acknowledge a set";
  RecordProperty("acknowledgedSets", totalAcked);
}

struct BrokenFile {
  const char* name;
  // Writes the broken file (and any companion) at `file`.
  std::function<void(const fs::path& file)> make;
};

void MakeTruncated(const fs::path& file) {
  {
    auto s = KeyValueStore::Open(file);
    for (int i = 0; i < 400; ++i)
      s->SetString("key" + std::to_string(i), std::string(40, 'v'));
  }  // closing folds the log into the main file
  const std::string bytes = ReadBytes(file);
  WriteBytes(file, bytes.substr(0, bytes.size() * 3 / 5));
}

const BrokenFile kBrokenFiles[] = {
    {"Garbage",
     [](const fs::path& file) {
       std::string bytes;
       std::mt19937 rng(7);
       for (int i = 0; i < 5000; ++i)
         bytes.push_back(static_cast<char>(rng()));
       WriteBytes(file, bytes);
       WriteBytes(WithSuffix(file, "-wal"), "not a log either");
     }},
    {"TruncatedStore", MakeTruncated},
    {"ForeignDatabase",
     [](const fs::path& file) {
       Sql(file, "CREATE TABLE scores(name TEXT, points INTEGER)");
       Sql(file, "INSERT INTO scores VALUES('x', 1)");
     }},
    {"NewerLayout",
     [](const fs::path& file) {
       KeyValueStore::Open(file)->SetInt("Cash", 5);
       Sql(file, "PRAGMA user_version = 99");
     }},
};

class BrokenFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsMovedAsideWholeAndTheStoreStartsEmpty) {
  fs::create_directories(file.parent_path());
  GetParam().make(file);
  const std::string bytes = ReadBytes(file);
  const bool hadLog = fs::exists(WithSuffix(file, "-wal"));
  const std::string logBytes = hadLog ? ReadBytes(WithSuffix(file, "-wal")) : "";

  const std::uint64_t mark = engine::Log::Mark();
  {
    auto s = KeyValueStore::Open(file);
    EXPECT_FALSE(s->InMemory());
    EXPECT_TRUE(s->All().empty());
    s->SetInt("Cash", 100);
  }
  const auto aside = AsideFiles(file.parent_path());
  ASSERT_FALSE(aside.empty());
  const fs::path moved = aside.front();
  EXPECT_EQ(ReadBytes(moved), bytes);
  if (hadLog) {
    EXPECT_EQ(ReadBytes(WithSuffix(moved, "-wal")), logBytes);
  }
  EXPECT_TRUE(AnyLineHas(engine::Log::LinesSince(mark), {file.string(), moved.string()}));

  // The fresh file is a sound store of its own, and the set-aside one is left alone from now on.
  const auto before = AsideFiles(file.parent_path());
  const std::uint64_t reopenMark = engine::Log::Mark();
  auto s = KeyValueStore::Open(file);
  EXPECT_EQ(s->GetInt("Cash"), 100);
  EXPECT_EQ(AsideFiles(file.parent_path()), before);
  EXPECT_TRUE(engine::Log::LinesSince(reopenMark).empty());
  EXPECT_EQ(ReadBytes(moved), bytes);
}

INSTANTIATE_TEST_SUITE_P(Store, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// A file that cannot be written is moved aside too, but its values are intact: they carry over into the
// fresh file. Root ignores file permissions, so as root the child opens the file as an unprivileged user.
TEST_F(KeyValueStoreTest, ReadOnlyFileCarriesItsValuesIntoAFreshFile) {
  {
    auto s = KeyValueStore::Open(file);
    s->SetInt("Cash", 250);
    s->SetFloat("Sensitivity", 2.5f);
    s->SetString("PlayerName", "Agent");
  }
  const std::string bytes = ReadBytes(file);
  fs::permissions(file.parent_path(), fs::perms::all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const bool root = ::geteuid() == 0;
  if (root) fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);  // only root may write

  const int status = InChild([&] {
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 20;
    const std::uint64_t mark = engine::Log::Mark();
    auto s = KeyValueStore::Open(file);
    if (s->InMemory()) return 21;
    if (s->GetInt("Cash") != 250 || s->GetFloat("Sensitivity") != 2.5f ||
        s->GetString("PlayerName") != "Agent") {
      return 22;
    }
    s->SetInt("Cash", 300);
    if (s->GetInt("Cash") != 300) return 23;
    return AnyLineHas(engine::Log::LinesSince(mark), {file.string(), ".corrupt-"}) ? 0 : 24;
  });
  ASSERT_EQ(status, 0);

  const auto aside = AsideFiles(file.parent_path());
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadBytes(aside.front()), bytes);
  auto s = KeyValueStore::Open(file);
  EXPECT_EQ(s->GetInt("Cash"), 300);
  EXPECT_EQ(s->GetString("PlayerName"), "Agent");
}

// A store file that cannot be used at the moment (the disk is full, no descriptor is free) is not damaged:
// it stays where it is, byte for byte, the run plays with what can be read of it and says that progress is
// not saved, and the next start, with room again, finds every value.
TEST_F(KeyValueStoreTest, AFileThatCannotBeUsedNowIsLeftWhereItIs) {
  struct Case {
    const char* what;
    int resource;
    rlim_t limit;
    bool valuesReadable;
  };
  const Case cases[] = {
      {"full disk", RLIMIT_FSIZE, 0, true},
      {"no free descriptors", RLIMIT_NOFILE, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file.parent_path());
    {
      auto s = KeyValueStore::Open(file);
      s->SetInt("Cash", 250);
      s->SetString("PlayerName", "Agent");
    }  // closed: the log is folded into the main file and removed
    const std::string bytes = ReadBytes(file);
    const int status = InChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      // Descriptors: none beyond those open and two more, which the sanitizers' own checks may take
      // for a moment (a pipe) and which are too few for the database, its log and its index.
      rlim_t value = c.limit;
      if (c.resource == RLIMIT_NOFILE) {
        const int lowest = ::dup(0);
        ::close(lowest);
        value = static_cast<rlim_t>(lowest) + 2;
      }
      const rlimit limit{value, value};
      if (::setrlimit(c.resource, &limit) != 0) return 40;
      auto s = KeyValueStore::Open(file);
      if (!s->InMemory()) return 41;
      if (s->NotSavingNotice().find("not being saved") == std::string::npos) return 42;
      if (c.valuesReadable && (s->GetInt("Cash") != 250 || s->GetString("PlayerName") != "Agent")) return 43;
      s->SetInt("Cash", 1);  // kept in memory only
      return s->GetInt("Cash") == 1 ? 0 : 44;
    });
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
    EXPECT_EQ(ReadBytes(file), bytes);
    auto s = KeyValueStore::Open(file);
    EXPECT_FALSE(s->InMemory());
    EXPECT_TRUE(s->NotSavingNotice().empty());
    EXPECT_EQ(s->GetInt("Cash"), 250);
    EXPECT_EQ(s->GetString("PlayerName"), "Agent");
  }
}

// Several copies of the game started together on a new data folder wait out the busy timeout for each
// other instead of falling back to memory.
TEST_F(KeyValueStoreTest, CopiesStartedTogetherOnANewFolderAllUseTheFile) {
  constexpr int kCopies = 6;
  std::vector<pid_t> children;
  for (int i = 0; i < kCopies; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      auto s = KeyValueStore::Open(file);
      if (s->InMemory()) ::_exit(50);
      s->SetInt("copy" + std::to_string(i), i);
      ::_exit(s->GetInt("copy" + std::to_string(i), -1) == i ? 0 : 51);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a copy fell back to memory or lost its set";
  }
  auto s = KeyValueStore::Open(file);
  for (int i = 0; i < kCopies; ++i)
    EXPECT_EQ(s->GetInt("copy" + std::to_string(i), -1), i);
  EXPECT_TRUE(AsideFiles(file.parent_path()).empty());
}

// A move aside stopped between its renames (the main file renamed, its log not yet) is finished at the
// next start: the set-aside log stays with its file instead of being reset as the fresh file's own.
TEST_F(KeyValueStoreTest, AMoveAsideInterruptedByAKillIsFinishedNextTime) {
  fs::create_directories(file.parent_path());
  const fs::path aside = WithSuffix(file, ".corrupt-20260101T000000Z");
  WriteBytes(aside, "garbage that was set aside");
  WriteBytes(WithSuffix(file, "-wal"), "its log, still under the old name");
  WriteBytes(WithSuffix(file, ".moving"), aside.filename().string());
  auto s = KeyValueStore::Open(file);
  EXPECT_FALSE(s->InMemory());
  EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), "its log, still under the old name");
  EXPECT_EQ(ReadBytes(aside), "garbage that was set aside");
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".moving")));
  s->SetInt("Cash", 5);
  EXPECT_EQ(s->GetInt("Cash"), 5);
}

// When no file can be made (here the data folder's parent is a regular file), the store lives in memory:
// it works, says why in the log, and saves nothing.
TEST_F(KeyValueStoreTest, UnusableFolderFallsBackToMemory) {
  WriteBytes(dir.path() / "plain", "a file, not a folder");
  const fs::path impossible = dir.path() / "plain" / "data" / "progress.db";
  const std::uint64_t mark = engine::Log::Mark();
  auto s = KeyValueStore::Open(impossible);
  EXPECT_TRUE(s->InMemory());
  EXPECT_TRUE(s->File().empty());
  EXPECT_TRUE(AnyLineHas(engine::Log::LinesSince(mark), {(dir.path() / "plain" / "data").string()}));
  s->SetInt("Cash", 10);
  EXPECT_EQ(s->GetInt("Cash"), 10);
  EXPECT_EQ(ReadBytes(dir.path() / "plain"), "a file, not a folder");
}

// A set the file system refuses (here: the file size limit, as with a full disk) is logged with its key;
// the store keeps working and the file keeps every earlier value.
TEST_F(KeyValueStoreTest, RefusedSetIsLoggedWithItsKey) {
  const int status = InChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    auto s = KeyValueStore::Open(file);
    s->SetInt("kept", 1);
    std::error_code ec;
    const auto walSize = fs::file_size(WithSuffix(file, "-wal"), ec);
    const auto limit = static_cast<rlim_t>(std::max<std::uintmax_t>(walSize, fs::file_size(file, ec)));
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return 30;
    const std::uint64_t mark = engine::Log::Mark();
    s->SetString("big", std::string(100000, 'x'));
    if (!AnyLineHas(engine::Log::LinesSince(mark), {"'big'", file.string()})) return 31;
    if (s->HasKey("big") || s->GetInt("kept") != 1) return 32;
    return 0;
  });
  ASSERT_EQ(status, 0);
  auto s = KeyValueStore::Open(file);
  EXPECT_EQ(s->GetInt("kept"), 1);
  EXPECT_FALSE(s->HasKey("big"));
  s.reset();
  EXPECT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
}

TEST(KeyValueStoreInMemoryTest, WorksWithoutAFile) {
  auto s = KeyValueStore::OpenInMemory();
  EXPECT_TRUE(s->InMemory());
  s->SetString("PlayerName", "Agent");
  EXPECT_EQ(s->GetString("PlayerName"), "Agent");
  s->DeleteAll();
  EXPECT_FALSE(s->HasKey("PlayerName"));
}

}  // namespace
}  // namespace store
