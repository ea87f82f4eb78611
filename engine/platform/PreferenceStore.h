#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

/// A durable key-value store of strings and integers in one SQLite file. Every write is its own committed
/// transaction (WAL journal, full sync), so a crash or a kill at any moment leaves each key with either its old
/// or its new value, and a write that has returned is on disk. Keys and values are bound as data, never spliced
/// into SQL. A regular file that cannot be read as this store (garbage, truncated, another schema) is moved
/// aside to "<path>.corrupt-<timestamp>" with a logged error and a fresh store takes its place. A path that is
/// neither a regular file nor missing (a directory, a device, a pipe, a dangling link) is refused with a logged
/// error and left untouched; the store then keeps its values in memory for the run, as it does when even a fresh
/// file cannot be made. No method throws.
class PreferenceStore final {
public:
  /// Opens the store at path, creating it (and its parent directories) when absent.
  explicit PreferenceStore(std::string path);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The stored text; an integer value gives its decimal text. fallback when the key is absent.
  std::string GetString(std::string_view key, std::string_view fallback = {});
  /// Returns false (and logs) when the write did not reach the disk.
  bool SetString(std::string_view key, std::string_view value);

  /// The stored integer, or a text value that is exactly a decimal integer; fallback for anything else.
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0);
  bool SetInt(std::string_view key, std::int64_t value);

  bool HasKey(std::string_view key);
  /// Removes the key; true when the store no longer holds it.
  bool DeleteKey(std::string_view key);
  /// Removes every key.
  bool DeleteAll();
  /// Every write is already durable when it returns, so there is nothing left to write; kept for callers that
  /// ask for it.
  bool Flush();

  const std::string& Path() const { return _path; }
  /// False when the file could not be used and values live only in memory for this run.
  bool IsPersistent() const { return _persistent; }

  /// The process-wide store, opened on first use at DataDirectory()/"prefs.db" or at the path given to
  /// SetDefaultPath. A reference taken earlier dies with SetDefaultPath or ResetDefault.
  static PreferenceStore& Default();
  /// Uses path for the default store (closing one already open); empty goes back to the data directory.
  static void SetDefaultPath(std::string path);
  /// Closes the default store; the next Default() opens it again.
  static void ResetDefault();

private:
  enum class Statement { Get, Set, Has, Delete, DeleteAll, Count };
  // Unreadable: the file is there but is no usable store, so it goes aside. Failed: anything else (a busy
  // lock, no permission), which leaves the file alone.
  enum class OpenResult { Ok, Unreadable, Failed };

  void Open();
  OpenResult TryOpen(const std::string& file, std::string& problem);
  void Close();
  void MoveAside(const std::string& problem);
  sqlite3_stmt* Prepared(Statement which) { return _statements[static_cast<int>(which)]; }
  // Runs a bound write to its end; on a corrupted file it moves the file aside, reopens and tries once more.
  bool RunWrite(Statement which, std::string_view key, const std::string_view* text, const std::int64_t* number);
  bool StepWrite(Statement which, std::string_view key, const std::string_view* text, const std::int64_t* number,
                 int& code);
  void HandleReadFailure(int code, std::string_view key);

  std::string _path;
  bool _persistent = false;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _statements[static_cast<int>(Statement::Count)] = {};
  std::mutex _mutex;
};

}  // namespace lw
