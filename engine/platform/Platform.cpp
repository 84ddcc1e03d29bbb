/*
 * Carries out the game's file, folder and web address requests through POSIX calls and
 * std::filesystem, with separate branches for the browser build. File operations tell of failure
 * by their return value, and errno is saved where later cleanup could change it. The data folder,
 * the reachability flag and the last address are process-wide state. PersistentDataPath settles
 * the folder on first use unless SetDataDir has named one, so SetDataDir belongs ahead of whatever
 * asks for the path. DataFolderLock holds its folder for as long as the object lives.
 */
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// Passed to posix_spawnp below, so the started program gets this process's environment.
extern char** environ;

namespace bf {
namespace {
// A static inside the function is built on first use, so the folder can be asked for even while
// other globals are still being initialised.
std::string& DataDir() {
    static std::string dir;
    return dir;
}
bool g_reachable = true;
std::string g_lastUrl;
}  // namespace

const std::string& Platform::PersistentDataPath() {
    std::string& dir = DataDir();
    // Empty means not settled yet. A variable that is set but empty counts as unset, so an empty
    // XDG_DATA_HOME falls back to HOME.
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = std::string(xdg) + "/bonefield";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/bonefield";
        else
            dir = "./bonefield-data";
        CreateDirectories(dir);
    }
    return dir;
}

// Trailing slashes go, but a lone "/" stays. An empty `dir` clears the choice, and the next
// PersistentDataPath works out the default again.
void Platform::SetDataDir(const std::string& dir) {
    std::string d = dir;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    DataDir() = d;
    if (!d.empty()) CreateDirectories(d);
}

// The browser keeps files in memory: each change of the data folder asks the page to copy it to
// its persistent storage (the page coalesces the requests). Nothing to do on the desktop.
static void FilesChanged() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.bfFilesChanged) Module.bfFilesChanged();
    });
#endif
}

bool Platform::CreateDirectories(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Judged by the error code, not the returned bool, which is also false when the folder was
    // already there.
    if (ec) {
        Log::Error("cannot create folder {}: {}", dir, ec.message());
        return false;
    }
    return true;
}

// Follows links and asks for a regular file, so a folder, a dangling link or a path that cannot be
// examined all give false.
bool Platform::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

namespace {
const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}
}  // namespace

Platform::PathKind Platform::Inspect(const std::string& path, std::string* what, std::string* target) {
    auto say = [&](PathKind kind, const std::string& text) {
        if (what) *what = text;
        return kind;
    };
    struct stat own {};
    // Only a missing name counts as NOTHING. Other failures, such as a folder that may not be
    // searched, give OTHER with the system's reason, so a caller does not take the place for free.
    if (::lstat(path.c_str(), &own) != 0)
        return errno == ENOENT ? PathKind::NOTHING : say(PathKind::OTHER, std::strerror(errno));
    if (S_ISREG(own.st_mode)) return PathKind::FILE;
    if (!S_ISLNK(own.st_mode)) return say(PathKind::OTHER, KindName(own.st_mode));
    struct stat to {};
    // lstat described the link itself; stat follows it. ENOENT therefore means here that the link
    // exists and its target does not.
    if (::stat(path.c_str(), &to) != 0) {
        if (errno == ENOENT) return say(PathKind::OTHER, "a link to nothing");
        if (errno == ELOOP) return say(PathKind::OTHER, "a link that loops");
        return say(PathKind::OTHER, std::string("a link that cannot be followed: ") + std::strerror(errno));
    }
    if (!S_ISREG(to.st_mode)) return say(PathKind::OTHER, std::string("a link to ") + KindName(to.st_mode));
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec) return say(PathKind::OTHER, "a link that cannot be followed: " + ec.message());
    if (target) *target = real.string();
    return PathKind::LINK_TO_FILE;
}

bool Platform::ReadAllText(const std::string& path, std::string& out, size_t maxBytes) {
    // Never waits: a named pipe put where a file should be is refused below, not read forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Log::Error("cannot open {} for reading: {}", path, std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error("cannot read {}: it is {}", path, KindName(st.st_mode));
        ::close(fd);
        return false;
    }
    // Turns an oversized file away before any of it is read; the loop below checks again against
    // the bytes that really arrive.
    if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        Log::Error("cannot read {}: {} bytes, more than the {} expected", path, st.st_size, maxBytes);
        ::close(fd);
        return false;
    }
    std::string text;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error("cannot read {}: {}", path, std::strerror(errno));
            ::close(fd);
            return false;
        }
        // The file may have grown since fstat.
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            Log::Error("cannot read {}: more than the {} bytes expected", path, maxBytes);
            ::close(fd);
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Reached only after a complete read, so on each failure above `out` keeps what it held.
    out = std::move(text);
    return true;
}

// Writes all of `text`; false with errno set when the disk refuses.
static bool WriteFd(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // One write may take only part of the text: if 4096 of 10000 bytes go through, the next
        // call starts at offset 4096 with 5904 left.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Platform::WriteAllText(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("cannot open {} for writing: {}", path, std::strerror(errno));
        return false;
    }
    bool ok = WriteFd(fd, text);
    // Saved before close, which may change errno. close can itself report a write that failed
    // late, but an earlier error takes precedence.
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) Log::Error("cannot write {}: {}", path, std::strerror(err));
    return ok;
}

// The order carries the guarantee: write the temporary file, sync it, close it, rename it, then
// sync the folder. The temporary file lies in the same folder because rename cannot cross file
// systems. Its name is fixed for each path, so two writes to one path must not overlap.
bool Platform::WriteAllTextAtomic(const std::string& path, const std::string& text, bool sync,
                                  std::string* error) {
    const std::string tmp = path + ".tmp";
    auto refuse = [&](int err, const std::string& step) {
        std::string why = fmt::format("cannot write {}: {} ({})", path, std::strerror(err), step);
        if (error)
            *error = std::move(why);
        else
            Log::Error(why);
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return refuse(errno, "opening " + tmp);
    const char* step = "writing";
    bool ok = WriteFd(fd, text);
    // Synced before the rename; otherwise a power loss could leave the new name on data that never
    // reached the disk.
    if (ok && sync && ::fsync(fd) != 0) {
        ok = false;
        step = "syncing";
    }
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
        step = "closing";
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return refuse(err, std::string(step) + " " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // Kept because the unlink that follows may overwrite errno.
        const int renameErr = errno;
        ::unlink(tmp.c_str());
        return refuse(renameErr, "renaming " + tmp + " over it");
    }
    if (sync) {
        // The rename itself reaches the disk only with the folder's entry.
        std::string dir = std::filesystem::path(path).parent_path().string();
        // A bare file name has an empty parent, which stands for the current folder. The new file
        // is already in place by now, so a failure to open or sync the folder does not change the
        // result.
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    FilesChanged();
    return true;
}

// A file that was not there gives false without a log line, since remove does not treat that as an
// error.
bool Platform::Delete(const std::string& path) {
    std::error_code ec;
    bool removed = std::filesystem::remove(path, ec);
    if (ec) Log::Error("cannot delete {}: {}", path, ec.message());
    if (removed) FilesChanged();
    return removed && !ec;
}

bool Platform::Rename(const std::string& from, const std::string& to, bool replace) {
    if (replace) {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            Log::Error("cannot rename {} to {}: {}", from, to, std::strerror(errno));
            return false;
        }
        return true;
    }
#ifdef __EMSCRIPTEN__
    // The browser's files have no no-replace rename, and one thread only touches them: a look
    // first is as good.
    if (!Exists(to) && ::rename(from.c_str(), to.c_str()) == 0) return true;
    int err = Exists(to) ? EEXIST : errno;
#else
    // The kernel checks for an existing `to` and renames in one step, so no file can appear in
    // between and be overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int err = errno;
#endif
    // These codes mean that the kernel or the file system does not offer the flag. Others, such as
    // EEXIST, are final answers and go straight to the log.
    if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
        // Folders without the no-replace rename: a hard link fails just the same on an
        // existing name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            // For a moment the file has both names. If the old one cannot be removed, the new one
            // is taken away again, so a failed call leaves the file under `from`.
            if (::unlink(from.c_str()) == 0) return true;
            err = errno;
            ::unlink(to.c_str());
        } else {
            err = errno;
        }
    }
    Log::Error("cannot rename {} to {}: {}", from, to, std::strerror(err));
    return false;
}

DataFolderLock::DataFolderLock(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // One page, one game: the browser's folder lives in the page's own memory.
    (void)dir;
    state_ = State::HELD;
#else
    // O_CLOEXEC matters for the lock: a started program that inherited this descriptor would keep
    // the folder locked after the game had ended.
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    int rc;
    do {
        // LOCK_NB answers at once instead of waiting for the other holder. The lock belongs to
        // this opening of the folder, so a second DataFolderLock on it within the same process is
        // refused too.
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::HELD;
        return;
    }
    // Only a lock held elsewhere counts as IN_USE. For other errors state_ keeps its initial
    // UNAVAILABLE and the reason is filled in.
    if (errno == EWOULDBLOCK)
        state_ = State::IN_USE;
    else
        reason_ = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the folder drops its lock
}

std::string Platform::Version() {
    return BF_VERSION;
}

bool Platform::InternetReachable() {
    return g_reachable;
}
void Platform::SetInternetReachable(bool r) {
    g_reachable = r;
}

bool Platform::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("refusing to open '{}': not a web address", url);
        return false;
    }
    // Recorded before BF_NO_BROWSER is looked at, so lastOpenedURL gives the address even when no
    // browser is started.
    g_lastUrl = url;
    Log::Info("opening {}", url);
    if (std::getenv("BF_NO_BROWSER")) return true;
#ifdef __EMSCRIPTEN__
    // In the browser the address opens in a new tab, cut off from the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#else
    // No shell: the address is one argument of xdg-open, whatever it holds.
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    // posix_spawnp returns the error number itself, hence strerror(rc). Zero means the program was
    // started, not that a page was shown.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) Log::Warning("cannot start xdg-open: {}", std::strerror(rc));
    return rc == 0;
#endif
}

const std::string& Platform::lastOpenedURL() {
    return g_lastUrl;
}

}  // namespace bf
