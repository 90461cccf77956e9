// Line-at-a-time logging of rozpisky-server.
#include "ServerLog.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace rozpisky::server {

namespace {
std::mutex logMutex;
}

void logLine(const std::string& line) {
    std::string whole = line + "\n";
    // The mutex keeps lines from different threads from interleaving, and the whole line with its
    // newline is written while it is held.
    std::lock_guard lock(logMutex);
    const char* p = whole.data();
    std::size_t left = whole.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        // On an error or a zero-byte write the rest of the line is dropped silently, as the log
        // has nowhere to report its own failure.
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string printable(std::string_view text, std::size_t max) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so "\x" in the output always marks an escape; a tab gives
        // "\x09". max counts input bytes, so the result can be up to four times longer plus "...".
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (text.size() > max)
        out += "...";
    return out;
}

} // namespace rozpisky::server
