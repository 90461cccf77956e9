// The status line of rozpisky-server.
#include "ServerStatus.h"

namespace rozpisky::server {

std::string ServerStatus::line(std::size_t open, std::size_t loggedIn) const {
    auto n = [](std::uint64_t v) { return std::to_string(v); };
    // The totals are sums of their parts: with refusedAddress 2 and refusedFull 3 the line reads
    // "refused 5 (per address 2, full 3)", and timed out is login plus idle plus transfer. open
    // and loggedIn are passed in because they describe the connections now, not counters.
    return "status: open " + n(open) + " (logged in " + n(loggedIn) + "); connections " + n(connections) +
           ", refused " + n(refusedAddress + refusedFull) + " (per address " + n(refusedAddress) + ", full " +
           n(refusedFull) + "), closed for newer " + n(evicted) + ", timed out " +
           n(loginTimeouts + idleTimeouts + transferTimeouts) + " (login " + n(loginTimeouts) + ", idle " +
           n(idleTimeouts) + ", transfer " + n(transferTimeouts) + "), logins " + n(logins) + " (refused " +
           n(loginsRefused) + "), downloads " + n(downloads) + ", uploads " + n(uploads) + " (refused " +
           n(uploadsRefused) + "), bytes in " + n(bytesIn) + ", bytes out " + n(bytesOut);
}

} // namespace rozpisky::server
