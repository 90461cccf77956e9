// One upload being received into DIR/inbox/: a temporary file that becomes visible under its name only
// when it is complete and correct.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace rozpisky::server {

class InboxFile {
public:
    // Creates a temporary file ".upload-XXXXXX" in inbox. Throws std::runtime_error.
    explicit InboxFile(std::filesystem::path inbox);
    // Removes the temporary file unless it was committed.
    ~InboxFile();
    InboxFile(const InboxFile&) = delete;
    InboxFile& operator=(const InboxFile&) = delete;

    // Appends bytes. Throws std::runtime_error when the disk refuses them.
    void append(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    std::uint64_t checksum() const { return checksum_; }

    // Makes the file durable and gives it its name; when that name is taken already the file is kept
    // beside it as stem + "-N" + extension (N = 1, 2, ...). Returns the name used. Throws
    // std::runtime_error.
    std::string commit(const std::string& name);

private:
    std::filesystem::path inbox_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t checksum_ = 0;
};

} // namespace rozpisky::server
