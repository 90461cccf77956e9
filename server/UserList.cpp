// Reading of the users file of rozpisky-server.
#include "UserList.h"

#include <fstream>
#include <sys/stat.h>

namespace rozpisky::server {

UserList UserList::load(const std::filesystem::path& file) {
    UserList list;
    // A missing or unreadable file leaves the stream failed, so getline ends at once and the list
    // is empty.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Splitting at the first colon lets the password hold colons: "anna:a:b" gives user "anna"
        // and password "a:b".
        auto colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == line.size())
            continue;
        list.entries_.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    return list;
}

std::optional<std::string> UserList::password(const std::string& user) const {
    // Entries are searched in file order, so for a user listed twice the first line wins.
    for (const auto& [name, password] : entries_)
        if (name == user)
            return password;
    return std::nullopt;
}

bool UserList::othersCanAccess(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // The mask 0077 covers every group and other bit, execute included; a failed stat counts as
    // not accessible.
    return (st.st_mode & 0077) != 0;
}

} // namespace rozpisky::server
