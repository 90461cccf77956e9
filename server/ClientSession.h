// One client connection of rozpisky-server: the login (either variant), then one request (a download by
// GETXMLFILE or an upload by SENDFILE), then the end of the connection. Runs as a coroutine on the
// server's event loop; file work runs on the server's file threads.
#pragma once

#include "DataDirectory.h"

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rozpisky::server {

class HeadOfficeServer;
class InboxFile;

struct SessionSettings {
    const DataDirectory* data = nullptr;
    std::uint64_t maxUpload = 64ull << 20;
    std::chrono::seconds idleTimeout{60};  // longest wait for one read or write
    std::chrono::seconds loginTimeout{20}; // from the connect to the answered login
    std::chrono::seconds transferTime{60}; // a transfer of S bytes ends within transferTime + S / minRate
    std::uint64_t minRate = 1000;          // bytes per second
};

class ClientSession : public std::enable_shared_from_this<ClientSession> {
public:
    using Clock = std::chrono::steady_clock;

    // The session reports to server (which outlives it) when it logged in and when it ended.
    ClientSession(asio::ip::tcp::socket socket, std::string peer, std::uint64_t id, HeadOfficeServer& server);

    // Starts serving on the socket's executor; the session keeps itself alive until the connection ends.
    void start();
    // Ends the connection: every wait of the session is cancelled and no read or write starts any more;
    // the session then ends as it would when the client left. Its log line names the reason. Idempotent.
    void close(const std::string& reason);

    std::uint64_t id() const { return id_; }

private:
    enum class Deadline { None, Login, Idle, Transfer };

    static asio::awaitable<void> serve(std::shared_ptr<ClientSession> self);
    asio::awaitable<bool> login();
    asio::awaitable<void> serveRequest();
    // request: the whole GETXMLFILE message.
    asio::awaitable<void> download(std::string request);
    asio::awaitable<void> upload(const std::string& header, std::string content);
    // Receives the content of an accepted upload into file and stores it under name when complete and
    // correct; answers the client.
    asio::awaitable<void> receiveUpload(std::shared_ptr<InboxFile> file, std::string shown, std::string name,
                                        std::uint64_t size, std::uint64_t checksum, std::string content);

    // One receive into buffer (its whole size at most); 0 when the client closed, failed or a deadline passed.
    asio::awaitable<std::size_t> receiveInto(std::string& buffer);
    // One receive of at most max bytes; empty when the client closed, failed or a deadline passed.
    asio::awaitable<std::string> receiveMessage(std::size_t max);
    // Receives until text holds count bytes; false when the client stopped first.
    asio::awaitable<bool> receiveUntilSize(std::string& text, std::size_t count);
    // Sends every byte; throws std::runtime_error when the connection fails or a deadline passes.
    asio::awaitable<void> send(std::string_view bytes);
    // Runs work on the server's file threads and resumes here with its result (or its exception).
    template <typename Work> auto onFiles(Work work) -> asio::awaitable<decltype(work())>;

    // The deadline of a transfer of size bytes that starts now.
    void startTransfer(std::uint64_t size);
    // Re-arms the watchdog when the earliest deadline moved forward in time.
    void deadlinesChanged();
    void armWatchdog(Clock::time_point when);
    void watchdogFired();
    Clock::time_point earliest(Deadline* which) const;
    // " (reason)" when the connection was closed by the server, else "".
    std::string closedBecause() const;
    void log(const std::string& what) const;

    asio::ip::tcp::socket socket_;
    asio::steady_timer watchdog_;
    std::string peer_;
    std::uint64_t id_;
    HeadOfficeServer& server_;
    const SessionSettings& settings_;
    std::string user_;

    Clock::time_point loginDeadline_;
    Clock::time_point idleDeadline_ = Clock::time_point::max();
    Clock::time_point transferDeadline_ = Clock::time_point::max();
    Clock::time_point armedFor_ = Clock::time_point::max(); // the watchdog's expiry, max when not waiting
    std::string closeReason_;
    bool ended_ = false;
};

} // namespace rozpisky::server
