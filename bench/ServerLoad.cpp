// Load on rozpisky-server over loopback: drivers downloading a route sheet and uploading a result while
// idle and trickling clients hold connections. Prints transfers per second, the latency of the drivers'
// transfers and the server's peak memory and threads. A program of its own (not a Google Benchmark), run
// by hand; every loop is bounded in count and the whole run in time.
#include "RouteSheetGenerator.h"
#include "transfer/LoginDigest.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Defaults that main overwrites from the command line, each numeric option clamped to a range
// there; the connection counts together also set the descriptor figure that main checks before it
// starts the server.
struct Settings {
    std::string server = ROZPISKY_BIN_DIR "/rozpisky-server";
    int drivers = 1000;     // each downloads a route sheet and uploads a result, one connection each
    int concurrency = 50;   // drivers under way at once
    int idle = 2000;        // connections that connect and send nothing
    int idleAddresses = 40; // spread over this many source addresses 127.1.x.y
    int trickleOne = 200;   // trickling clients from the one address 127.0.0.2
    int trickleMany = 200;  // trickling clients, each from its own address 127.3.x.y
    int sheets = 50;        // distinct route sheets in the outbox
    int timeLimit = 600;    // seconds: the whole run ends by then
    std::vector<std::string> serverArgs;
};

// Every coroutine and handler runs on the one thread that calls io.run, so these plain counters
// need no locking; latencies holds only transfers whose exchange returned an empty failure string,
// and failures groups the rest by that string, such as "download: size".
struct Results {
    std::vector<double> latencies; // seconds, one per completed genuine transfer
    int downloadsCorrect = 0, uploadsAnswered = 0, failed = 0;
    std::map<std::string, int> failures;
    long idleOpened = 0, idleClosedByServer = 0, trickleOpened = 0, trickleClosedByServer = 0;
};

// Each distinct loopback address bound in connect gives the server a distinct source address to
// see.
std::string addressOf(int a, int b, int c) {
    return "127." + std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c);
}

// The i-th address of a block 127.block.x.y (y from 1 to 250).
std::string blockAddress(int block, int i) {
    return addressOf(block, i / 250, i % 250 + 1);
}

// Shared state of all client coroutines: main fills sheets and uploads before spawning anything
// and reads results after io.run returns, and stop, set by main's handlers, ends every loop at its
// next check.
class Load {
public:
    Load(asio::io_context& io, std::uint16_t port, const Settings& s, Clock::time_point end)
        : io_(io), port_(port), s_(s), end_(end) {}

    Results results;
    std::vector<std::string> sheets;  // content of Rozpiska1 .. RozpiskaN
    std::vector<std::string> uploads; // content each driver uploads
    std::atomic<bool> stop{false};

    // Workers stripe the drivers: with step 50, worker 3 takes drivers 3, 53, 103 and so on. Each
    // driver downloads, then uploads from the same 127.2.x.y address, and the upload runs whether
    // or not the download failed.
    asio::awaitable<void> driverWorker(int first, int step) {
        for (int i = first; i < s_.drivers && !stop && Clock::now() < end_; i += step) {
            const std::string source = blockAddress(2, i);
            // The lambda captures i by reference, which holds because the transfer is awaited
            // before the loop changes i.
            co_await transfer(
                source, [&](tcp::socket& sock) { return download(sock, i); }, "download");
            co_await transfer(
                source, [&](tcp::socket& sock) { return upload(sock, i); }, "upload");
        }
    }

    // Holds one connection from source that sends nothing; reconnects when the server closes it.
    asio::awaitable<void> idleClient(std::string source) {
        while (!stop && Clock::now() < end_) {
            tcp::socket sock(io_);
            if (!co_await connect(sock, source)) {
                co_await pause(1s);
                continue;
            }
            ++results.idleOpened;
            char byte;
            std::error_code ec;
            // This client never expects data, so the read completes only when the server sends,
            // closes or fails the connection; while not stopping, that completion counts as a
            // close by the server.
            co_await sock.async_read_some(asio::buffer(&byte, 1), asio::redirect_error(asio::use_awaitable, ec));
            if (!stop)
                ++results.idleClosedByServer;
            // Waiting before reconnecting keeps a server that closes at once from facing a tight
            // reconnect loop.
            co_await pause(500ms);
        }
    }

    // Logs in and announces an upload of 10000 bytes, then sends one content byte every 2 s; half of them
    // trickle the login itself instead (the 16 digest bytes, one every 2 s). Reconnects a second after the
    // server closed it.
    asio::awaitable<void> trickleClient(std::string source, bool afterLogin) {
        while (!stop && Clock::now() < end_) {
            tcp::socket sock(io_);
            if (!co_await connect(sock, source)) {
                co_await pause(1s);
                continue;
            }
            ++results.trickleOpened;
            std::string trickle;
            if (afterLogin) {
                // The byte trickle starts only if login succeeds and the server acknowledges the
                // header with "0\0"; any failure leaves trickle empty, so the byte loop is
                // skipped.
                if (co_await login(sock) &&
                    co_await sendAll(sock, std::string("SENDFILE: \t10000\tTrickle.XPR\t0\0", 30)) &&
                    co_await receive(sock) == std::string("0\0", 2))
                    trickle = std::string(10000, 'a');
            } else if (co_await sendAll(sock, "$$$LOGIN$$$")) {
                // Only the login request is sent whole; the computed response then goes out byte
                // by byte through the loop below.
                std::string challenge = co_await receive(sock);
                if (!challenge.empty())
                    trickle = rozpisky::OdpovedNaVyzvu(challenge, "ridic1", "heslo");
            }
            // One write per byte followed by a 2 s pause means 10000 bytes would outlast the
            // longest time limit of 3600 s, so this loop leaves when a write fails, stop is set or
            // the end time passes.
            for (std::size_t n = 0; n < trickle.size() && !stop && Clock::now() < end_; ++n) {
                if (!co_await sendAll(sock, trickle.substr(n, 1)))
                    break;
                co_await pause(2s);
            }
            // Leaving here keeps a connection the client abandoned itself out of the close count.
            if (stop || Clock::now() >= end_)
                break;
            // Every other way out of the byte loop, including a failed login or header, is counted
            // here.
            ++results.trickleClosedByServer;
            co_await pause(1s);
        }
    }

private:
    template <typename Exchange>
    asio::awaitable<void> transfer(const std::string& source, Exchange exchange, const char* what) {
        auto start = Clock::now();
        tcp::socket sock(io_);
        std::string failure;
        if (!co_await connect(sock, source))
            failure = std::string(what) + ": connect";
        else if (!co_await login(sock))
            failure = std::string(what) + ": login";
        else
            failure = co_await exchange(sock);
        if (failure.empty()) {
            results.latencies.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        } else {
            ++results.failed;
            ++results.failures[failure];
        }
    }

    asio::awaitable<std::string> download(tcp::socket& sock, int i) {
        // For example, with 50 sheets, driver 123 asks for Rozpiska24 and compares the reply with
        // sheets[23], the sheet main generated with number 24.
        const std::string& sheet = sheets[static_cast<std::size_t>(i % s_.sheets)];
        if (!co_await sendAll(sock, "GETXMLFILE: Rozpiska" + std::to_string(i % s_.sheets + 1)))
            co_return "download: send";
        // The reply begins with the size in decimal and a NUL; the same read may already hold part
        // of the content.
        std::string content = co_await receive(sock);
        auto nul = content.find('\0');
        // The announced size must equal the length of the expected sheet exactly.
        if (nul == std::string::npos || content.substr(0, nul) != std::to_string(sheet.size()))
            co_return "download: size";
        content.erase(0, nul + 1);
        // A single receive returns at most 64 KiB, so reading continues until the sheet's length
        // is reached; any extra bytes make the comparison below fail.
        while (content.size() < sheet.size()) {
            std::string more = co_await receive(sock);
            if (more.empty())
                co_return "download: cut short";
            content += more;
        }
        if (content != sheet)
            co_return "download: wrong bytes";
        ++results.downloadsCorrect;
        co_return "";
    }

    asio::awaitable<std::string> upload(tcp::socket& sock, int i) {
        const std::string& content = uploads[static_cast<std::size_t>(i)];
        // The checksum is the byte sum taken as unsigned; for example, content "ab" gives 97 + 98
        // = 195.
        std::uint64_t sum = 0;
        for (char c : content)
            sum += static_cast<unsigned char>(c);
        // The uploaded name Rozp<i+1>.XPR is the name main later looks for in the inbox.
        std::string header = "SENDFILE: \t" + std::to_string(content.size()) + "\tRozp" + std::to_string(i + 1) +
                             ".XPR\t" + std::to_string(sum);
        header.push_back('\0');
        // The server must answer "0\0" both to the NUL-terminated header and again after the
        // content.
        if (!co_await sendAll(sock, header) || co_await receive(sock) != std::string("0\0", 2))
            co_return "upload: header";
        if (!co_await sendAll(sock, content) || co_await receive(sock) != std::string("0\0", 2))
            co_return "upload: not taken";
        ++results.uploadsAnswered;
        co_return "";
    }

    asio::awaitable<bool> login(tcp::socket& sock) {
        if (!co_await sendAll(sock, "$$$LOGIN$$$"))
            co_return false;
        std::string challenge = co_await receive(sock);
        if (challenge.empty())
            co_return false;
        // The user is picked from the challenge's first byte; for example, 'A' (65) gives ridic5,
        // one of the ten users main writes with the password heslo.
        int user = static_cast<int>(challenge[0]) % 10; // any of the ten listed drivers
        if (!co_await sendAll(sock, rozpisky::OdpovedNaVyzvu(challenge, "ridic" + std::to_string(user), "heslo")))
            co_return false;
        co_return co_await receive(sock) == std::string("0\0", 2);
    }

    // Binding to the source address with port 0 lets the system choose the source port; an error
    // at open, bind or connect skips the later steps and yields false.
    asio::awaitable<bool> connect(tcp::socket& sock, const std::string& source) {
        std::error_code ec;
        sock.open(tcp::v4(), ec);
        if (!ec)
            sock.bind(tcp::endpoint(asio::ip::make_address(source), 0), ec);
        if (!ec)
            co_await sock.async_connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_),
                                        asio::redirect_error(asio::use_awaitable, ec));
        co_return !ec;
    }

    // One receive within 30 s; empty when the server closed, failed or kept silent.
    asio::awaitable<std::string> receive(tcp::socket& sock) {
        // One read returns at most this 64 KiB, which is why download keeps reading until it has
        // the whole sheet.
        std::string buffer(64 * 1024, '\0');
        asio::steady_timer limit(io_, 30s);
        // After 30 s the timer cancels the pending read, so the read completes with an error and
        // yields an empty string; if the read finishes first, limit.cancel makes the handler run
        // with an error and do nothing.
        limit.async_wait([&sock](const std::error_code& ec) {
            if (!ec) {
                std::error_code ignored;
                sock.cancel(ignored);
            }
        });
        std::error_code ec;
        std::size_t n =
            co_await sock.async_read_some(asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, ec));
        limit.cancel();
        buffer.resize(ec ? 0 : n);
        co_return buffer;
    }

    asio::awaitable<bool> sendAll(tcp::socket& sock, const std::string& bytes) {
        std::error_code ec;
        // async_write completes only after every byte is written or an error occurs.
        co_await asio::async_write(sock, asio::buffer(bytes), asio::redirect_error(asio::use_awaitable, ec));
        co_return !ec;
    }

    asio::awaitable<void> pause(std::chrono::milliseconds time) {
        asio::steady_timer t(io_, time);
        std::error_code ec;
        // Errors are ignored, so a cancelled timer just ends the pause early.
        co_await t.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }

    asio::io_context& io_;
    std::uint16_t port_;
    // Refers to main's Settings, which outlive io.run.
    const Settings& s_;
    Clock::time_point end_;
};

// The value of a "Name:   123 kB" line of /proc/PID/status, or -1.
long procStatus(pid_t pid, const std::string& name) {
    // For example, "VmRSS:    12345 kB" gives 12345, because atol skips the spaces after the colon
    // and stops at " kB"; a missing file or line gives -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

long openDescriptors(pid_t pid) {
    long n = 0;
    std::error_code ec;
    // A directory that cannot be opened, for instance after the process exits, sets ec and gives
    // 0.
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// The vector is taken by value, so sorting leaves the caller's copy as it was.
double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // Rounded index p(n - 1) + 0.5: with 10 values, p = 0.5 gives index 5 and p = 0.95 gives 9.05,
    // that is 9, the maximum.
    auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

int usage() {
    std::fprintf(stderr, "usage: bench_ServerLoad [--server PATH] [--drivers N] [--concurrency N] [--idle N]\n"
                         "                        [--idle-addresses N] [--trickle-one N] [--trickle-many N]\n"
                         "                        [--time-limit SECONDS] [-- SERVER OPTIONS...]\n");
    // Exit status 2 marks bad arguments, apart from status 1 for failed setup or wrong results.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    // Each option takes the next argument as its value; everything after "--" goes to the server
    // as it stands. atoi gives 0 for text that is not a number, so "--drivers x" is clamped up to
    // 1.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            s.serverArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        if (i + 1 >= argc)
            return usage();
        std::string v = argv[++i];
        if (a == "--server")
            s.server = v;
        else if (a == "--drivers")
            s.drivers = std::clamp(std::atoi(v.c_str()), 1, 100000);
        else if (a == "--concurrency")
            s.concurrency = std::clamp(std::atoi(v.c_str()), 1, 5000);
        else if (a == "--idle")
            s.idle = std::clamp(std::atoi(v.c_str()), 0, 20000);
        else if (a == "--idle-addresses")
            s.idleAddresses = std::clamp(std::atoi(v.c_str()), 1, 60000);
        else if (a == "--trickle-one")
            s.trickleOne = std::clamp(std::atoi(v.c_str()), 0, 5000);
        else if (a == "--trickle-many")
            s.trickleMany = std::clamp(std::atoi(v.c_str()), 0, 5000);
        else if (a == "--time-limit")
            s.timeLimit = std::clamp(std::atoi(v.c_str()), 10, 3600);
        else
            return usage();
    }

    // Descriptors: this program holds every client connection at once; the server as many (it raises its
    // own soft limit to the hard one and needs --max-connections + 64).
    const long needed = s.idle + s.trickleOne + s.trickleMany + s.concurrency + 64;
    // With the default settings, needed is 2000 + 200 + 200 + 50 + 64 = 2514.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::printf("descriptors: need about %ld here and as many in the server; ulimit -n is %llu\n", needed,
                static_cast<unsigned long long>(limit.rlim_cur));
    // An unlimited soft limit is left alone, because casting it to long would be meaningless.
    if (limit.rlim_cur != RLIM_INFINITY && static_cast<long>(limit.rlim_cur) < needed) {
        std::fprintf(stderr, "raise the limit (ulimit -n %ld) or ask for fewer connections\n", needed);
        return 1;
    }

    // The head office: ten drivers, route sheets of a realistic day, an empty inbox.
    std::string pattern = (fs::temp_directory_path() / "serverload-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the string itself, so pattern then names the created
    // directory.
    if (!::mkdtemp(pattern.data()))
        return 1;
    const fs::path dir = pattern;
    fs::create_directories(dir / "outbox");
    fs::create_directories(dir / "inbox");
    {
        // Ten users, ridic0 to ridic9, all with the password heslo, matching the choice made in
        // login.
        std::ofstream users(dir / "users");
        for (int u = 0; u < 10; ++u)
            users << "ridic" << u << ":heslo\n";
    }
    fs::permissions(dir / "users", fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> sheets;
    // The generated sheets are kept in memory as well as written to the outbox, so download can
    // compare the bytes it receives.
    for (int k = 0; k < s.sheets; ++k) {
        rozpisky::sample::RouteSheetSpec spec;
        spec.number = k + 1;
        spec.documents = 40;
        spec.customers = 30;
        spec.seed = static_cast<std::uint64_t>(k + 1);
        sheets.push_back(rozpisky::sample::generateRouteSheet(spec));
        std::ofstream(dir / "outbox" / ("Rozpiska" + std::to_string(k + 1) + ".xml"), std::ios::binary)
            << sheets.back();
    }
    std::vector<std::string> uploads;
    // Each driver's upload differs: for driver 2 and d = 3 the line carries Cislo 203, Zaplaceno
    // (74 + 33) % 5000 = 107, giving "107.00", and Obaly 3. A file stored under the wrong name
    // therefore fails the byte check.
    for (int i = 0; i < s.drivers; ++i) {
        std::string content =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Vysledky Ridic=\"" + std::to_string(i) + "\">\r\n";
        for (int d = 0; d < 40; ++d)
            content += "<Doklad Cislo=\"" + std::to_string(i * 100 + d) + "\" Zaplaceno=\"" +
                       std::to_string((i * 37 + d * 11) % 5000) + ".00\" Obaly=\"" + std::to_string(d % 7) + "\"/>\r\n";
        uploads.push_back(content + "</Vysledky>\r\n");
    }

    // The server, its log in the data directory.
    int out[2];
    // The pipe carries the server's stdout, whose first line gives the listening port.
    if (::pipe(out) != 0)
        return 1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::string log = (dir / "server.log").string();
        std::FILE* err = std::freopen(log.c_str(), "w", stderr);
        (void)err;
        // "--port 0" leaves the choice of port to the server. execv does no PATH search, and
        // status 127 marks a failed exec.
        std::vector<std::string> args = {s.server, "--data", dir.string(), "--listen", "127.0.0.1", "--port", "0"};
        args.insert(args.end(), s.serverArgs.begin(), s.serverArgs.end());
        std::vector<char*> argv2;
        for (auto& x : args)
            argv2.push_back(x.data());
        argv2.push_back(nullptr);
        ::execv(argv2[0], argv2.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    // Up to 100 polls of 100 ms, about 10 s, wait for one full line; a read of 0 bytes, once the
    // child has closed its end, ends the wait early.
    for (int i = 0; i < 100 && line.find('\n') == std::string::npos; ++i) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[256];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
        std::fprintf(stderr, "the server did not start: %s\n", line.c_str());
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return 1;
    }
    const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));

    // run is called only on this thread, so all coroutines and handlers share one thread.
    asio::io_context io(1);
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(s.timeLimit);
    Load load(io, port, s, end);
    load.sheets = sheets;
    load.uploads = uploads;

    // The holders first, so the drivers meet a server that is already held.
    for (int i = 0; i < s.idle; ++i)
        asio::co_spawn(io, load.idleClient(blockAddress(1, i % s.idleAddresses)), asio::detached);
    // Even-numbered trickling clients trickle after logging in; odd-numbered ones trickle the
    // login response.
    for (int i = 0; i < s.trickleOne; ++i)
        asio::co_spawn(io, load.trickleClient("127.0.0.2", i % 2 == 0), asio::detached);
    for (int i = 0; i < s.trickleMany; ++i)
        asio::co_spawn(io, load.trickleClient(blockAddress(3, i), i % 2 == 0), asio::detached);
    // The 3 s before the drivers start give the holders time to connect; heldAtStart records the
    // server's descriptors at that moment.
    asio::steady_timer settle(io, 3s);
    long peakRss = 0, peakThreads = 0, peakFds = 0, heldAtStart = 0;
    Clock::time_point driversStart, driversEnd;
    int workersLeft = s.concurrency;
    settle.async_wait([&](const std::error_code&) {
        heldAtStart = openDescriptors(pid);
        driversStart = Clock::now();
        for (int w = 0; w < s.concurrency; ++w)
            asio::co_spawn(io, load.driverWorker(w, s.concurrency), [&](std::exception_ptr) {
                if (--workersLeft == 0) {
                    driversEnd = Clock::now();
                    load.stop = true;
                    io.stop();
                }
            });
    });
    // Samples the server every 100 ms (descriptors every second).
    asio::steady_timer sampler(io);
    int tick = 0;
    // Each sample re-arms the timer for another 100 ms; every tenth sample also counts
    // descriptors. Reaching end stops everything, so the run is bounded even if drivers are
    // unfinished.
    std::function<void()> sample = [&] {
        peakRss = std::max(peakRss, procStatus(pid, "VmRSS"));
        peakThreads = std::max(peakThreads, procStatus(pid, "Threads"));
        if (++tick % 10 == 0)
            peakFds = std::max(peakFds, openDescriptors(pid));
        if (Clock::now() >= end) {
            load.stop = true;
            io.stop();
            return;
        }
        sampler.expires_after(100ms);
        sampler.async_wait([&](const std::error_code& ec) {
            if (!ec)
                sample();
        });
    };
    sample();
    io.run();
    // When the time limit ended the run, no worker set driversEnd, so the time actually spent is
    // used instead.
    if (driversEnd == Clock::time_point{})
        driversEnd = Clock::now();

    // VmHWM is read while the server still runs; the log is later searched for its last "status: "
    // line.
    const long hwm = procStatus(pid, "VmHWM");
    ::kill(pid, SIGUSR1);
    ::usleep(200000);
    ::kill(pid, SIGTERM);
    int status = 0;
    // The exit is awaited for up to 100 × 100 ms, about 10 s.
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        ::usleep(100000);

    // Every upload must be in the inbox with its bytes.
    int storedCorrect = 0;
    for (int i = 0; i < s.drivers; ++i) {
        std::ifstream in(dir / "inbox" / ("Rozp" + std::to_string(i + 1) + ".XPR"), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing file leaves the stream failed, so it does not count as stored.
        if (in && content == uploads[static_cast<std::size_t>(i)])
            ++storedCorrect;
    }
    std::string statusLine;
    {
        std::ifstream log(dir / "server.log");
        std::string l;
        while (std::getline(log, l))
            if (l.rfind("status: ", 0) == 0)
                statusLine = l;
    }

    const Results& r = load.results;
    // The rate covers only the driver phase, from the start of the drivers to the last worker's
    // end, not the settling time.
    const double seconds = std::chrono::duration<double>(driversEnd - driversStart).count();
    std::printf("drivers %d (concurrency %d); held: idle %d over %d addresses, trickling %d from 127.0.0.2 and %d "
                "from their own addresses\n",
                s.drivers, s.concurrency, s.idle, s.idleAddresses, s.trickleOne, s.trickleMany);
    std::printf("genuine transfers: %zu done in %.1f s = %.1f transfers/s; failed %d\n", r.latencies.size(), seconds,
                seconds > 0 ? static_cast<double>(r.latencies.size()) / seconds : 0.0, r.failed);
    for (const auto& [what, count] : r.failures)
        std::printf("  failed: %s x %d\n", what.c_str(), count);
    std::printf("correct: downloads %d of %d, uploads answered %d, stored byte-correct %d of %d\n", r.downloadsCorrect,
                s.drivers, r.uploadsAnswered, storedCorrect, s.drivers);
    std::printf("latency of a transfer (connect to last answer): p50 %.3f s, p95 %.3f s, p99 %.3f s, max %.3f s\n",
                percentile(r.latencies, 0.50), percentile(r.latencies, 0.95), percentile(r.latencies, 0.99),
                percentile(r.latencies, 1.0));
    std::printf("holders: idle connections opened %ld (closed by the server %ld), trickling opened %ld (closed %ld)\n",
                r.idleOpened, r.idleClosedByServer, r.trickleOpened, r.trickleClosedByServer);
    std::printf("server: descriptors open when the drivers started %ld, peak %ld; peak RSS %.1f MB (VmHWM %.1f MB); "
                "peak threads %ld\n",
                heldAtStart, peakFds, static_cast<double>(peakRss) / 1024.0, static_cast<double>(hwm) / 1024.0,
                peakThreads);
    std::printf("server %s\n", statusLine.c_str());
    std::printf("server exit: %s\n", WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "clean" : "NOT clean");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    // The idle and trickling results are only printed; the exit status depends on downloads,
    // stored uploads and failures alone.
    const bool allCorrect = r.downloadsCorrect == s.drivers && storedCorrect == s.drivers && r.failed == 0;
    return allCorrect ? 0 : 1;
}
