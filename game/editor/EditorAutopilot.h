#pragma once
// EditorAutopilot: flies a level with the autopilot in a second game process (headless, without drawing), so
// the editor stays responsive while it runs; the level's scene comes from the editor's build folder. The process
// is started without a shell, with the level id as one argument, so nothing in a source can become a command.

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace lw {

class EditorAutopilot final {
public:
    /// Ends a flight still running (the editor is closing) and waits for it.
    ~EditorAutopilot();
    /// Starts a flight; false when one is running, the id is not a plain level id or the process cannot start.
    bool Start(const std::filesystem::path& game, const std::string& levelId, const std::string& difficulty,
               const std::filesystem::path& levelRoot);
    bool Running() const;
    /// The autopilot's closing line (or why there is none), once the flight ended.
    std::string Summary() const;
    /// 0 finished, 1 flown but not finished, 2 could not be flown; -1 while running or when it never ran.
    int ExitCode() const;
    /// Waits for the flight to end.
    void Wait();

    /// True for ids made only of letters, digits and underscores.
    static bool PlainId(const std::string& id);

private:
    mutable std::mutex _mutex;
    std::thread _thread;
    bool _running = false;
    std::string _summary;
    int _exitCode = -1;
    int _pid = 0;
};

} // namespace lw
