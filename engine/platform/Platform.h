#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace bf {

// The edges of the machine the game runs on: the persistent data folder, whole-file access,
// the application's settings and a few system services.
class Platform {
  public:
    // The folder for the save file and the log: --data-dir when given, otherwise
    // $XDG_DATA_HOME/bonefield (or ~/.local/share/bonefield). Created on first use.
    static const std::string& PersistentDataPath();
    static void SetDataDir(const std::string& dir);

    static bool Exists(const std::string& path);
    // What lies at `path`, the last link not followed: nothing; a regular file; a link that
    // leads to a regular file (`target`: that file's real path); or something else, which
    // `what` names ("a folder", "a named pipe", "a device", "a link to nothing", "a link that
    // loops", "a link to a folder", ...).
    enum class PathKind { NOTHING, FILE, LINK_TO_FILE, OTHER };
    static PathKind Inspect(const std::string& path, std::string* what = nullptr,
                            std::string* target = nullptr);
    // Reads a whole file; false (and a log line naming the path and the reason) when it cannot
    // be read or is larger than `maxBytes`.
    static bool ReadAllText(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX);
    // Writes a whole file in place.
    static bool WriteAllText(const std::string& path, const std::string& text);
    // Writes a temporary file beside `path` (`path` + ".tmp"), then renames it over `path`: a
    // process killed at any instant leaves the old file or the new one, whole. With `sync` the
    // data and the folder entry are also forced to the disk, which guards against power loss.
    // On failure `path` is untouched, the temporary file is removed and the log names `path`
    // and the reason; with `error`, the reason goes there instead, for a caller that says it.
    static bool WriteAllTextAtomic(const std::string& path, const std::string& text, bool sync,
                                   std::string* error = nullptr);
    static bool Delete(const std::string& path);
    // Renames a file. With `replace` false an existing `to` is never overwritten: the call
    // fails instead.
    static bool Rename(const std::string& from, const std::string& to, bool replace = true);
    static bool CreateDirectories(const std::string& dir);

    static std::string Version();
    // Whether the network is reachable (desktop: always true; tests may set it).
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);
    // Opens a web address in the system's browser. Only http(s) addresses are opened.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
};

// The data folder taken by one copy of the game while it runs: a second copy asking for the
// same folder (under any path to it) finds it in use, so two games never write one save. The
// folder itself is locked (an advisory lock on it, which a read-only folder allows too, and
// which the system drops when the process ends, however it ends). Released when destroyed.
class DataFolderLock {
  public:
    enum class State {
        HELD,         // this copy has the folder
        IN_USE,       // another copy of the game has it
        UNAVAILABLE,  // the folder cannot be locked (it cannot be opened, or its file system has
                      // no locks): the game goes on without
    };
    explicit DataFolderLock(const std::string& dir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why the lock is unavailable (empty otherwise).
    const std::string& reason() const { return reason_; }

  private:
    int fd_ = -1;
    State state_ = State::UNAVAILABLE;
    std::string reason_;
};

// Frame-rate requests of the game (the window honours them; headless runs ignore them).
struct Application {
    static inline int targetFrameRate = -1;
    static inline int vSyncCount = 1;
};

// The size of the game's drawable area in pixels. The window keeps it current; headless runs
// keep the phone's portrait shape so screen layouts behave as on a device.
struct Screen {
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 1170;
    static inline int width = DEFAULT_WIDTH;
    static inline int height = DEFAULT_HEIGHT;
};

}  // namespace bf
