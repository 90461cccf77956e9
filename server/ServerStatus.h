// The counters behind rozpisky-server's status line: what happened since the start, counted on the
// server's event loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rozpisky::server {

struct ServerStatus {
    std::uint64_t connections = 0;      // connections taken
    std::uint64_t refusedAddress = 0;   // closed at once: their address held too many
    std::uint64_t refusedFull = 0;      // closed at once: the server was full of logged-in connections
    std::uint64_t evicted = 0;          // not logged in, closed to make room for a newer connection
    std::uint64_t loginTimeouts = 0;    // not logged in within the login time-out
    std::uint64_t idleTimeouts = 0;     // silent for the idle time-out
    std::uint64_t transferTimeouts = 0; // a download or upload past its deadline
    std::uint64_t logins = 0;           // logins accepted
    std::uint64_t loginsRefused = 0;    // logins refused (wrong name or password)
    std::uint64_t downloads = 0;        // files sent whole
    std::uint64_t uploads = 0;          // files stored
    std::uint64_t uploadsRefused = 0;   // upload headers or contents refused
    std::uint64_t bytesIn = 0;          // bytes received from clients
    std::uint64_t bytesOut = 0;         // bytes sent to clients

    // "status: open N (logged in M), ..." with every counter; open and loggedIn are the connections now.
    std::string line(std::size_t open, std::size_t loggedIn) const;
};

} // namespace rozpisky::server
