// Parsing of the rozpisky-server command line.
#include "ServerOptions.h"

#include <charconv>

namespace rozpisky::server {

namespace {

std::uint64_t readNumber(const std::string& option, const std::string& text, std::uint64_t max) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > max)
        throw UsageError(option + " needs a whole number from 0 to " + std::to_string(max) + ", not \"" + text + "\"");
    return value;
}

} // namespace

ServerOptions parseServerOptions(const std::vector<std::string>& args) {
    ServerOptions o;
    bool haveData = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a != "--data" && a != "--listen" && a != "--port" && a != "--max-upload" && a != "--idle-timeout")
            throw UsageError("unknown option \"" + a + "\"");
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
            o.port = static_cast<std::uint16_t>(readNumber(a, v, 65535));
        } else if (a == "--max-upload") {
            o.maxUpload = readNumber(a, v, UINT64_MAX);
        } else {
            o.idleTimeoutSeconds = static_cast<int>(readNumber(a, v, 86400));
            if (o.idleTimeoutSeconds < 1)
                throw UsageError("--idle-timeout needs at least 1 second");
        }
    }
    if (!haveData && !o.help)
        throw UsageError("--data DIR is required");
    return o;
}

std::string usageText() {
    return "usage: rozpisky-server --data DIR [--listen ADDR] [--port N] [--max-upload BYTES]\n"
           "                       [--idle-timeout SECONDS]\n"
           "\n"
           "Head-office server for the Rozpisky transfers.\n"
           "\n"
           "  --data DIR              data directory: DIR/users (one user:password line per login, keep it\n"
           "                          mode 0600), DIR/outbox/ (files offered for download), DIR/inbox/\n"
           "                          (uploaded files)\n"
           "  --listen ADDR           address to listen on (default 127.0.0.1)\n"
           "  --port N                TCP port (default 4567; 0 picks a free port)\n"
           "  --max-upload BYTES      largest upload accepted (default 67108864)\n"
           "  --idle-timeout SECONDS  a client silent this long is disconnected (default 60)\n"
           "  --help                  this text\n"
           "\n"
           "The first line on standard output is \"listening on ADDR:PORT\". One line per request goes to\n"
           "standard error. SIGINT or SIGTERM ends the server.\n";
}

} // namespace rozpisky::server
