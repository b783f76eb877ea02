#include "platform/store/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"

// Layout of the file: one table, `kv(key TEXT PRIMARY KEY, value)`, WITHOUT ROWID. The value column has
// no declared type, so SQLite keeps each value in the storage class it was bound with (INTEGER, REAL or
// TEXT) and that storage class is the value's kind: no separate kind column can disagree with the value.
// `PRAGMA user_version` holds kSchemaVersion.

namespace store {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Another connection can hold the write lock for one commit (an fsync or two); wait rather than fail.
constexpr int kBusyTimeoutMs = 2000;
// The files SQLite keeps next to a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a statement when one use of it ends. A statement left stepped would keep a read transaction
// open between calls: later gets would see an old snapshot and checkpoints could not finish.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    if (s_ == nullptr) return;
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

// Binds a text without copying it (the statement is reset before the call returns). A null data pointer
// would bind SQL NULL, so an empty view is bound as "".
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data() != nullptr ? text.data() : "",
                      static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  const int bytes = sqlite3_column_bytes(s, column);
  if (text == nullptr || bytes <= 0) return {};
  return std::string(text, static_cast<std::size_t>(bytes));
}

std::optional<int> ColumnInt(sqlite3_stmt* s, int column) {
  if (sqlite3_column_type(s, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(s, column);
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<float> ColumnFloat(sqlite3_stmt* s, int column) {
  if (sqlite3_column_type(s, column) != SQLITE_FLOAT) return std::nullopt;
  const double v = sqlite3_column_double(s, column);
  // Only floats are written here; a wider value put in by another tool saturates instead of overflowing.
  if (v > FLT_MAX) return HUGE_VALF;
  if (v < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(v);
}

// The value in `column` as an entry's kind and value; false for kinds this store never writes.
bool ReadValue(sqlite3_stmt* s, int column, KeyValueStore::Entry& entry) {
  using Kind = KeyValueStore::Entry::Kind;
  switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
      if (auto v = ColumnInt(s, column)) {
        entry.kind = Kind::kInt;
        entry.intValue = *v;
        return true;
      }
      return false;
    case SQLITE_FLOAT:
      entry.kind = Kind::kFloat;
      entry.floatValue = ColumnFloat(s, column).value_or(0.0f);
      return true;
    case SQLITE_TEXT:
      entry.kind = Kind::kText;
      entry.text = ColumnText(s, column);
      return true;
    default:
      return false;
  }
}

// Built by appending: g++ 12 misreports "'" + std::string as an overlapping copy (-Wrestrict).
std::string Quoted(const fs::path& p) {
  std::string out;
  out.reserve(p.native().size() + 2);
  out.append(1, '\'').append(p.native()).append(1, '\'');
  return out;
}

// Runs `sql` and reads the first column of its first row as text. Returns the SQLite result code of the
// run (SQLITE_OK when it ran, whether or not a row came back).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt s(raw);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) {
    out = ColumnText(s.get(), 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int& out) {
  std::string text;
  const int rc = QueryText(db, sql, text);
  out = text.empty() ? 0 : std::atoi(text.c_str());
  return rc;
}

// What to do with a file that SQLite refused, by the refusal's primary code.
enum class Verdict {
  kUsable,
  kMoveAside,  // damaged or foreign (or an intact file that can never be written): set it aside, start fresh
  kLeaveAlone  // cannot be used now (full disk, I/O error, no descriptors, locked, no memory): not its fault
};

Verdict VerdictFor(int rc) {
  switch (rc & 0xff) {
    // Only what the file says of itself proves it damaged. Everything else (SQLITE_FULL, SQLITE_IOERR,
    // SQLITE_CANTOPEN for want of descriptors, SQLITE_BUSY...) passes: setting an intact file aside then
    // would cost the player's progress at the next start.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Verdict::kMoveAside;
    default:
      return Verdict::kLeaveAlone;
  }
}

// A lock held by another copy of the game; worth waiting for.
bool IsBusy(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool AnyFileExists(const fs::path& file) {
  if (Exists(file)) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (Exists(WithSuffix(file, suffix))) return true;
  }
  return false;
}

struct MoveResult {
  std::optional<fs::path> aside;
  std::string error;
};

// Names the move in progress: "<file>.moving" holds the file name of the aside. Written before the first
// rename and removed after the last, so that a kill between two renames is finished at the next start
// instead of leaving a set-aside file's -wal to be taken for the fresh file's own and reset.
fs::path MoveMarker(const fs::path& file) {
  return WithSuffix(file, ".moving");
}

bool WriteMarker(const fs::path& file, const fs::path& aside, std::string& error) {
  const fs::path marker = MoveMarker(file);
  const fs::path temp = WithSuffix(marker, ".tmp");
  const std::string name = aside.filename().string();
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ::write(fd, name.data(), name.size()) == static_cast<ssize_t>(name.size()) &&
            ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  if (ok) fs::rename(temp, marker, ec);
  if (!ok || ec) {
    error = "cannot write " + Quoted(marker) + " (" + (ec ? ec.message() : std::strerror(errno)) + ")";
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Renames what is left of `file` and its companions to `aside`'s names, then drops the marker.
MoveResult FinishMove(const fs::path& file, const fs::path& aside) {
  MoveResult result;
  auto move = [&](const fs::path& from, const fs::path& to) {
    if (!Exists(from)) return true;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) result.error = "cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " + ec.message();
    return !ec;
  };
  // The main file goes last: while it stays, an interrupted move is still visibly unfinished.
  for (const char* suffix : kCompanionSuffixes) {
    // A companion left behind would be taken for the fresh file's own journal and replayed into it.
    if (!move(WithSuffix(file, suffix), WithSuffix(aside, suffix))) return result;
  }
  if (!move(file, aside)) return result;
  std::error_code ec;
  fs::remove(MoveMarker(file), ec);
  if (const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  result.aside = aside;
  return result;
}

// Renames `file` and its companions to a free "<file>.corrupt-<stamp>[-n]" name in the same folder.
MoveResult MoveAside(const fs::path& file) {
  const std::string stamp = UtcStamp();
  fs::path aside = WithSuffix(file, ".corrupt-" + stamp);
  for (int n = 1; AnyFileExists(aside); ++n) {
    aside = WithSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(n));
  }
  MoveResult result;
  if (!WriteMarker(file, aside, result.error)) return result;
  return FinishMove(file, aside);
}

// Finishes a move aside that a kill interrupted; false with a message when it cannot be finished.
bool FinishInterruptedMove(const fs::path& file, std::string& error) {
  const fs::path marker = MoveMarker(file);
  if (!Exists(marker)) return true;
  std::ifstream in(marker, std::ios::binary);
  std::string name((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (name.empty() || name.find('/') != std::string::npos ||
      name.rfind(file.filename().string() + ".corrupt-", 0) != 0) {
    // Not ours to follow; the files stay as they are.
    std::error_code ec;
    fs::remove(marker, ec);
    return true;
  }
  const MoveResult moved = FinishMove(file, file.parent_path() / name);
  if (!moved.aside) {
    error = moved.error;
    return false;
  }
  engine::Log::Warning("store: finished setting " + Quoted(file) + " aside as " + Quoted(*moved.aside) +
                       " (the last run was stopped in the middle of it)");
  return true;
}

// The statements kept for the connection's life.
struct Statements {
  Stmt get, has, set, remove, removeAll, all;
};

// Prepares `out`; false (with the message) when the table does not have the expected layout.
bool Prepare(sqlite3* db, Statements& out, std::string& error) {
  struct {
    Stmt* target;
    const char* sql;
  } const statements[] = {
      {&out.get, "SELECT value FROM kv WHERE key = ?1"},
      {&out.has, "SELECT 1 FROM kv WHERE key = ?1"},
      {&out.set,
       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&out.remove, "DELETE FROM kv WHERE key = ?1"},
      {&out.removeAll, "DELETE FROM kv"},
      {&out.all, "SELECT key, value FROM kv ORDER BY key"},
  };
  for (const auto& st : statements) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, st.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      sqlite3_finalize(raw);
      return false;
    }
    st.target->reset(raw);
  }
  return true;
}

}  // namespace

// --- the connection ----------------------------------------------------------------------------------------

class KeyValueStore::Impl {
 public:
  Impl(Db database, Statements statements, fs::path path)
      : db_(std::move(database)), st_(std::move(statements)), file_(std::move(path)) {}

  const fs::path& File() const { return file_; }
  bool InMemory() const { return file_.empty(); }
  const std::string& NotSaving() const { return notSaving_; }
  void SetNotSaving(std::string text) { notSaving_ = std::move(text); }
  sqlite3* Handle() { return db_.get(); }
  const Statements& St() const { return st_; }

  // Steps the get (or has) statement `s` for `key`; true when a row is there. The statement stays on the
  // row until the caller's StmtUse ends.
  bool Lookup(sqlite3_stmt* s, std::string_view key) {
    if (s == nullptr) return false;
    BindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
      readFailureLogged_ = false;
      return rc == SQLITE_ROW;
    }
    // Logged once per run of failures: the game reads some keys every frame.
    if (!readFailureLogged_) {
      engine::Log::Error("store: cannot read '" + std::string(key) + "' from " + Where() + ": " +
                         sqlite3_errmsg(db_.get()) + "; the default value is used until reads succeed again");
      readFailureLogged_ = true;
    }
    return false;
  }

  // Runs a write statement that the caller has bound; logs a refusal as "cannot <action> '<key>'".
  void Write(sqlite3_stmt* s, std::string_view action, std::string_view key) {
    if (s == nullptr) return;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
      if (committed_) committed_();
      return;
    }
    std::string what(action);
    if (!key.empty()) what += " '" + std::string(key) + "'";
    engine::Log::Error("store: cannot " + what + " in " + Where() + ": " + sqlite3_errmsg(db_.get()) + " (" +
                       sqlite3_errstr(rc) +
                       "); the change is lost. Free disk space or check the data folder.");
  }

  std::string Where() const { return InMemory() ? std::string("the in-memory store") : Quoted(file_); }

  void OnCommitted(std::function<void()> handler) { committed_ = std::move(handler); }

 private:
  // Declared first so that it closes after every statement is finalized.
  Db db_;
  Statements st_;
  fs::path file_;
  bool readFailureLogged_ = false;
  std::string notSaving_;
  std::function<void()> committed_;
};

namespace {

struct Opened {
  Verdict verdict = Verdict::kUsable;
  int code = SQLITE_OK;  // SQLite's refusal, when there was one
  std::string reason;
  // Set when usable; the statements are declared after the handle so that they are finalized first.
  Db db;
  Statements statements;
  // The values of an intact file that cannot be written, to carry over into the fresh one.
  std::vector<KeyValueStore::Entry> salvaged;
};

Opened Refused(sqlite3* db, int rc) {
  Opened out;
  out.verdict = VerdictFor(rc);
  out.code = rc;
  out.reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return out;
}

Opened Unusable(std::string reason) {
  Opened out;
  out.verdict = Verdict::kMoveAside;
  out.reason = std::move(reason);
  return out;
}

std::vector<KeyValueStore::Entry> ReadAll(sqlite3* db) {
  std::vector<KeyValueStore::Entry> entries;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return entries;
  }
  Stmt s(raw);
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    KeyValueStore::Entry e;
    e.key = ColumnText(s.get(), 0);
    if (ReadValue(s.get(), 1, e)) entries.push_back(std::move(e));
  }
  return entries;
}

// The values of `file`, read without writing anything (no journal switch, no checkpoint); empty when it
// cannot even be read.
std::vector<KeyValueStore::Entry> ReadOnlyValues(const fs::path& file) {
  auto read = [](const std::string& name, int flags) -> std::optional<std::vector<KeyValueStore::Entry>> {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    int tables = 0;
    if (QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'", tables) != SQLITE_OK)
      return std::nullopt;
    return ReadAll(db.get());
  };
  if (auto values = read(file.string(), SQLITE_OPEN_READONLY)) return *values;
  // A WAL reader needs its -shm, which a full disk may not let it make. With no log to fold in, the main
  // file alone holds every value and can be read as it lies.
  std::error_code ec;
  const auto logSize = fs::file_size(WithSuffix(file, "-wal"), ec);
  if (ec || logSize == 0) {
    std::string uri = "file:";
    for (const char c : file.string()) {
      if (c == '?' || c == '#' || c == '%') {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        uri += hex;
      } else {
        uri += c;
      }
    }
    if (auto values = read(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) return *values;
  }
  return {};
}

// Opens `file` (empty: in memory), checks that it is an intact store of ours and readies it.
Opened OpenChecked(const fs::path& file) {
  const bool memory = file.empty();
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(memory ? ":memory:" : file.c_str(), &raw, flags, nullptr);
  Db db(raw);  // SQLite hands out a handle even when opening fails, to carry the message
  if (rc != SQLITE_OK) return Refused(db.get(), rc);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file is accepted, closing must not touch it: by default the last connection to close folds
  // the WAL into the main file and deletes the WAL, which would alter (or delete) what is set aside.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The first read parses the header and the schema: "file is not a database" shows here.
  int objects = 0;
  if ((rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
    return Refused(db.get(), rc);
  }
  std::string check;
  if ((rc = QueryText(db.get(), "PRAGMA quick_check", check)) != SQLITE_OK) return Refused(db.get(), rc);
  if (check != "ok") return Unusable("it fails the integrity check: " + check);
  int version = 0;
  if ((rc = QueryInt(db.get(), "PRAGMA user_version", version)) != SQLITE_OK) return Refused(db.get(), rc);
  if (version > kSchemaVersion) {
    return Unusable("it was written by a newer version of the game (store layout " + std::to_string(version) +
                    ", this version reads " + std::to_string(kSchemaVersion) + ")");
  }
  int tables = 0;
  if ((rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'",
                     tables)) != SQLITE_OK) {
    return Refused(db.get(), rc);
  }
  if (tables == 0 && objects > 0) return Unusable("it is a database without a progress table");
  if (tables > 0) {
    // The layout is checked before anything is written (the WAL switch rewrites the header).
    std::string ignored;
    if ((rc = QueryText(db.get(), "SELECT key, value FROM kv LIMIT 0", ignored)) != SQLITE_OK) {
      if (VerdictFor(rc) == Verdict::kLeaveAlone) return Refused(db.get(), rc);
      return Unusable(std::string("its progress table has an unexpected layout (") +
                      sqlite3_errmsg(db.get()) + ")");
    }
  }
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    Opened out = Unusable("the file cannot be written");
    if (tables > 0) out.salvaged = ReadAll(db.get());
    return out;
  }

  if (!memory) {
    std::string mode;
    if ((rc = QueryText(db.get(), "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK)
      return Refused(db.get(), rc);
    if (mode != "wal") {
      engine::Log::Warning("store: " + Quoted(file) + " keeps the '" + mode +
                           "' journal (its file system refuses WAL); sets stay atomic but cost more");
    }
    // FULL: in WAL mode, every commit syncs the log, so an acknowledged set survives a power cut.
    if ((rc = sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return Refused(db.get(), rc);
    }
  }
  if (tables == 0) {
    const std::string create =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) + ";COMMIT;";
    if ((rc = sqlite3_exec(db.get(), create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return Refused(db.get(), rc);
    }
  }

  Opened out;
  std::string error;
  if (!Prepare(db.get(), out.statements, error)) {
    return Unusable("its progress table has an unexpected layout (" + error + ")");
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.db = std::move(db);
  return out;
}

}  // namespace

// --- opening
// ------------------------------------------------------------------------------------------------

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  Opened opened = OpenChecked({});
  if (!opened.db) {
    // Only an allocation failure gets here; the store then answers every get with its fallback.
    engine::Log::Error("store: cannot create an in-memory store (" + opened.reason + "); nothing is kept");
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(
      std::make_unique<Impl>(std::move(opened.db), std::move(opened.statements), fs::path{})));
}

namespace {

void CopyInto(KeyValueStore& target, const std::vector<KeyValueStore::Entry>& entries) {
  for (const auto& e : entries) {
    switch (e.kind) {
      case KeyValueStore::Entry::Kind::kInt:
        target.SetInt(e.key, e.intValue);
        break;
      case KeyValueStore::Entry::Kind::kFloat:
        target.SetFloat(e.key, e.floatValue);
        break;
      case KeyValueStore::Entry::Kind::kText:
        target.SetString(e.key, e.text);
        break;
    }
  }
}

std::unique_ptr<KeyValueStore> InMemoryWith(const std::vector<KeyValueStore::Entry>& entries) {
  auto store = KeyValueStore::OpenInMemory();
  CopyInto(*store, entries);
  return store;
}

constexpr const char* kNotSaved = "; this run keeps progress in memory only and will not save it";

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  using engine::Log;
  // Every way of falling back to memory tells the player once, on screen, that progress is not saved.
  auto NotSaving = [](std::unique_ptr<KeyValueStore> store,
                      std::string why = "the data folder cannot be used") {
    store->impl_->SetNotSaving("Progress is not being saved (" + why +
                               "). Free some space or quit other copies of the game, then restart it.");
    return store;
  };
  if (file.empty()) {
    Log::Error(std::string("store: no file was named for the progress store") + kNotSaved);
    return NotSaving(OpenInMemory());
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      Log::Error("store: cannot create the data folder " + Quoted(file.parent_path()) + " (" + ec.message() +
                 ")" + kNotSaved + "; make the folder writable or choose another data folder");
      return NotSaving(OpenInMemory());
    }
  }

  std::string unfinished;
  if (!FinishInterruptedMove(file, unfinished)) {
    Log::Error("store: an earlier move aside of " + Quoted(file) + " cannot be finished (" + unfinished +
               ")" + kNotSaved + "; make the data folder writable");
    return NotSaving(OpenInMemory());
  }

  Opened first = OpenChecked(file);
  // Copies started together on a new folder meet while one creates the file and switches its journal;
  // SQLite answers some of those moments busy at once, without its handler, so the timeout is kept here.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (!first.db && IsBusy(first.code) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    first = OpenChecked(file);
  }
  if (first.db) {
    return std::unique_ptr<KeyValueStore>(
        new KeyValueStore(std::make_unique<Impl>(std::move(first.db), std::move(first.statements), file)));
  }
  if (first.verdict == Verdict::kLeaveAlone) {
    // The file stays as it is, and what can be read of it is what this run plays with.
    const std::vector<Entry> values = AnyFileExists(file) ? ReadOnlyValues(file) : std::vector<Entry>{};
    Log::Error("store: cannot use " + Quoted(file) + " now (" + first.reason + ")" + kNotSaved +
               "; the file is left as it is (" + std::to_string(values.size()) +
               " values read from it) and the next start tries again. Free disk space, close other programs, "
               "or quit another running copy of the game");
    return NotSaving(InMemoryWith(values), sqlite3_errstr(first.code));
  }
  if (!AnyFileExists(file)) {
    Log::Error("store: cannot create " + Quoted(file) + " (" + first.reason + ")" + kNotSaved +
               "; make the data folder writable or choose another one");
    return NotSaving(OpenInMemory());
  }

  const MoveResult moved = MoveAside(file);
  if (!moved.aside) {
    Log::Error("store: " + Quoted(file) + " cannot be used (" + first.reason + ") and " + moved.error +
               kNotSaved + "; make the data folder writable, or move the file away yourself");
    return NotSaving(InMemoryWith(first.salvaged));
  }
  const std::string carried = first.salvaged.empty() ? std::string(" and the game starts with an empty store")
                                                     : " and its " + std::to_string(first.salvaged.size()) +
                                                           " values were copied into a fresh file";
  Log::Warning("store: " + Quoted(file) + " could not be used (" + first.reason + "); it was moved to " +
               Quoted(*moved.aside) + carried +
               ". Nothing was deleted: to bring the old file back, quit the " + "game and rename " +
               Quoted(*moved.aside) + " to " + Quoted(file) + " once it is repaired.");

  Opened fresh = OpenChecked(file);
  if (!fresh.db) {
    Log::Error("store: cannot create a fresh " + Quoted(file) + " (" + fresh.reason + ")" + kNotSaved);
    return NotSaving(InMemoryWith(first.salvaged));
  }
  auto store = std::unique_ptr<KeyValueStore>(
      new KeyValueStore(std::make_unique<Impl>(std::move(fresh.db), std::move(fresh.statements), file)));
  if (!first.salvaged.empty()) {
    sqlite3_exec(store->impl_->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    CopyInto(*store, first.salvaged);
    sqlite3_exec(store->impl_->Handle(), "COMMIT", nullptr, nullptr, nullptr);
  }
  return store;
}

// --- values
// ---------------------------------------------------------------------------------------------------

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  sqlite3_stmt* s = impl_->St().get.get();
  StmtUse use(s);
  if (!impl_->Lookup(s, key)) return fallback;
  return ColumnInt(s, 0).value_or(fallback);
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  sqlite3_stmt* s = impl_->St().get.get();
  StmtUse use(s);
  if (!impl_->Lookup(s, key)) return fallback;
  return ColumnFloat(s, 0).value_or(fallback);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  sqlite3_stmt* s = impl_->St().get.get();
  StmtUse use(s);
  if (!impl_->Lookup(s, key) || sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::string(fallback);
  return ColumnText(s, 0);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  sqlite3_stmt* s = impl_->St().set.get();
  if (s == nullptr) return;
  StmtUse use(s);
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, value);
  impl_->Write(s, "save", key);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  sqlite3_stmt* s = impl_->St().set.get();
  if (s == nullptr) return;
  StmtUse use(s);
  BindText(s, 1, key);
  sqlite3_bind_double(s, 2, static_cast<double>(value));
  impl_->Write(s, "save", key);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = impl_->St().set.get();
  if (s == nullptr) return;
  StmtUse use(s);
  BindText(s, 1, key);
  BindText(s, 2, value);
  impl_->Write(s, "save", key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* s = impl_->St().has.get();
  StmtUse use(s);
  return impl_->Lookup(s, key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* s = impl_->St().remove.get();
  if (s == nullptr) return;
  StmtUse use(s);
  BindText(s, 1, key);
  impl_->Write(s, "remove", key);
}

void KeyValueStore::DeleteAll() {
  sqlite3_stmt* s = impl_->St().removeAll.get();
  StmtUse use(s);
  impl_->Write(s, "remove every key", {});
}

std::vector<KeyValueStore::Entry> KeyValueStore::All() const {
  std::vector<Entry> entries;
  sqlite3_stmt* s = impl_->St().all.get();
  if (s == nullptr) return entries;
  StmtUse use(s);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    Entry e;
    e.key = ColumnText(s, 0);
    if (ReadValue(s, 1, e)) entries.push_back(std::move(e));
  }
  if (rc != SQLITE_DONE) {
    engine::Log::Error("store: cannot list the keys of " + impl_->Where() + ": " +
                       sqlite3_errmsg(impl_->Handle()));
  }
  return entries;
}

void KeyValueStore::OnCommitted(std::function<void()> handler) {
  impl_->OnCommitted(std::move(handler));
}

const fs::path& KeyValueStore::File() const {
  return impl_->File();
}
bool KeyValueStore::InMemory() const {
  return impl_->InMemory();
}
const std::string& KeyValueStore::NotSavingNotice() const {
  return impl_->NotSaving();
}

}  // namespace store
