// A TCP stream socket that owns its descriptor: connect with a time-out, send everything, receive with a
// time-out, listen and accept. Shared by the device's transfers and by rozpisky-server.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rozpisky {

// A failed socket operation; code() is the errno value of the failing call (0 when there was none).
class SocketError : public std::runtime_error {
public:
    SocketError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class Socket {
public:
    enum class ReceiveStatus {
        Data,     // count bytes were received
        Closed,   // the peer closed its side; nothing more will come
        TimedOut, // nothing arrived within the time-out
        Error,    // the receive failed; error holds errno
    };
    struct Received {
        ReceiveStatus status;
        std::size_t count = 0;
        int error = 0;
    };

    // An empty socket (no descriptor).
    Socket() = default;
    // Takes ownership of an open descriptor.
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() { close(); }
    Socket(Socket&& other) noexcept : fd_(other.release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // A new IPv4 stream socket (close-on-exec). Throws SocketError when the system gives none.
    static Socket openStream();
    // A socket listening on a numeric IPv4 address (or host name, first IPv4 address) and port; port 0
    // lets the system choose. SO_REUSEADDR is set. Throws SocketError.
    static Socket listenOn(const std::string& address, std::uint16_t port, int backlog = 128);

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Gives the descriptor up without closing it.
    int release() noexcept;
    // Closes the descriptor (when there is one).
    void close() noexcept;

    // Connects this socket to a dotted IPv4 address and port, waiting at most timeout. Throws SocketError
    // (a text that is not a dotted IPv4 address, a refusal, an unreachable host or the time-out).
    void connect(const std::string& ipv4, std::uint16_t port, std::chrono::milliseconds timeout);
    // Sends every byte, waiting at most timeout for the peer to make room each time it is full. Throws
    // SocketError when the connection fails or the peer takes nothing for that long; then an unknown part
    // of the bytes has gone out.
    void sendAll(std::string_view bytes, std::chrono::milliseconds timeout);
    // One receive of at most max (> 0) bytes into buffer, waiting at most timeout for the first byte.
    Received receive(char* buffer, std::size_t max, std::chrono::milliseconds timeout);
    // Shuts the connection down in both directions; the descriptor stays open.
    void shutdownBoth() noexcept;

    // Accepts one pending connection (close-on-exec); an empty socket when none is pending or on an
    // error, errno then telling which. The listening socket should be non-blocking or known readable.
    Socket accept(std::string* peer = nullptr);
    // The port this socket is bound to (0 when it is not bound).
    std::uint16_t localPort() const;
    // Switches O_NONBLOCK on or off.
    void setNonBlocking(bool on);

private:
    int fd_ = -1;
};

} // namespace rozpisky
