#pragma once
// KeyValueStore: the persistent store of the player's progress and settings — integers, floats and texts by
// text key, kept in one SQLite file of the data folder.
//
// Durability. Every setter commits at once (one transaction per call, WAL journal, synchronous=FULL): when
// a setter returns, the value survives the process being killed and, as far as the disk keeps its promises,
// the power going out. A phone's battery can die between two frames, so there is no batching and no
// write-behind.
//
// No cache. Every getter reads the database, so a value written by another connection or process is seen
// by the next get. Prepared statements live as long as the store; a get costs a few microseconds, a set
// one fsync (about 0.1 ms on a local disk).
//
// Kinds. Each key holds one value of one kind: a 32-bit integer, a float or a text. A setter replaces the
// value and its kind. A getter of one kind on a key holding another kind (or on a missing key) returns its
// fallback, silently: callers probe keys freely and a log line per call would flood the log. A NaN float
// cannot be represented by SQLite; it is stored as an empty value that every getter reads as its fallback.
//
// Failures never reach the caller. Open() always returns a usable store (see there). A set that SQLite
// refuses (disk full, I/O error) is logged with the key and the file and the value is lost; a get that
// fails returns the fallback (the first failure after a success is logged). Nothing here throws.
//
// Threads: one thread at a time (the game's main thread). Not copyable; destroying the store closes the
// file (the WAL is checkpointed into the main file).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace store {

class KeyValueStore {
 public:
  struct Entry {
    enum class Kind { kInt, kFloat, kText };
    std::string key;
    Kind kind = Kind::kInt;
    int intValue = 0;         // meaningful for kInt
    float floatValue = 0.0f;  // meaningful for kFloat
    std::string text;         // meaningful for kText
  };

  // Opens (or creates) the store in `file`, creating missing folders. Never fails:
  // - A file that is not a database, fails SQLite's quick integrity check, holds no progress table (some
  //   other program's database), was written by a newer schema version, cannot be opened or is read-only is
  //   moved aside, never deleted: renamed to "<name>.corrupt-<UTC timestamp>" in the same folder, with its
  //   -wal, -shm and -journal companions renamed alongside ("<aside>-wal"...), so the pair stays openable and
  //   the stale journal cannot be replayed into the fresh file. A warning names both paths. The store then
  //   starts empty in a fresh file at `file` — except that the values of an intact read-only file are
  //   copied into the fresh one, so the player loses nothing.
  // - A file that cannot be used now (full disk, I/O error, no free descriptors, locked by another copy
  //   beyond the busy timeout) is left untouched: only a damaged file is ever set aside. The values that
  //   can still be read from it are this run's, in memory, and the next start tries the file again.
  // - When no file can be used at all (folder cannot be created or written, the file cannot be used now,
  //   or it cannot be moved aside), an error is logged and the store lives in memory for this run: the game
  //   still runs, progress is not saved. InMemory() then reports true and NotSavingNotice() says so.
  // - A move aside is recorded in "<name>.moving" first, so a kill in its middle is finished next time.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  // A store that lives in memory only (tests, tools, and the default before the program sets one).
  static std::unique_ptr<KeyValueStore> OpenInMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // True when the key holds a value of any kind.
  bool HasKey(std::string_view key) const;
  // Deleting a missing key does nothing.
  void DeleteKey(std::string_view key);
  // Removes every key (one transaction).
  void DeleteAll();

  // Every entry, sorted by key (byte order), for reports. Values of kinds this store never writes (a blob
  // or an integer beyond 32 bits put there by another tool) are left out.
  std::vector<Entry> All() const;

  // Runs `handler` after every change that was committed (a set, a delete, a delete of all), never after
  // one that SQLite refused. A front end whose file system keeps the file only in memory (the browser's)
  // copies it to lasting storage from here. One handler; null removes it.
  void OnCommitted(std::function<void()> handler);

  // The file in use; empty when the store lives in memory.
  const std::filesystem::path& File() const;
  bool InMemory() const;
  // For the player, when Open() fell back to memory: one line saying that progress is not being saved and
  // what to do. Empty for a store on its file and for OpenInMemory().
  const std::string& NotSavingNotice() const;

 private:
  class Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace store
