/*
 * Exercises the SQLite-backed preference store against real files: round trips, conversion between
 * strings and integers, damaged or unusable files, a writer killed in mid-stream, and the
 * process-wide default instance. The fixture gives each test its own temporary directory and a log
 * sink, so a test can judge the store both by what is left on disk and by what it logged. A
 * typical test writes in an inner scope, lets that store be destroyed, then opens the same path
 * again, so the values checked come from the file and not from memory. An empty log stands for a
 * clean open, and a logged error for a refused or replaced file. Log sinks, environment variables
 * and the default store outlive a single test and have to be put back.
 */
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lw {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lw-prefs-XXXXXX").string();
    // mkdtemp replaces the X's inside the string's own buffer, so the pattern holds the real
    // directory name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    _path = (_dir / "prefs.db").string();
    _capture = std::make_shared<CaptureSink>();
    Log::AddSink(_capture);
    _stderrWas = Log::StderrEnabled();
    // Several tests provoke errors on purpose; with stderr off these still reach the capture sink,
    // where they are checked.
    Log::SetStderrEnabled(false);
  }

  void TearDown() override {
    Log::RemoveSink(_capture);
    Log::SetStderrEnabled(_stderrWas);
    std::error_code error;
    // The error_code overload reports a failed removal without throwing out of TearDown.
    fs::remove_all(_dir, error);
  }

  // Lists the damaged databases the store has renamed. Names containing "-wal" are skipped, so a
  // database moved together with its write-ahead log counts once.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(_dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
  // empty string.
  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path _dir;
  std::string _path;
  std::shared_ptr<CaptureSink> _capture;
  // Starts as true because TearDown runs even when SetUp stops at its assertion, before the real
  // setting has been read.
  bool _stderrWas = true;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
  // Larger than SQLite's biggest page of 65536 bytes, so this value has to span several pages.
  const std::string big(200000, 'x');
  // The explicit length is needed: built from the literal alone, the string would end at the NUL
  // and hold just "a".
  const std::string withNul("a\0b", 3);
  {
    PreferenceStore store(_path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Path(), _path);
    EXPECT_TRUE(store.SetString("user_state", "{\"a\":1}"));
    EXPECT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.SetString("big", big));
    EXPECT_TRUE(store.SetString("nul", withNul));
    EXPECT_TRUE(store.SetString("", "empty key"));
    EXPECT_TRUE(store.SetInt("max", std::numeric_limits<std::int64_t>::max()));
    EXPECT_TRUE(store.SetInt("min", std::numeric_limits<std::int64_t>::min()));
    EXPECT_TRUE(store.SetString("overwritten", "first"));
    // The key held a string until now. The later write must replace it whatever its kind, so after
    // reopening GetInt gives 5.
    EXPECT_TRUE(store.SetInt("overwritten", 5));
    EXPECT_TRUE(store.SetString("gone", "x"));
    EXPECT_TRUE(store.DeleteKey("gone"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_TRUE(store.Flush());
  }
  PreferenceStore store(_path);
  EXPECT_EQ(store.GetString("user_state"), "{\"a\":1}");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  EXPECT_EQ(store.GetString("big"), big);
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetString(""), "empty key");
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(store.GetInt("overwritten"), 5);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_EQ(store.GetString("gone", "fallback"), "fallback");
  EXPECT_EQ(store.GetInt("gone", -1), -1);

  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("user_state"));
  EXPECT_FALSE(store.HasKey("max"));
  EXPECT_TRUE(_capture->Lines().empty());
}

TEST_F(PreferenceStoreTest, StringsAndIntegersReadAcrossKinds) {
  PreferenceStore store(_path);
  store.SetInt("number", -42);
  EXPECT_EQ(store.GetString("number"), "-42");

  struct Case {
    const char* text;
    std::optional<std::int64_t> parsed;
  };
  // Only a complete decimal number converts. Leading zeros and a minus sign are accepted; a plus
  // sign, spaces, trailing text and fractions are not. The largest 64-bit value converts, while
  // one more falls back to the default rather than being clamped.
  const Case cases[] = {
      {"12", 12},      {"-7", -7},       {"007", 7},        {"", std::nullopt},
      {"12abc", {}},   {" 5", {}},       {"5 ", {}},        {"+5", {}},
      {"1.5", {}},     {"true", {}},     {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", {}},
  };
  for (const Case& c : cases) {
    store.SetString("text", c.text);
    // No case parses to 99, so getting 99 back can only mean that the default was used.
    EXPECT_EQ(store.GetInt("text", 99), c.parsed.value_or(99)) << '"' << c.text << '"';
  }
}

TEST_F(PreferenceStoreTest, SqlLookingKeysAndValuesAreStoredVerbatim) {
  const char* texts[] = {
      "'; DROP TABLE prefs; --", "a' OR '1'='1", "\" OR \"\"=\"", "?1", ":key", "%", "_", "\\", "); DELETE FROM prefs;",
  };
  {
    PreferenceStore store(_path);
    store.SetString("anchor", "kept");
    for (const char* text : texts) {
      EXPECT_TRUE(store.SetString(text, text)) << text;
    }
    // Neither '%' nor '_' is a pattern: no key matches by wildcard.
    EXPECT_FALSE(store.HasKey("a%"));
    // As a LIKE pattern, two underscores would match any two-character key, and "?1" has just been
    // stored.
    EXPECT_FALSE(store.HasKey("__"));
    // Spliced into a WHERE clause this text would match every row. The checks after reopening show
    // that only the key with this exact name is gone.
    EXPECT_TRUE(store.DeleteKey("a' OR '1'='1"));
  }
  PreferenceStore store(_path);
  EXPECT_EQ(store.GetString("anchor"), "kept");
  for (const char* text : texts) {
    if (std::string(text) == "a' OR '1'='1") {
      EXPECT_FALSE(store.HasKey(text));
    } else {
      EXPECT_EQ(store.GetString(text), text);
    }
  }
}

// Builds a healthy store and returns its file as bytes for the damage cases to cut up. The file is
// read only after the inner scope has destroyed the store, since an open SQLite database may still
// keep recent pages in its -wal file.
std::string ValidStoreBytes(const fs::path& dir) {
  const std::string path = (dir / "valid.db").string();
  {
    PreferenceStore store(path);
    for (int i = 0; i < 300; ++i) {
      store.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
  }
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreferenceStoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreWorks) {
  const std::string valid = ValidStoreBytes(_dir);
  // Guarantees that there are bytes past offset 4096 to scribble on, and that half of the file is
  // still more than 4096 bytes.
  ASSERT_GT(valid.size(), 8192u);
  std::string scribbled = valid;
  // Overwrites offsets 4096, 4103, 4110 and so on. The first 4096 bytes, including SQLite's
  // 100-byte header, stay intact, so this damage cannot be noticed from the header alone.
  for (std::size_t i = 4096; i < scribbled.size(); i += 7) {
    scribbled[i] = static_cast<char>(0xA5);
  }

  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Damage damages[] = {
      {"garbage bytes", [](const fs::path& p) { WriteAll(p, std::string(5000, '\x7f') + "not a database"); }},
      {"truncated to half", [&](const fs::path& p) { WriteAll(p, valid.substr(0, valid.size() / 2)); }},
      {"truncated header", [&](const fs::path& p) { WriteAll(p, valid.substr(0, 60)); }},
      {"scribbled pages", [&](const fs::path& p) { WriteAll(p, scribbled); }},
      {"another schema",
       [](const fs::path& p) {
         // This one is a well-formed SQLite database with a foreign table, so being readable by
         // SQLite is not enough for a file to be kept.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    damage.make(_path);
    const std::string before = fs::is_regular_file(_path) ? ReadAll(_path) : std::string();
    _capture->Clear();
    {
      PreferenceStore store(_path);
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_TRUE(_capture->Contains(LogLevel::Error, "[PreferenceStore]"));
      // key1 was in the valid store from which several of the damaged files were made; the
      // replacement starts empty and salvages nothing.
      EXPECT_FALSE(store.HasKey("key1"));
      EXPECT_TRUE(store.SetString("after", damage.what));
    }
    const std::vector<fs::path> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    if (!before.empty()) {
      // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
      EXPECT_TRUE(ReadAll(aside[0]) == before) << "the moved file is not the file as it was found";
    }
    _capture->Clear();
    {
      // The second open must find the replacement healthy: the value is there, and nothing is
      // logged.
      PreferenceStore reopened(_path);
      EXPECT_EQ(reopened.GetString("after"), damage.what);
    }
    EXPECT_TRUE(_capture->Lines().empty());
    // Each case needs a bare path. A leftover moved file would make the next count 2, and a stale
    // -wal or -shm file would sit beside an unrelated database. Removing a file that does not
    // exist is not an error here.
    fs::remove_all(aside[0]);
    fs::remove(aside[0].string() + "-wal");
    fs::remove(_path);
    fs::remove(_path + "-wal");
    fs::remove(_path + "-shm");
  }
}

// Something that is not a regular file is not ours: it is refused by name, nothing is moved or created, and the
// run keeps its values in memory.
TEST_F(PreferenceStoreTest, APathThatIsNotARegularFileIsLeftUntouched) {
  struct Case {
    const char* what;
    const char* kind;
    std::function<void(const fs::path&)> make;
  };
  const fs::path elsewhere = _dir / "elsewhere";
  const Case cases[] = {
      {"directory", "a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"named pipe", "a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to a character device", "a character device",
       [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"link to a directory", "a directory",
       [&](const fs::path& p) {
         fs::create_directories(elsewhere);
         fs::create_symlink(elsewhere, p);
       }},
      {"dangling link", "a link to nothing", [&](const fs::path& p) { fs::create_symlink(_dir / "nowhere", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(_path);
    // symlink_status looks at the link itself, so a link replaced by a regular file would show up
    // as a changed type.
    const fs::file_type typeBefore = fs::symlink_status(_path).type();
    _capture->Clear();
    {
      // For the named pipe, a plain open for reading would wait for a writer, so the store has to
      // learn the file's kind before opening it.
      PreferenceStore store(_path);
      EXPECT_FALSE(store.IsPersistent());
      // A link is described by what it leads to: the link to /dev/null is reported as "a character
      // device".
      EXPECT_TRUE(_capture->Contains(LogLevel::Error, std::string(_path) + " is " + c.kind));
      EXPECT_TRUE(store.SetString("k", "v"));
      EXPECT_EQ(store.GetString("k"), "v");
    }
    EXPECT_EQ(fs::symlink_status(_path).type(), typeBefore);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(_path + "-wal")));
    // Opening a dangling link with permission to create would make its target, so the target must
    // still be absent.
    EXPECT_FALSE(fs::exists(_dir / "nowhere"));
    if (fs::is_directory(elsewhere)) {
      EXPECT_TRUE(fs::is_empty(elsewhere));
    }
    // On a link, remove_all deletes the link and not its target, so /dev/null is not touched by
    // this cleanup.
    fs::remove_all(_path);
    fs::remove_all(elsewhere);
  }
  EXPECT_TRUE(fs::exists(fs::status("/dev/null")) && fs::is_character_file("/dev/null"));
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAFreshStoreNotDamage) {
  WriteAll(_path, "");
  PreferenceStore store(_path);
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(_capture->Lines().empty());
}

TEST_F(PreferenceStoreTest, AnUnusableLocationKeepsValuesInMemory) {
  WriteAll(_dir / "file", "x");
  // The parent of this path is a regular file, so neither the directory nor the database can be
  // created.
  PreferenceStore store((_dir / "file" / "prefs.db").string());
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_TRUE(_capture->Contains(LogLevel::Error, "[PreferenceStore]"));
  EXPECT_TRUE(store.SetString("k", "v"));
  EXPECT_EQ(store.GetString("k"), "v");
  EXPECT_EQ(ReadAll(_dir / "file"), "x");
}

// The child writes keys k0..k99 with "v<generation>" over and over and reports each committed write on a pipe;
// it is killed mid-stream. The store must open cleanly as some prefix of that write sequence that includes
// every write reported done.
TEST_F(PreferenceStoreTest, KillDuringWritesKeepsEveryValueWholeAndEveryReportedWrite) {
  constexpr int KEYS = 100;
  // The earliest kill comes after the first write, in the second round of keys, or in the eighth
  // (777 / 100 + 1 = 8). The child may run ahead of the reader, so the real stopping point can be
  // later.
  for (const std::uint64_t killAfter : {std::uint64_t{0}, std::uint64_t{150}, std::uint64_t{777}}) {
    SCOPED_TRACE(killAfter);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Opened after the fork, because an SQLite connection must not be carried from parent to
      // child.
      PreferenceStore store(_path);
      for (std::uint64_t n = 0;; ++n) {
        // Write n goes to key n % 100 with generation n / 100 + 1, so write 150 sets k50 to "v2".
        // A failure leaves through _exit, which skips the exit handlers and buffered output copied
        // from the test process.
        if (!store.SetString("k" + std::to_string(n % KEYS), "v" + std::to_string(n / KEYS + 1))) {
          _exit(2);
        }
        // Reported only after SetString has returned true, so the parent never hears of a write
        // that was not yet accepted.
        if (write(fds[1], &n, sizeof n) != sizeof n) {
          _exit(3);
        }
      }
    }
    // The parent must drop its copy of the write end; otherwise the reads below would never see
    // end of file once the child is dead.
    close(fds[1]);
    std::uint64_t reported = 0;
    bool any = false;
    std::uint64_t n = 0;
    while (read(fds[0], &n, sizeof n) == sizeof n) {
      reported = n;
      any = true;
      if (n >= killAfter) {
        kill(child, SIGKILL);
        break;
      }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Counters already in the pipe were also committed before the kill.
    while (read(fds[0], &n, sizeof n) == sizeof n) {
      reported = n;
    }
    close(fds[0]);
    ASSERT_TRUE(any);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;

    _capture->Clear();
    PreferenceStore store(_path);
    EXPECT_TRUE(_capture->Lines().empty());
    EXPECT_TRUE(MovedAside().empty());
    std::vector<std::string> values;
    for (int key = 0; key < KEYS; ++key) {
      values.push_back(store.GetString("k" + std::to_string(key), "<absent>"));
    }
    // The state after the first `count` writes of the sequence.
    auto matchesPrefix = [&](std::uint64_t count) {
      for (int key = 0; key < KEYS; ++key) {
        const std::uint64_t k = static_cast<std::uint64_t>(key);
        // The last of `count` writes has index count - 1; stepping back by (count - 1 - k) % KEYS
        // finds the latest write to key k. With count 151, k50 was last written by 150 and expects
        // "v2", while k51 steps back 99 to write 51 and expects "v1". A key with count <= k has
        // not been reached yet.
        const std::string expected =
            count <= k ? "<absent>" : "v" + std::to_string((count - 1 - (count - 1 - k) % KEYS) / KEYS + 1);
        if (values[static_cast<std::size_t>(key)] != expected) {
          return false;
        }
      }
      return true;
    };
    std::optional<std::uint64_t> committed;
    // `reported` is a zero-based index, so at least reported + 1 writes must be present. The
    // search goes further because the child can die after a commit but before reporting it.
    for (std::uint64_t count = reported + 1; count <= reported + 2 * KEYS && !committed; ++count) {
      if (matchesPrefix(count)) {
        committed = count;
      }
    }
    ASSERT_TRUE(committed.has_value()) << "last reported write " << reported << ", k0=" << values[0];
    EXPECT_GE(reported, killAfter);

    // The next round expects "<absent>" for keys its child has not reached, so values from this
    // round must not remain.
    store.DeleteAll();
  }
}

TEST_F(PreferenceStoreTest, DefaultStoreLivesInTheDataDirectory) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may become invalid once setenv changes
  // the variable.
  const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
  const char* oldHome = std::getenv("HOME");
  const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

  setenv("XDG_DATA_HOME", (_dir / "xdg").c_str(), 1);
  EXPECT_EQ(DataDirectory(), _dir / "xdg" / "lanternwing");
  EXPECT_TRUE(fs::is_directory(_dir / "xdg" / "lanternwing"));

  // A relative XDG_DATA_HOME is ignored, and the directory is then derived from HOME.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", (_dir / "home").c_str(), 1);
  EXPECT_EQ(DataDirectory(), _dir / "home" / ".local" / "share" / "lanternwing");

  // Both variables are still set here, so this shows that the explicit directory wins over the
  // environment.
  SetDataDirectory(_dir / "override");
  EXPECT_EQ(DataDirectory(), _dir / "override");

  PreferenceStore::ResetDefault();
  EXPECT_EQ(PreferenceStore::Default().Path(), (_dir / "override" / "prefs.db").string());
  PreferenceStore::Default().SetInt("launches", 3);
  // Dropping the instance forces the next Default() to open the file again, so the 3 is read from
  // disk.
  PreferenceStore::ResetDefault();
  EXPECT_EQ(PreferenceStore::Default().GetInt("launches"), 3);

  PreferenceStore::SetDefaultPath((_dir / "given.db").string());
  // The new path takes effect without a ResetDefault in between. The key is missing because it was
  // written to the other file.
  EXPECT_EQ(PreferenceStore::Default().Path(), (_dir / "given.db").string());
  EXPECT_FALSE(PreferenceStore::Default().HasKey("launches"));

  // These settings belong to the whole process and still point into this test's directory, which
  // TearDown deletes. A variable that was unset at the start is unset again, not left empty.
  PreferenceStore::SetDefaultPath("");
  PreferenceStore::ResetDefault();
  SetDataDirectory({});
  savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace lw
