// rozpisky-server's listener: one event loop that accepts connections and serves each as a coroutine,
// a small pool of threads for the file work, the connection limits, the status line and the signals.
#pragma once

#include "ClientSession.h"
#include "ConnectionTable.h"
#include "DataDirectory.h"
#include "ServerOptions.h"
#include "ServerStatus.h"

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rozpisky::server {

class HeadOfficeServer {
public:
    // Prepares the data directory and binds the listening socket; lowers --max-connections (with a log
    // line) when the descriptor limit of the process cannot hold that many. Throws std::runtime_error or
    // std::system_error.
    explicit HeadOfficeServer(const ServerOptions& options);
    ~HeadOfficeServer();

    // The bound port (the chosen one after --port 0).
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

    // Serves until SIGINT or SIGTERM, then stops accepting, closes every open connection and waits (at
    // most a few seconds) for them to end. SIGUSR1 writes the status line at once. Returns true when every
    // connection ended in time.
    bool run();

    // For the sessions, on the event loop.
    const SessionSettings& settings() const { return settings_; }
    ServerStatus& status() { return status_; }
    asio::thread_pool& files() { return files_; }
    void loggedIn(ClientSession& session);
    void ended(ClientSession& session);

private:
    asio::awaitable<void> acceptLoop();
    void take(asio::ip::tcp::socket socket);
    // Logs a refusal, at most one line a second; the others are counted in the next line.
    void logRefusal(const std::string& line);
    void waitForStatusSignal();
    void scheduleStatus();
    void stop();
    void logStatus();

    ServerOptions options_;
    DataDirectory data_;
    SessionSettings settings_;
    asio::io_context io_{1};
    asio::thread_pool files_{2};
    asio::ip::tcp::acceptor acceptor_{io_};
    asio::signal_set stopSignals_{io_};
    asio::signal_set statusSignal_{io_};
    asio::steady_timer statusTimer_{io_};
    asio::steady_timer stopTimer_{io_};

    ConnectionTable table_;
    ServerStatus status_;
    std::unordered_map<std::uint64_t, std::shared_ptr<ClientSession>> sessions_;
    std::uint64_t nextId_ = 1;
    bool stopping_ = false;
    bool clean_ = true;
    std::chrono::steady_clock::time_point lastRefusalLog_{};
    std::uint64_t unloggedRefusals_ = 0;
};

} // namespace rozpisky::server
