// The POSIX file calls of the table file layer, whole-or-error, each passing the test hook (FaultInjection).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rozpisky::dbf::fileio {

// Each call names `path` in the DbfError it throws ("<path>: cannot write: <reason>").

// Writes all `size` bytes at byte `at` (retrying short writes and EINTR).
void writeAll(int fd, const char* data, std::size_t size, std::uint64_t at, const std::string& path);
// Reads exactly `size` bytes at `at`; false when the file ends first or the read fails.
bool readAll(int fd, char* data, std::size_t size, std::uint64_t at);
// fdatasync.
void syncData(int fd, const std::string& path);
// ftruncate to `length` bytes.
void truncate(int fd, std::uint64_t length, const std::string& path);
// rename(from, to).
void rename(const std::string& from, const std::string& to);
// unlink; a file that is already gone is no error.
void remove(const std::string& path);
// fsync of the directory holding `path`, so that a created, renamed or removed entry is durable.
// `required`: a failure throws; otherwise it is ignored (the entry's data is safe either way).
void syncDirectoryOf(const std::string& path, bool required);
// The size of the open file (fstat).
std::uint64_t sizeOf(int fd, const std::string& path);

} // namespace rozpisky::dbf::fileio
