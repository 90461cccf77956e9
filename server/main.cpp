// Entry point of rozpisky-server: reads the command line, listens, serves until SIGINT or SIGTERM.
#include "HeadOfficeServer.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "UserList.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    using namespace rozpisky::server;
    // Exit codes: 2 for a bad command line (message and usage on standard error), 0 for --help, 1
    // for an error while starting or serving.
    ServerOptions options;
    try {
        options = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "rozpisky-server: " << e.what() << "\n" << usageText();
        return 2;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }

    // With SIGPIPE ignored, writing to a client that has gone gives the caller an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // The server is built first, so the data directory is prepared and the port bound before
        // the users file is checked and before the listening line is printed; with --port 0 that
        // line shows the chosen port.
        HeadOfficeServer server(options);
        const auto users = options.dataDir / "users";
        if (!std::filesystem::exists(users))
            logLine("warning: " + users.string() + " does not exist: every login is refused");
        else if (UserList::othersCanAccess(users))
            logLine("warning: " + users.string() + " can be read by other users; it holds passwords, chmod 600 it");
        std::printf("listening on %s:%u\n", options.listenAddress.c_str(), static_cast<unsigned>(server.port()));
        // Flushed at once because standard output to a pipe is block-buffered, and a parent
        // waiting for this line would otherwise not see it.
        std::fflush(stdout);
        bool clean = server.run();
        logLine(clean ? "stopped" : "stopped with connections still open");
        if (!clean)
            ::_exit(0); // file work still running must not see the process's objects destroyed
        return 0;
    } catch (const std::exception& e) {
        logLine(std::string("rozpisky-server: ") + e.what());
        return 1;
    }
}
