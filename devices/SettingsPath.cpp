// Locates the settings file beside the stand-in library (dladdr) unless an environment variable names one.
#include "SettingsPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace rozpisky::devices {

// A set, non-empty variable wins and is copied as given; otherwise dladdr gives the file of the
// shared object that holds anchor, and fileName is put in its directory.
bool settingsPath(const char* environmentVariable, const char* fileName, const void* anchor, char* out,
                  size_t outSize) {
    const char* named = getenv(environmentVariable);
    if (named && named[0] != '\0') {
        int n = snprintf(out, outSize, "%s", named);
        return n >= 0 && static_cast<size_t>(n) < outSize;
    }
    Dl_info info{};
    if (dladdr(anchor, &info) == 0 || !info.dli_fname)
        return false;
    const char* slash = strrchr(info.dli_fname, '/');
    // The library "/opt/x/libPrintCE.so" with "PrintCE.ini" gives "/opt/x/PrintCE.ini"; a library
    // name without '/' gives the bare file name.
    int n = slash
                ? snprintf(out, outSize, "%.*s/%s", static_cast<int>(slash - info.dli_fname), info.dli_fname, fileName)
                : snprintf(out, outSize, "%s", fileName);
    // snprintf returns the length it wanted to write, so n >= outSize means the path was cut
    // short.
    return n >= 0 && static_cast<size_t>(n) < outSize;
}

} // namespace rozpisky::devices
