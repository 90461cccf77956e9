// A client speaking raw bytes to rozpisky-server, optionally from another loopback source address.
#pragma once

#include "platform/Socket.h"
#include "transfer/LoginDigest.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace rozpisky::test {

class RawClient {
public:
    using Clock = std::chrono::steady_clock;

    // Connects to 127.0.0.1:port from source (a 127.x.y.z address; empty: the system's choice).
    explicit RawClient(std::uint16_t port, const std::string& source = "") : socket_(Socket::openStream()) {
        if (!source.empty()) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            if (::inet_pton(AF_INET, source.c_str(), &a.sin_addr) != 1 ||
                ::bind(socket_.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                throw std::runtime_error("cannot bind to " + source);
        }
        socket_.connect("127.0.0.1", port, std::chrono::seconds(5));
    }
    void send(std::string_view bytes) { socket_.sendAll(bytes, std::chrono::seconds(5)); }
    // One receive; empty when the server closed or kept silent for the time.
    std::string receive(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        char buffer[4096];
        auto r = socket_.receive(buffer, sizeof buffer, wait);
        return r.status == Socket::ReceiveStatus::Data ? std::string(buffer, r.count) : std::string();
    }
    // True when the server closes the connection within the time (bytes before the close are read and
    // dropped).
    bool closedWithin(std::chrono::milliseconds limit) {
        char buffer[4096];
        auto deadline = Clock::now() + limit;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            auto r = socket_.receive(buffer, sizeof buffer,
                                     std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(100)));
            if (r.status == Socket::ReceiveStatus::Closed || r.status == Socket::ReceiveStatus::Error)
                return true;
            if (Clock::now() >= deadline)
                return false;
        }
    }
    // The challenge login; true when accepted.
    bool login(const std::string& user, const std::string& password) {
        send("$$$LOGIN$$$");
        std::string challenge = receive();
        send(OdpovedNaVyzvu(challenge, user, password));
        return receive() == std::string("0\0", 2);
    }
    // Downloads a file after the login; the content, or nothing but what came when the size was 0.
    std::string download(const std::string& name) {
        send("GETXMLFILE: " + name);
        std::string reply = receive();
        auto nul = reply.find('\0');
        if (nul == std::string::npos)
            return {};
        std::size_t size = std::stoul(reply.substr(0, nul));
        std::string content = reply.substr(nul + 1);
        while (content.size() < size) {
            std::string more = receive();
            if (more.empty())
                break;
            content += more;
        }
        return content;
    }
    Socket& socket() { return socket_; }

private:
    Socket socket_;
};

} // namespace rozpisky::test
