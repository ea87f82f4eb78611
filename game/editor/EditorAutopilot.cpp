/*
 * Runs one flight at a time as a child process whose standard output comes back through a pipe.
 * Start spawns the child and a reader thread; the thread keeps the last summary line, collects the
 * exit status and publishes both under the mutex. The accessors take the same mutex, so they can
 * be polled while a flight runs.
 */
#include "game/editor/EditorAutopilot.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace lw {

namespace fs = std::filesystem;

EditorAutopilot::~EditorAutopilot() {
    {
        std::lock_guard lock(_mutex);
        if (_running && _pid > 0) kill(_pid, SIGTERM);
    }
    // The lock is released before this wait, because the reader thread needs the mutex to store
    // its result and the join would otherwise never return.
    Wait();
}

bool EditorAutopilot::PlainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool EditorAutopilot::Start(const fs::path& game, const std::string& levelId, const std::string& difficulty,
                            const fs::path& levelRoot) {
    if (Running() || !PlainId(levelId) || !PlainId(difficulty)) return false;
    // A finished flight leaves its thread joinable, and assigning a new thread over a joinable one
    // terminates the program.
    Wait();
    int out[2];
    if (pipe(out) != 0) return false;
    // A store of its own, so the flight neither reads nor changes the player's progress.
    fs::path prefs = levelRoot / "autopilot-prefs.db";
    std::error_code ec;
    fs::remove(prefs, ec);
    std::vector<std::string> args = {game.string(), "--headless", "--no-render", "--seed", "11", "--autoplay", levelId,
                                     "--difficulty", difficulty, "--level-root", levelRoot.string(), "--prefs",
                                     prefs.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away before the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the reader would never see the end of the output
    // after the child exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    {
        std::lock_guard lock(_mutex);
        _running = true;
        _pid = pid;
        _summary.clear();
        _exitCode = -1;
    }
    _thread = std::thread([this, pid, fd = out[0]] {
        std::string summary;
        FILE* in = fdopen(fd, "r");
        char line[1024];
        while (in && std::fgets(line, sizeof line, in)) {
            std::string l = line;
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            // Only lines starting with the tag count, and a later one replaces an earlier one.
            if (l.rfind("[Autoplay]", 0) == 0) summary = l;
        }
        if (in) std::fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
        std::lock_guard lock(_mutex);
        // A child ended by a signal, such as the destructor's SIGTERM, has no exit code and is
        // reported as 2.
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
        _summary = summary.empty() ? "the autopilot gave no summary (exit " + std::to_string(_exitCode) + ")" : summary;
        // Cleared under the same lock as the results are written, so whoever sees Running() turn
        // false finds this flight's summary and code.
        _running = false;
    });
    return true;
}

bool EditorAutopilot::Running() const {
    std::lock_guard lock(_mutex);
    return _running;
}

std::string EditorAutopilot::Summary() const {
    std::lock_guard lock(_mutex);
    return _summary;
}

int EditorAutopilot::ExitCode() const {
    std::lock_guard lock(_mutex);
    return _exitCode;
}

void EditorAutopilot::Wait() {
    if (_thread.joinable()) _thread.join();
}

} // namespace lw
