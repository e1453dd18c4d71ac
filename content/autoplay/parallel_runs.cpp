#include "content/autoplay/parallel_runs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>

namespace levels {

namespace {

struct Child {
    pid_t pid = -1;
    int out = -1;  // the run's standard output
    std::string text;
    bool open = true;
};

// Reads what is there; false once the other end has closed.
bool Drain(Child& c) {
    char buf[4096];
    ssize_t n = ::read(c.out, buf, sizeof buf);
    if (n > 0) {
        c.text.append(buf, static_cast<size_t>(n));
        return true;
    }
    if (n < 0 && errno == EINTR) return true;
    return false;
}

}  // namespace

RunCount ParallelRuns::RunAll(int processes) {
    RunCount sum;
    if (processes <= 1) {
        for (auto& run : runs_) {
            RunCount c = run();
            sum.total += c.total;
            sum.failed += c.failed;
        }
        runs_.clear();
        return sum;
    }
    std::fflush(stdout);
    std::deque<Child> started;  // in the order the runs were added
    size_t next = 0;
    auto start = [&] {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid == 0) {
            ::close(fds[0]);
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[1]);
            RunCount c = runs_[next]();
            // The counts travel as the run's last line, which the parent takes off.
            std::printf("\n%d %d\n", c.total, c.failed);
            std::fflush(stdout);
            ::_exit(0);
        }
        ::close(fds[1]);
        started.push_back({pid, fds[0], {}, true});
        ++next;
        return true;
    };
    auto finish = [&](Child& c) {
        while (c.open) c.open = Drain(c);
        ::close(c.out);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        // The run's lines, then "\n<total> <failed>\n" at the very end.
        int total = 0, failed = 0;
        const size_t counts =
            c.text.size() >= 2 ? c.text.rfind('\n', c.text.size() - 2) : std::string::npos;
        const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (exited && counts != std::string::npos &&
            std::sscanf(c.text.c_str() + counts + 1, "%d %d", &total, &failed) == 2) {
            std::fwrite(c.text.data(), 1, counts, stdout);
        } else {
            std::fwrite(c.text.data(), 1, c.text.size(), stdout);
            if (!c.text.empty() && c.text.back() != '\n') std::printf("\n");
            std::printf("a validation run stopped (status %d)\n", status);
            total = 1, failed = 1;
        }
        std::fflush(stdout);
        sum.total += total;
        sum.failed += failed;
    };
    while (next < runs_.size() || !started.empty()) {
        while (next < runs_.size() && static_cast<int>(started.size()) < processes)
            if (!start()) break;
        if (started.empty()) {  // no process could be made: the rest here, in order
            for (; next < runs_.size(); ++next) {
                RunCount c = runs_[next]();
                sum.total += c.total;
                sum.failed += c.failed;
            }
            break;
        }
        // The oldest run prints first: read everyone, finish the front once it has ended.
        std::vector<pollfd> fds;
        for (auto& c : started)
            if (c.open) fds.push_back({c.out, POLLIN, 0});
        if (!fds.empty()) ::poll(fds.data(), fds.size(), -1);
        for (auto& c : started)
            for (auto& f : fds)
                if (f.fd == c.out && (f.revents & (POLLIN | POLLHUP)) && c.open) c.open = Drain(c);
        while (!started.empty() && !started.front().open) {
            finish(started.front());
            started.pop_front();
        }
    }
    runs_.clear();
    return sum;
}

}  // namespace levels
