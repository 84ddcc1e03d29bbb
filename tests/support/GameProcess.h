#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bf::test {

// The game's own executable run as a separate program, the way a player or a script starts it.
// Its output is collected through pipes (which no file-size limit touches); the test waits for
// it, signals it and reads what it wrote.
class GameProcess {
  public:
    // Starts `bonefield args...`. `limitFileBytes` > 0 runs it under that file-size limit, as
    // `ulimit -f` does.
    explicit GameProcess(const std::vector<std::string>& args, rlim_t limitFileBytes = 0) {
        std::vector<std::string> all{BF_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) ::_exit(120);
            if (limitFileBytes > 0) {
                rlimit limit{limitFileBytes, limitFileBytes};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(121);
            }
            // Start as from a shell, whatever the test runner ignores or blocks.
            for (int sig : {SIGXFSZ, SIGINT, SIGTERM}) ::signal(sig, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(122);
        }
        ::close(out[1]);
        ::close(err[1]);
        readers_.emplace_back([this, fd = out[0]] { Collect(fd, out_); });
        readers_.emplace_back([this, fd = err[0]] { Collect(fd, err_); });
    }
    ~GameProcess() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        for (std::thread& t : readers_) t.join();
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int sig) const { ::kill(pid_, sig); }

    // Waits until the program ends (true) or `seconds` of wall time pass (false).
    bool Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done_) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                done_ = true;
                for (std::thread& t : readers_) t.join();
                readers_.clear();
                break;
            }
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // The exit code, or -1 when the program did not exit by itself.
    int exitCode() const { return done_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    // The signal that ended the program, or 0.
    int killedBy() const { return done_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0; }
    std::string out() const {
        std::lock_guard lock(mutex_);
        return out_;
    }
    std::string err() const {
        std::lock_guard lock(mutex_);
        return err_;
    }

    // Waits until the file at `path` holds `text` (true), or `seconds` pass, or the program ends.
    bool WaitForText(const std::string& path, const std::string& text, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (Read(path).find(text) != std::string::npos) return true;
            if (Wait(0)) return Read(path).find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

  private:
    void Collect(int fd, std::string& into) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            std::lock_guard lock(mutex_);
            into.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
    }

    pid_t pid_ = -1;
    int status_ = 0;
    bool done_ = false;
    mutable std::mutex mutex_;
    std::string out_, err_;
    std::vector<std::thread> readers_;
};

}  // namespace bf::test
