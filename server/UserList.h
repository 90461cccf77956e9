// The logins rozpisky-server accepts: DIR/users, one "user:password" line per login.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rozpisky::server {

class UserList {
public:
    // Reads the file: each line "user:password" (split at the first ":"; CR at the end dropped); empty
    // lines and lines starting with "#" are skipped, as are lines without ":", with an empty user or with
    // an empty password. A missing or unreadable file gives an empty list (every login is refused).
    static UserList load(const std::filesystem::path& file);

    // The password of a user (exact, case-sensitive name), or nothing.
    std::optional<std::string> password(const std::string& user) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    // True when the file exists and its mode lets group or others read or write it.
    static bool othersCanAccess(const std::filesystem::path& file);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace rozpisky::server
