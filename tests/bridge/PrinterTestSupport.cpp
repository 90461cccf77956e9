// Helpers of the printer library tests.
#include "PrinterTestSupport.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace rozpisky::test {

// The folder is fixed at build time by ROZPISKY_BIN_DIR.
std::filesystem::path binDir() {
    return ROZPISKY_BIN_DIR;
}

void copyFiles(const std::filesystem::path& from, const std::filesystem::path& to,
               const std::vector<std::string>& names) {
    for (const auto& name : names)
        std::filesystem::copy_file(from / name, to / name, std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    // A missing file leaves the stream failed, so the loop never runs and the result is empty.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is saved before it is changed, so the destructor can put it back.
    if (const char* old = getenv(name))
        previous_ = old;
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    // Restores the saved value, or unsets the variable when it was unset before.
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

LoopbackListener::LoopbackListener() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname then reads back into address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listenFd_, 1) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread waits up to 10 s for a single connection. It then reads until end of file, a read
    // error, or 10 s without data, appending everything to bytes_.
    thread_ = std::thread([this] {
        pollfd waitAccept{listenFd_, POLLIN, 0};
        if (poll(&waitAccept, 1, 10000) != 1)
            return;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            return;
        char buffer[4096];
        for (;;) {
            pollfd waitData{fd, POLLIN, 0};
            if (poll(&waitData, 1, 10000) != 1)
                break;
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes_.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
    });
}

LoopbackListener::~LoopbackListener() {
    if (listenFd_ >= 0)
        shutdown(listenFd_, SHUT_RDWR); // wakes a thread still waiting for a connection
    // The thread is joined before the listening socket is closed, so it never polls a closed
    // descriptor.
    if (thread_.joinable())
        thread_.join();
    if (listenFd_ >= 0)
        close(listenFd_);
}

std::string LoopbackListener::received() {
    // Joins first, so bytes_ is complete and no longer written by the thread when it is returned.
    if (thread_.joinable())
        thread_.join();
    return bytes_;
}

} // namespace rozpisky::test
