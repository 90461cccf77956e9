// Finds the settings file of a stand-in library: the file an environment variable names, else a file of the
// given name in the directory the library itself was loaded from.
#pragma once

#include <cstddef>

namespace rozpisky::devices {

// Writes the path into `out`; false when it does not fit or the library's own file cannot be found.
// `anchor` is the address of any function of the calling library.
bool settingsPath(const char* environmentVariable, const char* fileName, const void* anchor, char* out, size_t outSize);

} // namespace rozpisky::devices
