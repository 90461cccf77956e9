// Whole writes, reads, syncs, truncates, renames and removals for the table file layer, through the test hook.
#include "FileIo.h"

#include "DbfError.h"
#include "FaultInjection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rozpisky::dbf::fileio {

namespace {

// The message reads "<what>: <system error text>", with the DbfError naming `path`.
[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
    throw DbfError(path, what + ": " + std::strerror(error));
}

// The hook's verdict for one operation: throws the injected error as the system call would have failed.
void hook(FaultInjection::Op op, const std::string& path, const char* what) {
    // The hook runs before the system call, so an injected failure leaves the file untouched, and
    // it counts the operation even when the real call later fails.
    if (const int error = FaultInjection::before(op); error != 0) {
        errno = error;
        fail(path, what, error);
    }
}

// Example: "a/b/t.dbf" gives "a/b", "t.dbf" gives ".", and "/t.dbf" gives "/".
std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

// The hook counts one operation per call, however many pwrite calls the loop needs. pwrite leaves
// the descriptor's file offset where it was.
void writeAll(int fd, const char* data, std::size_t size, std::uint64_t at, const std::string& path) {
    hook(FaultInjection::Op::Write, path, "cannot write");
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path, "cannot write", errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<std::uint64_t>(n);
    }
}

// Reads pass no hook and are never counted. A read of 0 bytes (end of file) or any error other
// than EINTR gives false.
bool readAll(int fd, char* data, std::size_t size, std::uint64_t at) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

void syncData(int fd, const std::string& path) {
    hook(FaultInjection::Op::Sync, path, "cannot flush");
    if (::fdatasync(fd) != 0)
        fail(path, "cannot flush", errno);
}

void truncate(int fd, std::uint64_t length, const std::string& path) {
    hook(FaultInjection::Op::Truncate, path, "cannot truncate");
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        fail(path, "cannot truncate", errno);
}

void rename(const std::string& from, const std::string& to) {
    // The hook and the error both name the destination path, not the source.
    hook(FaultInjection::Op::Rename, to, "cannot replace the file");
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(to, "cannot replace the file", errno);
}

void remove(const std::string& path) {
    hook(FaultInjection::Op::Remove, path, "cannot delete");
    // The hook counts the removal even when the file is already gone.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        fail(path, "cannot delete", errno);
}

// When `required` is false, an injected failure, a directory that cannot be opened and a failed
// fsync all return quietly; when it is true, each one throws.
void syncDirectoryOf(const std::string& path, bool required) {
    const std::string dir = directoryOf(path);
    try {
        hook(FaultInjection::Op::Sync, dir, "cannot flush the directory");
    } catch (const DbfError&) {
        if (required)
            throw;
        return;
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (required)
            fail(dir, "cannot open the directory", errno);
        return;
    }
    const int rc = ::fsync(fd);
    // errno is saved before close(), which can overwrite it.
    const int error = errno;
    ::close(fd);
    if (rc != 0 && required)
        fail(dir, "cannot flush the directory", error);
}

std::uint64_t sizeOf(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(path, "cannot read the size", errno);
    return static_cast<std::uint64_t>(st.st_size);
}

} // namespace rozpisky::dbf::fileio
