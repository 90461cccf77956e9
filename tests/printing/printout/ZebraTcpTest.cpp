// Zebra jobs as they reach a printer on the network: the PrintCE stand-in's NET port sends to a loopback
// listener, which must receive each job byte for byte.
#include "printing/Vytiskni.h"
#include "PrinterStandIns.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "store/config/Konfigurace.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

// Accepts one connection on 127.0.0.1 and collects what arrives until the peer closes (at most 10 s).
class OneJobPrinter {
public:
    // Binds with a zero port, so the system picks a free loopback port, and getsockname reads it
    // back; a failure in any step throws instead of leaving a printer no job can reach.
    OneJobPrinter() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port_ = ntohs(a.sin_port);
        // The collector starts last, after fd_ and port_ are set, because it uses the listening
        // socket at once.
        thread_ = std::thread([this] { collect(); });
    }
    // Joins before closing the listening socket, so the collector never polls or accepts on a
    // closed descriptor.
    ~OneJobPrinter() {
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    // Joining first waits until the peer closes or a 10 s wait runs out, so bytes_ is complete and
    // no longer written; a second call returns the same bytes.
    std::string received() {
        if (thread_.joinable())
            thread_.join();
        return bytes_;
    }

private:
    void collect() {
        pollfd p{fd_, POLLIN, 0};
        // With no connection within 10000 ms the thread ends and bytes_ stays empty, so a silent
        // printer path fails the comparison instead of hanging the test.
        if (::poll(&p, 1, 10000) != 1)
            return;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0)
            return;
        char buffer[4096];
        for (;;) {
            pollfd q{c, POLLIN, 0};
            // Each wait for more data is bounded too; a peer that stops sending without closing
            // ends the job with what has arrived.
            if (::poll(&q, 1, 10000) != 1)
                break;
            ssize_t n = ::read(c, buffer, sizeof buffer);
            // Zero means the peer closed the connection, a negative value a read error; both end
            // the job.
            if (n <= 0)
                break;
            bytes_.append(buffer, static_cast<size_t>(n));
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    // Written only by the collector thread; read only after it has been joined.
    std::string bytes_;
    std::thread thread_;
};

} // namespace

// Each expected job starts with the configured horizontal offset and ends its first line with the
// number of copies, and the accented input lines reach the printer without their diacritics.
TEST(ZebraOverTcp, JobsReachTheNetworkPrinterByteForByte) {
    struct Case {
        std::string model;
        int offset;
        int copies;
        std::string job;
    };
    // The dot layout (MZ220) ends with FORM before PRINT; the millimetre layout (RW420) switches units first.
    const std::vector<Case> cases = {
        {"MZ220", 5, 2,
         "! 5 384 200 48 2\r\nTEXT 7 0 0 0 Ucet c. 5\r\nTEXT 7 0 0 24 Zlutoucky kun\r\nFORM\r\nPRINT\r\n"},
        {"RW420", 10, 1,
         "! 10 200 200 18 1\r\nIN-MILLIMETERS\r\nTEXT 0 3 0 0 Ucet c. 5\r\nTEXT 0 3 0 3 Zlutoucky kun\r\nPRINT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        PrinterStandIns printers;
        OneJobPrinter printer;
        printers.zebraPorts("NET=127.0.0.1:" + std::to_string(printer.port()) + "\n");
        Konfigurace config;
        config.BTPrinter = false;
        config.ZpusobTisku = "RAW";
        config.JmenoTiskarny = c.model;
        config.BTComPortTiskarny = "NET";
        config.ZebraHorizontalOffset = c.offset;
        RecordingLog log;
        ScriptedDialogs dialogs;
        EXPECT_TRUE(Vytiskni({"Účet č. 5", "Žluťoučký kůň"}, c.copies, config, PrinterStandIns::libraryDir(), log,
                             dialogs));
        EXPECT_EQ(printer.received(), c.job);
        // A successful network print shows no message boxes.
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}
