// Helpers of the printer library tests: a scoped environment variable, a loopback TCP listener that
// collects what a printer would receive, and file helpers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rozpisky::test {

// The folder holding the built programs and run-time libraries.
std::filesystem::path binDir();

// Copies the named files of `from` into `to`.
void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to,
               const std::vector<std::string>& names);

// Lines of a text file without their line breaks; empty when the file does not exist.
std::vector<std::string> readLines(const std::filesystem::path& file);

// Sets an environment variable for the lifetime of the object and restores the previous state after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Listens on 127.0.0.1 on an ephemeral port, accepts one connection and keeps every byte until the peer
// closes it (or 10 s pass).
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    // Waits until the connection has ended and returns what arrived.
    std::string received();

private:
    int listenFd_ = -1;
    int port_ = 0;
    std::string bytes_;
    std::thread thread_;
};

} // namespace rozpisky::test
