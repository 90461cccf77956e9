// Locating the program directory and the desktop folder.
#include "platform/ProgramPaths.h"

#include <cstdlib>
#include <fstream>

namespace rozpisky {

// /proc/self/exe is a Linux link to the running binary. When it cannot be read, the working
// directory is returned instead.
std::filesystem::path executableDirectory() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}

// The option wins, then ROZPISKY_DIR, then the executable's directory; an empty variable counts as
// unset.
std::filesystem::path programDirectory(const std::filesystem::path& dirOption) {
    if (!dirOption.empty())
        return dirOption;
    if (const char* env = std::getenv("ROZPISKY_DIR"); env && *env)
        return env;
    return executableDirectory();
}

std::string withTrailingSeparator(const std::filesystem::path& dir) {
    std::string s = dir.string();
    // The '/' is added only when missing, so an empty path becomes "/".
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::filesystem::path desktopDirectory() {
    const char* home = std::getenv("HOME");
    std::filesystem::path config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        config = x;
    else if (home && *home)
        config = std::filesystem::path(home) / ".config";
    if (!config.empty()) {
        // A missing file leaves the stream failed, so the loop does not run and $HOME/Desktop is
        // used.
        std::ifstream in(config / "user-dirs.dirs");
        std::string line;
        while (std::getline(in, line)) {
            const std::string key = "XDG_DESKTOP_DIR=";
            if (line.rfind(key, 0) != 0)
                continue;
            std::string value = line.substr(key.size());
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            // The 5-character "$HOME" is replaced by the variable. For example, "$HOME/Plocha"
            // with HOME=/home/u gives /home/u/Plocha. The line is skipped when HOME is unset.
            if (value.rfind("$HOME", 0) == 0) {
                if (!home)
                    continue;
                value = std::string(home) + value.substr(5);
            }
            // Relative or empty values are passed over, and the search goes on to later lines.
            if (!value.empty() && value[0] == '/')
                return value;
        }
    }
    if (home && *home)
        return std::filesystem::path(home) / "Desktop";
    return {};
}

} // namespace rozpisky
