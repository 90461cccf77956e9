// Fuzz target of what rozpisky-server reads from outside besides the session itself: the users file and the
// file names a download asks for. The input is split at its first NUL: users file, then a requested name.
#include "FuzzScratch.h"

#include "DataDirectory.h"
#include "UserList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    const std::string users = bytes.substr(0, nul);
    const std::string name = nul == std::string::npos ? std::string() : bytes.substr(nul + 1);

    const auto list = rozpisky::server::UserList::load(rozpisky::fuzz::scratchFile("users", users));
    for (const auto& [user, password] : list.entries()) {
        // (One CR before the line end is dropped; a second one stays part of the password.)
        if (user.empty() || password.empty() || user.find(':') != std::string::npos || user[0] == '#' ||
            user.find('\n') != std::string::npos || password.find('\n') != std::string::npos)
            std::abort();
        if (!list.password(user))
            std::abort();
    }

    // An outbox holding two offered files.
    static const rozpisky::server::DataDirectory outbox = [] {
        std::filesystem::create_directories(rozpisky::fuzz::scratchDirectory() / "data");
        rozpisky::server::DataDirectory made(rozpisky::fuzz::scratchDirectory() / "data");
        rozpisky::fuzz::scratchFile("data/outbox/Rozpiska77.XML", "<Transfer/>");
        rozpisky::fuzz::scratchFile("data/outbox/PDA.xml", "<Nastaveni/>");
        return made;
    }();
    const bool valid = rozpisky::server::DataDirectory::validName(name);
    if (valid && (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos))
        std::abort();
    if (const auto file = outbox.findOutboxFile(name)) {
        // Only a file of the outbox itself is ever offered.
        if (!valid || file->parent_path() != outbox.outbox())
            std::abort();
    }
    return 0;
}
