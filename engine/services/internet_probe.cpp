/*
 * Finds out whether a configured address answers a plain HTTP GET with status 200 and passes the
 * yes or no to a callback. Probe reads the address and time limit on the calling thread and queues
 * a job; the job runs the blocking socket exchange on the worker and returns the task that calls
 * back on the main loop. The job holds copies only, so it touches no member of the service while
 * it runs.
 */
#include "engine/services/internet_probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

InternetProbe::InternetProbe(Engine& engine, ProbeOptions options)
    : engine_(engine),
      options_(options),
      worker_(std::make_unique<ServiceWorker>(engine.queue())) {}

InternetProbe& InternetProbe::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<InternetProbe>()) return *s;
    return engine.AddSystem<InternetProbe>(engine);
}

std::string InternetProbe::Url() const {
    return engine_.settings().GetString("InternetProbe.Url", kDefaultProbeUrl);
}

void InternetProbe::Probe(std::function<void(bool)> onAnswer) {
    // After Shutdown there is no worker, so the call returns and onAnswer is never called.
    if (!worker_) return;
    const std::string url = Url();
    const int timeout = options_.timeoutMs;
    const Ticks due = engine_.clock().realTicks() + SecondsToTicks(options_.latencySeconds);
    worker_->Run(due, [url, timeout, onAnswer = std::move(onAnswer)]() -> MainLoopQueue::Task {
        const bool ok = HttpGetStatus(url, timeout) == 200;
        return [onAnswer, ok] {
            if (onAnswer) onAnswer(ok);
        };
    });
}

namespace {

// Owns one descriptor and closes it on every way out of a scope; -1 means none. Two Fd objects
// must not hold the same descriptor, or it would be closed twice.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A signal restarts the wait with the full timeout. A timeout gives false, and so does an error or
// hang-up reported without the requested event.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int r;
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

}  // namespace

int InternetProbe::HttpGetStatus(const std::string& url, int timeoutMs) {
    constexpr std::string_view scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return -1;
    std::string rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    // "example.com:8080/a" gives host "example.com", port "8080" and path "/a". Without a slash
    // the whole rest is the host part and the path becomes "/".
    std::string hostPort = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    std::string port = "80";
    if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        port = hostPort.substr(colon + 1);
        hostPort.resize(colon);
    }
    if (hostPort.empty() || port.empty()) return -1;
    for (char c : hostPort + path)
        if (static_cast<unsigned char>(c) <= ' ') return -1;  // no header injection

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostPort.c_str(), port.c_str(), &hints, &found) != 0 || !found) return -1;
    Fd sock;
    bool connected = false;
    for (addrinfo* a = found; a && !connected; a = a->ai_next) {
        Fd s;
        s.fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s.fd < 0) continue;
        int r = ::connect(s.fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect normally reports EINPROGRESS. Becoming writable only says the
        // attempt has ended; SO_ERROR tells whether it succeeded. Each address tried gets the full
        // timeout.
        if (r != 0 && errno == EINPROGRESS && WaitFor(s.fd, POLLOUT, timeoutMs)) {
            int err = 0;
            socklen_t len = sizeof err;
            r = ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0 ? 0 : -1;
        }
        if (r == 0) {
            connected = true;
            // Leaves -1 in s, so its destructor does not close the connection just made.
            std::swap(sock.fd, s.fd);
        }
    }
    ::freeaddrinfo(found);
    if (!connected) return -1;

    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + hostPort +
                                "\r\nConnection: close\r\nUser-Agent: skyvaulter\r\n\r\n";
    size_t sent = 0;
    // send may take only part of the request, so the loop continues from the first unsent byte.
    while (sent < request.size()) {
        if (!WaitFor(sock.fd, POLLOUT, timeoutMs)) return -1;
        ssize_t n = ::send(sock.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return -1;
        sent += static_cast<size_t>(n);
    }
    std::string reply;
    // Only the status line matters, so reading stops at the first line end or once 4096 bytes have
    // come in. If the peer closes early, what has arrived is still parsed.
    while (reply.find("\r\n") == std::string::npos && reply.size() < 4096) {
        if (!WaitFor(sock.fd, POLLIN, timeoutMs)) return -1;
        char buf[512];
        ssize_t n = ::recv(sock.fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        reply.append(buf, static_cast<size_t>(n));
    }
    // "HTTP/1.1 200 OK"
    if (reply.compare(0, 5, "HTTP/") != 0) return -1;
    const auto space = reply.find(' ');
    // Three characters must follow the space: in "HTTP/1.1 200" it is at 8, and 8 + 4 equals the
    // length 12, which just passes. The loop then builds 2, 20, 200.
    if (space == std::string::npos || space + 4 > reply.size()) return -1;
    int code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (reply[i] < '0' || reply[i] > '9') return -1;
        code = code * 10 + (reply[i] - '0');
    }
    return code;
}

}  // namespace eng
