// One client connection of rozpisky-server: the login (either variant), then one request (a download by
// GETXMLFILE or an upload by SENDFILE), then the end of the connection.
#pragma once

#include "DataDirectory.h"
#include "platform/Socket.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace rozpisky::server {

struct SessionSettings {
    const DataDirectory* data = nullptr;
    std::uint64_t maxUpload = 64ull << 20;
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
};

class ClientSession {
public:
    // The socket stays owned by the caller, who closes it after run().
    ClientSession(Socket& socket, std::string peer, const SessionSettings& settings)
        : socket_(socket), peer_(std::move(peer)), settings_(settings) {}

    // Serves the connection to its end. Never throws; writes one log line per request or refusal.
    void run() noexcept;

private:
    bool login();
    void serveRequest();
    void download(std::string request);
    void upload(const std::string& header, std::string content);

    // One receive of at most max bytes; empty when the client closed, failed or was idle too long.
    std::string receiveMessage(std::size_t max);
    // Receives until text holds count bytes; false when the client stopped first.
    bool receiveUntilSize(std::string& text, std::size_t count);
    void send(std::string_view bytes);
    void log(const std::string& what) const;

    Socket& socket_;
    std::string peer_;
    const SessionSettings& settings_;
    std::string user_;
};

} // namespace rozpisky::server
