// The real rozpisky-server for a test: started on 127.0.0.1 with an ephemeral port in a temporary data
// directory, stopped (SIGTERM, then waited for) when the object goes.
#pragma once

#include "TempDir.h"
#include "store/TConnectInfo.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace rozpisky::test {

struct TestServerOptions {
    // Lines of DIR/users, written with mode 0600 before the start.
    std::vector<std::pair<std::string, std::string>> users = {{"ridic", "heslo"}};
    unsigned usersMode = 0600;   // file mode of DIR/users
    int idleTimeoutSeconds = 0;  // 0: the server's default
    std::uint64_t maxUpload = 0; // 0: the server's default
    // Further command-line arguments, as given.
    std::vector<std::string> arguments = {};
};

class TestServer {
public:
    using Options = TestServerOptions;

#ifdef ROZPISKY_BIN_DIR
    // Starts the built server of this build tree.
    TestServer() : TestServer(Options{}) {}
    explicit TestServer(Options options) : TestServer(ROZPISKY_BIN_DIR "/rozpisky-server", std::move(options)) {}
#endif
    // Starts program; throws std::runtime_error when it does not report its port within 10 seconds.
    TestServer(const std::string& program, Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t port() const {
        return port_;
    }
    pid_t pid() const {
        return pid_;
    }
    const std::filesystem::path& dataDir() const {
        return dir_.path();
    }
    std::filesystem::path outbox() const {
        return dir_.file("outbox");
    }
    std::filesystem::path inbox() const {
        return dir_.file("inbox");
    }

    // A connection record for this server (127.0.0.1, its port) with the given login.
    TConnectInfo connectInfo(const std::string& user = "ridic", const std::string& password = "heslo") const;
    // Puts a file into the outbox.
    void offer(const std::string& name, const std::string& bytes) const;
    // The names of the files in the inbox, sorted.
    std::vector<std::string> inboxNames() const;
    // What the server wrote to standard error so far.
    std::string log() const;

    // True while the process has not ended.
    bool running();
    // The number of open descriptors of the server process (from /proc).
    int openDescriptors() const;
    // Sends the signal (SIGTERM unless told) and waits up to timeout; returns the exit status as waitpid
    // gives it, or -1 when the process had to be killed.
    int stop(std::chrono::milliseconds timeout = std::chrono::seconds(10), int signal = SIGTERM);

private:
    TempDir dir_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    int status_ = 0;
};

} // namespace rozpisky::test
