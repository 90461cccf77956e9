// rozpisky-server's listener: accepts connections and serves each on its own thread, at most kMaxClients
// at once, until told to stop.
#pragma once

#include "ClientSession.h"
#include "DataDirectory.h"
#include "ServerOptions.h"
#include "platform/Socket.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace rozpisky::server {

class HeadOfficeServer {
public:
    // Connections beyond this many at once are closed at once (and logged).
    static constexpr int kMaxClients = 512;

    // Prepares the data directory and binds the listening socket. Throws std::runtime_error / SocketError.
    explicit HeadOfficeServer(const ServerOptions& options);

    // The bound port (the chosen one after --port 0).
    std::uint16_t port() const { return listener_.localPort(); }

    // Serves until stopFd becomes readable, then stops accepting, shuts every open connection down and
    // waits (at most a few seconds) for their threads to end. Returns true when every thread ended.
    bool run(int stopFd);

private:
    void serve(Socket socket, std::string peer, int id);

    ServerOptions options_;
    DataDirectory data_;
    SessionSettings settings_;
    Socket listener_;

    std::mutex mutex_;
    std::condition_variable allDone_;
    std::map<int, int> open_; // session id -> descriptor, for shutdown on stop
    int nextId_ = 0;
};

} // namespace rozpisky::server
