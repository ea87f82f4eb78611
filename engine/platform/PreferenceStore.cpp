/*
 * Opens an SQLite file in stages that tell a damaged or foreign file from one that merely cannot
 * be used now, then serves reads and writes through statements prepared once per connection. The
 * key and value methods lock the instance mutex, which is not recursive, so the private helpers
 * rely on it and must not lock it. Damage found later follows the same path as damage found at
 * opening: close, move aside, open again, with memory as the last resort. The process-wide default
 * store has a separate mutex for its creation and replacement.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <system_error>

namespace lw {
namespace {

namespace fs = std::filesystem;

constexpr const char* MEMORY_PATH = ":memory:";
// Marks the file as ours in its header ("LWPS"), so another program's database is never taken for a store.
constexpr int APPLICATION_ID = 0x4C575053;
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 5000;

// Indexed by the Statement enum, so the order must stay Get, Set, Has, Delete, DeleteAll. ?1 is
// the key and ?2 the value, as StepWrite binds them.
constexpr const char* STATEMENT_SQL[] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Codes that say the file's contents are not a usable database, as opposed to a busy lock or a full disk,
// which leave a good file that must not be moved away.
bool IsCorruption(int code) {
  // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xFF gives 11, SQLITE_CORRUPT. The short read is compared in full because its primary code
  // covers other I/O errors too.
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || code == SQLITE_IOERR_SHORT_READ;
}

// Runs a statement that yields at most one text row; the row's text goes to result.
int QueryText(sqlite3* db, const char* sql, std::string& result) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) {
    return code;
  }
  // TryOpen reuses one string for several queries, so a query without a row, or with NULL, must
  // not leave the previous answer in it.
  result.clear();
  code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(statement, 0); text != nullptr) {
      // The length is asked for after the text, since fetching the text may convert the value, as
      // it does for the integer from count(*).
      result.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    code = SQLITE_OK;
  } else if (code == SQLITE_DONE) {
    code = SQLITE_OK;
  }
  // Needed after a failed step as well: a statement left over would keep the connection alive past
  // sqlite3_close_v2.
  sqlite3_finalize(statement);
  return code;
}

// UTC to the second. Two calls within one second give the same text, which MoveAside settles with
// a counter.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

// Binds text as data; an empty view may carry no pointer, which SQLite would take for NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the text must stay
  // alive until the statement has been stepped and reset.
  return sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

// Leaves a prepared statement ready for its next use and releases the read it may hold.
struct StatementScope {
  sqlite3_stmt* statement;
  ~StatementScope() {
    if (statement != nullptr) {
      sqlite3_reset(statement);
      // A reset alone keeps the bindings, and with them pointers into text that the caller may
      // free next.
      sqlite3_clear_bindings(statement);
    }
  }
};

// Accepts text that is a decimal integer from end to end and fits 64 bits: "42" and "-7" pass,
// "+7", "4.5" and "42 " do not. After a false result value is not to be used, since "42x" has
// already stored 42 in it.
bool ParseInteger(std::string_view text, std::int64_t& value) {
  if (text.empty()) {
    return false;
  }
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// What sits at path when it is neither missing nor a regular file (following links): "" when it is usable.
std::string UnusableKind(const std::string& path) {
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling link exists here and is missing in the
  // second check, which follows it.
  const fs::file_status link = fs::symlink_status(path, error);
  if (!fs::exists(link)) {
    return {};
  }
  const fs::file_status target = fs::status(path, error);
  if (!fs::exists(target)) {
    return "a link to nothing";
  }
  switch (target.type()) {
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : _path(std::move(path)) { Open(); }

PreferenceStore::~PreferenceStore() { Close(); }

// Runs from the constructor and again after damage, so it works out _persistent afresh. The
// previous connection must be closed first, because a successful TryOpen overwrites _db and the
// statements.
void PreferenceStore::Open() {
  _persistent = false;
  std::string problem;
  // Only a regular file or a missing path is ours to open, create or move aside; anything else (a device, a
  // pipe, a directory, a dangling link) belongs to someone else and is left exactly as it is.
  if (const std::string kind = UnusableKind(_path); !kind.empty()) {
    Log::Error("[PreferenceStore] {0} is {1}, not a preference file; left it untouched and keeping preferences in "
               "memory for this run",
               _path, kind);
    TryOpen(MEMORY_PATH, problem);
    return;
  }
  const fs::path file(_path);
  if (file.has_parent_path()) {
    std::error_code error;
    // A failure here is not reported on its own; the open below then fails and gives the reason.
    fs::create_directories(file.parent_path(), error);
  }
  OpenResult result = TryOpen(_path, problem);
  // One retry only. If the file could not be moved, the second attempt meets the same damage and
  // the store ends up in memory.
  if (result == OpenResult::Unreadable) {
    MoveAside(problem);
    result = TryOpen(_path, problem);
  }
  if (result == OpenResult::Ok) {
    _persistent = true;
    return;
  }
  Log::Error("[PreferenceStore] Could not open {0} ({1}); preferences are kept in memory for this run", _path,
             problem);
  // The result is not checked: if memory fails too, the statements stay null, reads give their
  // fallback and writes return false.
  TryOpen(MEMORY_PATH, problem);
}

// Sets _db only once all steps have passed. A failure closes the connection, leaves the statements
// null and puts the reason in problem, so the caller can try again with this or another file.
PreferenceStore::OpenResult PreferenceStore::TryOpen(const std::string& file, std::string& problem) {
  const bool inMemory = file == MEMORY_PATH;
  if (!inMemory) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A missing path passes, because SQLITE_OPEN_CREATE makes the file.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      problem = "not a regular file";
      return OpenResult::Failed;
    }
  }
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // sqlite3_open_v2 can hand back a connection even when it fails, so every failure closes it;
  // closing null does nothing.
  auto fail = [&](OpenResult result, std::string why) {
    problem = std::move(why);
    sqlite3_close_v2(db);
    return result;
  };
  // The message belongs to the connection, so it is copied into fail's string argument before fail
  // closes db.
  auto failWithCode = [&](int failed) {
    return fail(IsCorruption(failed) ? OpenResult::Unreadable : OpenResult::Failed,
                db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(failed));
  };
  if (code != SQLITE_OK) {
    return failWithCode(code);
  }
  // Without extended codes a short read would arrive as plain SQLITE_IOERR, and IsCorruption could
  // not recognise it.
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 5000 ms for another connection's lock. A lock held longer gives SQLITE_BUSY, which
  // counts as Failed, so the file stays where it is.
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  std::string text;
  // A truncated or scribbled file often opens fine and fails only on the page that is read later; checking
  // every page now (a few pages for a preference file) catches it before it can lose a write.
  if ((code = QueryText(db, "PRAGMA quick_check", text)) != SQLITE_OK) {
    return failWithCode(code);
  }
  if (text != "ok") {
    // The report lists every damaged page; its start is enough for a one-line log entry.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return fail(OpenResult::Unreadable, "integrity check: " + text.substr(0, 160));
  }

  // A new or zero-length file has an empty schema and counts as fresh; one with tables has to
  // prove below that it is a preference store.
  if ((code = QueryText(db, "SELECT count(*) FROM sqlite_master", text)) != SQLITE_OK) {
    return failWithCode(code);
  }
  // Only reads so far: a file that turns out not to be ours is moved aside exactly as it was found.
  const bool fresh = text == "0";
  if (!fresh) {
    if ((code = QueryText(db, "PRAGMA application_id", text)) != SQLITE_OK) {
      return failWithCode(code);
    }
    std::string columns;
    // Joins each column's name and its place in the primary key, so the expected table reads
    // "key:1,value:0". Without a prefs table the result is NULL, which QueryText turns into an
    // empty string that fails the comparison.
    if ((code = QueryText(db, "SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('prefs')",
                          columns)) != SQLITE_OK) {
      return failWithCode(code);
    }
    if (text != std::to_string(APPLICATION_ID) || columns != "key:1,value:0") {
      return fail(OpenResult::Unreadable, "not a preference store");
    }
  }

  // An in-memory database has no write-ahead log, so asking for one there would fail the
  // comparison below.
  if (!inMemory) {
    if ((code = QueryText(db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
      return failWithCode(code);
    }
    // SQLite answers with the mode now in force rather than an error when it cannot switch, so the
    // text has to be compared.
    if (text != "wal") {
      return fail(OpenResult::Failed, "the write-ahead journal could not be switched on");
    }
  }
  // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits in a power
  // cut.
  if ((code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return failWithCode(code);
  }
  if (fresh) {
    // The table and its identifying header value commit together; a table without that value would
    // be taken for a foreign file at the next opening. IF NOT EXISTS lets a second process pass
    // that also found the file empty. The value column has no type, so integers and text keep the
    // type they were stored with, which GetInt relies on.
    const std::string create = "BEGIN IMMEDIATE;"
                               "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                               "PRAGMA application_id=" +
                               std::to_string(APPLICATION_ID) + ";PRAGMA user_version=" +
                               std::to_string(SCHEMA_VERSION) + ";COMMIT;";
    if ((code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return failWithCode(code);
    }
  }

  for (int i = 0; i < static_cast<int>(Statement::Count); ++i) {
    code = sqlite3_prepare_v3(db, STATEMENT_SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i], nullptr);
    if (code != SQLITE_OK) {
      // Statements prepared before the failing one are released and cleared, so that Prepared
      // cannot return one that belongs to a closed connection.
      for (sqlite3_stmt*& statement : _statements) {
        sqlite3_finalize(statement);
        statement = nullptr;
      }
      return failWithCode(code);
    }
  }
  _db = db;
  return OpenResult::Ok;
}

// Statements go before their connection, and all pointers become null. A second call therefore
// does nothing, and Prepared gives null until the store is opened again.
void PreferenceStore::Close() {
  for (sqlite3_stmt*& statement : _statements) {
    sqlite3_finalize(statement);
    statement = nullptr;
  }
  if (_db != nullptr) {
    sqlite3_close_v2(_db);
    _db = nullptr;
  }
}

// Expects the connection to be closed, as SQLite would otherwise go on using the renamed file.
void PreferenceStore::MoveAside(const std::string& problem) {
  const std::string base = _path + ".corrupt-" + Timestamp();
  std::string target = base;
  std::error_code error;
  // Takes the first free name of base, base-1, base-2 and so on, since a rename would replace an
  // existing file. Dangling links count as taken.
  for (int n = 1; fs::exists(fs::symlink_status(target, error)); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(_path, target, error);
  if (error) {
    Log::Error("[PreferenceStore] {0} is unreadable ({1}) and could not be moved aside: {2}", _path, problem,
               error.message());
    // The journal stays too, so that it is not separated from its file.
    return;
  }
  // The journal belongs to the old file: replayed into a fresh one it would damage it. It goes along with
  // the file it belongs to; the shared-memory index is only a cache.
  fs::rename(_path + "-wal", target + "-wal", error);
  fs::remove(_path + "-shm", error);
  Log::Error("[PreferenceStore] {0} was unreadable ({1}); moved it aside to {2} and started a fresh store", _path,
             problem, target);
}

// At most one of text and number is set: SetString passes text, SetInt passes number and the
// deletes pass neither. On failure code tells RunWrite whether recovery is worthwhile.
bool PreferenceStore::StepWrite(Statement which, std::string_view key, const std::string_view* text,
                                const std::int64_t* number, int& code) {
  sqlite3_stmt* statement = Prepared(which);
  if (statement == nullptr) {
    // SQLITE_MISUSE is not a corruption code, so without a connection RunWrite only logs.
    code = SQLITE_MISUSE;
    return false;
  }
  StatementScope scope{statement};
  if (which != Statement::DeleteAll) {
    BindText(statement, 1, key);
  }
  if (text != nullptr) {
    BindText(statement, 2, *text);
  } else if (number != nullptr) {
    sqlite3_bind_int64(statement, 2, *number);
  }
  code = sqlite3_step(statement);
  // Outside a transaction each statement commits by itself, so SQLITE_DONE means committed.
  // Deleting an absent key also ends here and counts as success.
  return code == SQLITE_DONE;
}

bool PreferenceStore::RunWrite(Statement which, std::string_view key, const std::string_view* text,
                               const std::int64_t* number) {
  int code = SQLITE_OK;
  if (StepWrite(which, key, text, number, code)) {
    return true;
  }
  // Only a store backed by its file may move it. In memory, _path can name a device or directory
  // that has to be left alone.
  if (IsCorruption(code) && _persistent) {
    Close();
    MoveAside(sqlite3_errstr(code));
    Open();
    if (StepWrite(which, key, text, number, code)) {
      return true;
    }
  }
  Log::Error("[PreferenceStore] Could not write key '{0}' to {1}: {2}", key, _path,
             _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
  return false;
}

// Logs first, while _db still holds the message, then replaces a damaged file. The read is not
// repeated; callers return their fallback. Call it only after the StatementScope has ended,
// because Close finalizes the statement that the scope would reset.
void PreferenceStore::HandleReadFailure(int code, std::string_view key) {
  Log::Error("[PreferenceStore] Could not read key '{0}' from {1}: {2}", key, _path,
             _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
  if (IsCorruption(code) && _persistent) {
    Close();
    MoveAside(sqlite3_errstr(code));
    Open();
  }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
  std::lock_guard lock(_mutex);
  sqlite3_stmt* statement = Prepared(Statement::Get);
  if (statement == nullptr) {
    return std::string(fallback);
  }
  int code = SQLITE_OK;
  {
    StatementScope scope{statement};
    BindText(statement, 1, key);
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      // The string is built before scope resets the statement, which would invalidate the text
      // pointer.
      return std::string(reinterpret_cast<const char*>(text),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
  }
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    HandleReadFailure(code, key);
  }
  return std::string(fallback);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(_mutex);
  return RunWrite(Statement::Set, key, &value, nullptr);
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t fallback) {
  std::lock_guard lock(_mutex);
  sqlite3_stmt* statement = Prepared(Statement::Get);
  if (statement == nullptr) {
    return fallback;
  }
  int code = SQLITE_OK;
  {
    StatementScope scope{statement};
    BindText(statement, 1, key);
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      // The stored type decides: an integer is returned as it is, the text "12" gives 12, and the
      // text "12a" gives the fallback.
      switch (sqlite3_column_type(statement, 0)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(statement, 0);
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
          std::int64_t value = 0;
          const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
          return ParseInteger(std::string_view(text, size), value) ? value : fallback;
        }
        default: return fallback;
      }
    }
  }
  // Every row has already returned above, so anything but SQLITE_DONE is a failure.
  if (code != SQLITE_DONE) {
    HandleReadFailure(code, key);
  }
  return fallback;
}

bool PreferenceStore::SetInt(std::string_view key, std::int64_t value) {
  std::lock_guard lock(_mutex);
  return RunWrite(Statement::Set, key, nullptr, &value);
}

bool PreferenceStore::HasKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  sqlite3_stmt* statement = Prepared(Statement::Has);
  if (statement == nullptr) {
    return false;
  }
  int code = SQLITE_OK;
  {
    StatementScope scope{statement};
    BindText(statement, 1, key);
    code = sqlite3_step(statement);
  }
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    HandleReadFailure(code, key);
  }
  return code == SQLITE_ROW;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_mutex);
  return RunWrite(Statement::Delete, key, nullptr, nullptr);
}

bool PreferenceStore::DeleteAll() {
  std::lock_guard lock(_mutex);
  // The empty key is never bound, as the statement has no parameter.
  return RunWrite(Statement::DeleteAll, {}, nullptr, nullptr);
}

bool PreferenceStore::Flush() {
  std::lock_guard lock(_mutex);
  // Also true for a store kept in memory; false only when no database could be opened.
  return _db != nullptr;
}

namespace {

// The mutex guards creating, replacing and closing the store, not the use of the reference that
// Default returns. An empty path stands for the data directory.
struct DefaultStore {
  std::mutex mutex;
  std::unique_ptr<PreferenceStore> store;
  std::string path;
};

DefaultStore& DefaultState() {
  static DefaultStore state;
  return state;
}

}  // namespace

PreferenceStore& PreferenceStore::Default() {
  DefaultStore& state = DefaultState();
  std::lock_guard lock(state.mutex);
  if (state.store == nullptr) {
    // The path is worked out only when the store is created, so a later SetDataDirectory has no
    // effect until the default store is reset.
    const std::string path = state.path.empty() ? (DataDirectory() / "prefs.db").string() : state.path;
    state.store = std::make_unique<PreferenceStore>(path);
  }
  return *state.store;
}

void PreferenceStore::SetDefaultPath(std::string path) {
  DefaultStore& state = DefaultState();
  std::lock_guard lock(state.mutex);
  // Closes the old store now; the new path is first opened by the next Default().
  state.store.reset();
  state.path = std::move(path);
}

// Keeps the configured path, so the same file is opened next time unless the data directory has
// changed.
void PreferenceStore::ResetDefault() {
  DefaultStore& state = DefaultState();
  std::lock_guard lock(state.mutex);
  state.store.reset();
}

}  // namespace lw
