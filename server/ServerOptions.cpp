// Parsing of the rozpisky-server command line.
#include "ServerOptions.h"

#include <charconv>

namespace rozpisky::server {

namespace {

// Parses text as a decimal number in [min, max]; the message names the option, the range and the
// text given.
std::uint64_t readNumber(const std::string& option, const std::string& text, std::uint64_t min, std::uint64_t max) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The end check rejects trailing text, so "12s" fails rather than reading 12; a sign, spaces
    // or a value beyond 64 bits fail through ec. For example "--port 70000" throws "--port needs a
    // whole number from 0 to 65535, not "70000"".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(option + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not \"" + text + "\"");
    return value;
}

} // namespace

ServerOptions parseServerOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    bool haveData = false;
    // Options may come in any order; one given twice keeps its last value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --help takes no value and only sets the flag; the other arguments are still checked, so
        // a bad option beside --help still throws.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // These lambdas capture i by reference and are called only after the value has been taken
        // at i + 1, so args[i] is then the value while a stays the option name. Seconds are capped
        // at 86400, which fits in int.
        auto seconds = [&](int& field, std::uint64_t min) {
            field = static_cast<int>(readNumber(a, args[i], min, 86400));
        };
        // Counts run from 1 to 1,000,000, also within int.
        auto count = [&](int& field) { field = static_cast<int>(readNumber(a, args[i], 1, 1'000'000)); };
        // Unknown names are rejected before the value check, so a lone "--bogus" at the end
        // reports an unknown option rather than a missing value.
        if (a != "--data" && a != "--listen" && a != "--port" && a != "--max-upload" && a != "--idle-timeout" &&
            a != "--login-timeout" && a != "--transfer-time" && a != "--min-rate" && a != "--max-per-address" &&
            a != "--max-connections" && a != "--status-interval")
            throw UsageError("unknown option \"" + a + "\"");
        // Every known option needs a following argument; it is consumed even if it looks like an
        // option, so "--data --port" makes "--port" the data directory.
        if (i + 1 >= args.size())
            throw UsageError(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--data") {
            if (v.empty())
                throw UsageError("--data needs a directory");
            o.dataDir = v;
            haveData = true;
        } else if (a == "--listen") {
            if (v.empty())
                throw UsageError("--listen needs an address");
            o.listenAddress = v;
        } else if (a == "--port") {
            o.port = static_cast<std::uint16_t>(readNumber(a, v, 0, 65535));
        } else if (a == "--max-upload") {
            // 0 is accepted here, unlike the other number options except --port.
            o.maxUpload = readNumber(a, v, 0, UINT64_MAX);
        } else if (a == "--idle-timeout") {
            seconds(o.idleTimeoutSeconds, 1);
        } else if (a == "--login-timeout") {
            seconds(o.loginTimeoutSeconds, 1);
        } else if (a == "--transfer-time") {
            seconds(o.transferTimeSeconds, 1);
        } else if (a == "--min-rate") {
            // The rate is at least 1; the usage text divides by it in S / RATE.
            o.minRate = readNumber(a, v, 1, UINT64_MAX);
        } else if (a == "--max-per-address") {
            count(o.maxPerAddress);
        } else if (a == "--max-connections") {
            count(o.maxConnections);
        } else {
            seconds(o.statusIntervalSeconds, 1);
        }
    }
    // --help lifts the need for --data so that "--help" alone can print the usage.
    if (!haveData && !o.help)
        throw UsageError("--data DIR is required");
    return o;
}

std::string usageText() {
    return "usage: rozpisky-server --data DIR [--listen ADDR] [--port N] [--max-upload BYTES]\n"
           "                       [--idle-timeout SECONDS] [--login-timeout SECONDS]\n"
           "                       [--transfer-time SECONDS] [--min-rate BYTES] [--max-per-address N]\n"
           "                       [--max-connections N] [--status-interval SECONDS]\n"
           "\n"
           "Head-office server for the Rozpisky transfers.\n"
           "\n"
           "  --data DIR                 data directory: DIR/users (one user:password line per login, keep it\n"
           "                             mode 0600), DIR/outbox/ (files offered for download), DIR/inbox/\n"
           "                             (uploaded files)\n"
           "  --listen ADDR              address to listen on (default 127.0.0.1)\n"
           "  --port N                   TCP port (default 4567; 0 picks a free port)\n"
           "  --max-upload BYTES         largest upload accepted (default 67108864)\n"
           "  --idle-timeout SECONDS     a client silent this long is disconnected (default 60)\n"
           "  --login-timeout SECONDS    a client not logged in this long after connecting is disconnected\n"
           "                             (default 20)\n"
           "  --transfer-time SECONDS    the request must follow the login within SECONDS, and a download or\n"
           "  --min-rate BYTES           upload of S bytes must end within SECONDS + S / RATE seconds of its\n"
           "                             start (RATE, bytes per second; defaults 60 and 1000)\n"
           "  --max-per-address N        connections one peer address may hold open (default 256); more are\n"
           "                             closed at once\n"
           "  --max-connections N        connections open in all (default 4000); when full, the oldest\n"
           "                             connection that has not logged in is closed for the new one\n"
           "  --status-interval SECONDS  a status line in the log this often (default 60)\n"
           "  --help                     this text\n"
           "\n"
           "The first line on standard output is \"listening on ADDR:PORT\". One line per request goes to\n"
           "standard error. SIGUSR1 writes the status line at once. SIGINT or SIGTERM ends the server.\n";
}

} // namespace rozpisky::server
