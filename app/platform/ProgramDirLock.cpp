// Taking, naming and releasing the lock of a program directory.
#include "platform/ProgramDirLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rozpisky {

namespace {

// The first line of the lock file, at most a short line: the holder writes nothing longer.
std::string readHolder(int fd) {
    char buffer[128];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    if (n <= 0)
        return {};
    std::string text(buffer, static_cast<size_t>(n));
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace

ProgramDirLock::ProgramDirLock(const std::filesystem::path& programDir, const std::string& program)
    : file_(programDir / kFileName) {
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            state_ = State::Busy;
            holder_ = readHolder(fd);
        } else {
            error_ = std::strerror(e);
        }
        ::close(fd);
        return;
    }
    fd_ = fd;
    state_ = State::Held;
    // The holder's name is information for whoever is refused; failing to write it costs nothing else.
    const std::string line = program + ' ' + std::to_string(::getpid()) + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, line.data(), line.size(), 0);
    }
}

ProgramDirLock::~ProgramDirLock() {
    if (fd_ >= 0) {
        // Emptied before the release, so the file never names a process that no longer holds it.
        [[maybe_unused]] const int truncated = ::ftruncate(fd_, 0);
        ::close(fd_);
    }
}

} // namespace rozpisky
