// POSIX implementation of the owning TCP socket.
#include "platform/Socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rozpisky {

namespace {

using Clock = std::chrono::steady_clock;

// Builds the SocketError text from the failing call's name and the system's text for the code.
std::string errorText(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

// Waits until fd is ready for events or the deadline passes; returns the revents (0 on time-out).
// Throws SocketError when poll itself fails.
short waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // The remaining time is recomputed on each pass, so a poll interrupted by a signal resumes
        // with only what is left; a deadline already past gives 0, a poll that does not wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left < 0)
            left = 0;
        pollfd p{fd, events, 0};
        // poll takes an int of milliseconds, so a longer remaining time is capped at 1 000 000 000
        // ms, about 11.6 days.
        int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1'000'000'000)));
        if (rc > 0)
            return p.revents;
        if (rc == 0)
            return 0;
        // EINTR loops back to poll again; any other poll failure is thrown.
        if (errno != EINTR)
            throw SocketError(errorText("poll", errno), errno);
    }
}

sockaddr_in ipv4Address(const std::string& text, std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (::inet_pton(AF_INET, text.c_str(), &a.sin_addr) != 1)
        throw SocketError("not an IPv4 address: \"" + text + "\"", EINVAL);
    return a;
}

} // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        // close runs first so the descriptor held here is not left open; release then leaves other
        // empty.
        fd_ = other.release();
    }
    return *this;
}

Socket Socket::openStream() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw SocketError(errorText("socket", errno), errno);
    return Socket(fd);
}

Socket Socket::listenOn(const std::string& address, std::uint16_t port, int backlog) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    // An empty address passes null, which with AI_PASSIVE yields the wildcard address, so the
    // socket listens on every local IPv4 interface.
    int rc = ::getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found);
    if (rc != 0)
        throw SocketError("cannot resolve \"" + address + "\": " + ::gai_strerror(rc), 0);
    sockaddr_in a{};
    // Only the first result is used; with AF_INET it is a sockaddr_in, so copying sizeof a bytes
    // fits it.
    std::memcpy(&a, found->ai_addr, sizeof a);
    ::freeaddrinfo(found);

    // When bind or listen throws below, s closes its descriptor in its destructor.
    Socket s = openStream();
    int one = 1;
    ::setsockopt(s.fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(s.fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw SocketError(errorText("bind " + address + ":" + service, errno), errno);
    if (::listen(s.fd_, backlog) != 0)
        throw SocketError(errorText("listen", errno), errno);
    return s;
}

// fd_ is set to -1 so that the destructor's close does nothing afterwards.
int Socket::release() noexcept {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void Socket::close() noexcept {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Socket::connect(const std::string& ipv4, std::uint16_t port, std::chrono::milliseconds timeout) {
    sockaddr_in a = ipv4Address(ipv4, port);
    std::string where = ipv4 + ":" + std::to_string(port);
    // Non-blocking mode makes connect return at once, so the wait below can be bounded by timeout.
    setNonBlocking(true);
    int rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    if (rc != 0) {
        if (errno != EINPROGRESS)
            throw SocketError(errorText("connect " + where, errno), errno);
        // Writability only says the attempt has finished; SO_ERROR then tells whether it
        // succeeded.
        short ready = waitFor(fd_, POLLOUT, Clock::now() + timeout);
        if (ready == 0)
            throw SocketError("connect " + where + ": timed out", ETIMEDOUT);
        int error = 0;
        socklen_t len = sizeof error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &len);
        if (error != 0)
            throw SocketError(errorText("connect " + where, error), error);
    }
    // Reached only after a successful connect, so the connected socket is blocking again for its
    // users.
    setNonBlocking(false);
}

void Socket::sendAll(std::string_view bytes, std::chrono::milliseconds timeout) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE signal;
        // MSG_DONTWAIT keeps each call from blocking whatever the socket's mode, so waiting
        // happens only in waitFor.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw SocketError(errorText("send", errno), errno);
        // A fresh deadline per wait: timeout limits each stall, not the whole send, so a slow peer
        // that keeps taking bytes never causes a time-out.
        short ready = waitFor(fd_, POLLOUT, Clock::now() + timeout);
        if (ready == 0)
            throw SocketError("send: the peer took nothing for " + std::to_string(timeout.count()) + " ms", ETIMEDOUT);
    }
}

Socket::Received Socket::receive(char* buffer, std::size_t max, std::chrono::milliseconds timeout) {
    // Unlike sendAll, one deadline covers the whole call, so retries after EINTR or a spurious
    // wake-up do not extend it.
    auto deadline = Clock::now() + timeout;
    for (;;) {
        short ready = waitFor(fd_, POLLIN, deadline);
        if (ready == 0)
            return {ReceiveStatus::TimedOut};
        // waitFor returns any non-zero revents, so a hang-up or pending error also gets here; recv
        // then returns 0 (Closed) or fails (Error).
        ssize_t n = ::recv(fd_, buffer, max, MSG_DONTWAIT);
        if (n > 0)
            return {ReceiveStatus::Data, static_cast<std::size_t>(n)};
        if (n == 0)
            return {ReceiveStatus::Closed};
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        return {ReceiveStatus::Error, 0, errno};
    }
}

void Socket::shutdownBoth() noexcept {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

Socket Socket::accept(std::string* peer) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // accept4 sets close-on-exec in the same call; on failure errno is left for the caller and an
    // empty socket is returned.
    int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
    if (fd < 0)
        return Socket();
    if (peer) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        *peer = std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
    }
    return Socket(fd);
}

std::uint16_t Socket::localPort() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    // A failing getsockname, e.g. on an empty socket, also yields port 0.
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

void Socket::setNonBlocking(bool on) {
    // The current flags are read first so only O_NONBLOCK changes and the other status flags are
    // kept.
    int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0)
        throw SocketError(errorText("fcntl", errno), errno);
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (::fcntl(fd_, F_SETFL, flags) != 0)
        throw SocketError(errorText("fcntl", errno), errno);
}

} // namespace rozpisky
