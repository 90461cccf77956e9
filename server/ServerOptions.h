// The command line of rozpisky-server.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace rozpisky::server {

// A command line that cannot be used; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerOptions {
    std::filesystem::path dataDir;           // --data: holds users, outbox/ and inbox/
    std::string listenAddress = "127.0.0.1"; // --listen
    std::uint16_t port = 4567;               // --port; 0 lets the system choose
    std::uint64_t maxUpload = 64ull << 20;   // --max-upload: largest accepted upload, bytes
    int idleTimeoutSeconds = 60;             // --idle-timeout: longest wait for a client, seconds
    int loginTimeoutSeconds = 20;            // --login-timeout: connect to answered login, seconds
    int transferTimeSeconds = 60;            // --transfer-time: login to request; part of every transfer's deadline
    std::uint64_t minRate = 1000;            // --min-rate: bytes per second a transfer must at least reach
    int maxPerAddress = 256;                 // --max-per-address: connections open from one peer address
    int maxConnections = 4000;               // --max-connections: connections open in all
    int statusIntervalSeconds = 60;          // --status-interval: seconds between status lines in the log
    bool help = false;                       // --help was given
};

// Reads the arguments after the program name. Throws UsageError for an unknown option, a missing or bad
// value, or a missing --data (unless --help).
ServerOptions parseServerOptions(const std::vector<std::string>& args);

// The text --help prints.
std::string usageText();

} // namespace rozpisky::server
