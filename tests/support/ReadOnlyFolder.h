#pragma once
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace bf::test {

// Makes a folder refuse new files while it lives, as a read-only folder does: by its mode, and
// for root (whom modes do not stop) by the file system's immutable flag. `ok()` is false where
// neither can be had; the folder is writable again after `Release()` or at the end.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) {
        ::chmod(dir_.c_str(), 0555);
        if (Refuses()) return;
        SetImmutable(true);
        immutable_ = true;
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return !released_ && Refuses(); }
    void Release() {
        if (released_) return;
        if (immutable_) SetImmutable(false);
        ::chmod(dir_.c_str(), 0755);
        released_ = true;
    }

  private:
    bool Refuses() const {
        const std::string probe = dir_ + "/.write-probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    void SetImmutable(bool on) const {
        const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    std::string dir_;
    bool immutable_ = false;
    bool released_ = false;
};

}  // namespace bf::test
