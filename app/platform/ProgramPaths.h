// Where the program's files live: the program directory, the executable's directory, the desktop folder.
#pragma once

#include <filesystem>
#include <string>

namespace rozpisky {

// The directory of the running executable (libraries are loaded from here).
std::filesystem::path executableDirectory();

// The program directory (AdresarProgramu) that holds every data file: dirOption when not empty (from
// "--dir"), else the environment variable ROZPISKY_DIR when set and not empty, else the executable's directory.
std::filesystem::path programDirectory(const std::filesystem::path& dirOption = {});

// The program directory as a text with a trailing separator, as AdresarProgramu is used in texts.
std::string withTrailingSeparator(const std::filesystem::path& dir);

// The XDG desktop directory: XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config),
// else $HOME/Desktop. Empty when HOME is not set and nothing else names it. The folder may not exist.
std::filesystem::path desktopDirectory();

} // namespace rozpisky
