// The data directory of rozpisky-server: DIR/users, DIR/outbox/ (offered files), DIR/inbox/ (uploads).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rozpisky::server {

class DataDirectory {
public:
    // Creates outbox/ and inbox/ when missing. Throws std::runtime_error when root is no directory.
    explicit DataDirectory(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path usersFile() const { return root_ / "users"; }
    std::filesystem::path outbox() const { return root_ / "outbox"; }
    std::filesystem::path inbox() const { return root_ / "inbox"; }

    // True for a plain, visible file name: at most 255 bytes, at least one ASCII letter or digit, not
    // starting with ".", no "/", "\", NUL or control byte, no "..".
    static bool validName(const std::string& name);

    // The regular file of the outbox a download asks for: the name as given, else the name in any letter
    // case, else the name + ".xml" in any letter case. Nothing for an invalid name or no match.
    std::optional<std::filesystem::path> findOutboxFile(const std::string& name) const;

private:
    std::filesystem::path root_;
};

} // namespace rozpisky::server
