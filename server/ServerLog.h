// The request log of rozpisky-server: whole lines on standard error, safe to call from every thread.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky::server {

// Writes one line (a newline is added) to standard error in one write.
void logLine(const std::string& line);

// A text fit for a log line: bytes outside printable ASCII as \xNN, at most max bytes of the input.
std::string printable(std::string_view text, std::size_t max = 80);

} // namespace rozpisky::server
