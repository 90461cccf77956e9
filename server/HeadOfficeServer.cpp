// The event loop of rozpisky-server: accepting under the connection limits, the status line, the signals
// and the orderly stop.
#include "HeadOfficeServer.h"

#include "ServerLog.h"

#include <csignal>
#include <sys/resource.h>

namespace rozpisky::server {

namespace {

using Clock = std::chrono::steady_clock;

// Descriptors kept free beside the connections: the listener, the log, files being read or written.
constexpr rlim_t kSpareDescriptors = 64;

// Raises the descriptor limit to its hard limit and lowers the connection cap when that is still too
// small for it.
ServerOptions fitted(ServerOptions options) {
    // When the limit cannot be read the options stay unchanged.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return options;
    // The soft limit is raised to the hard one; when setrlimit fails the old limit is kept for the
    // check below.
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    // For example, a limit of 1024 with maxConnections 2000 wants 2064 and lowers the cap to 960;
    // a limit of 65 or less leaves a cap of 1.
    const rlim_t wanted = static_cast<rlim_t>(options.maxConnections) + kSpareDescriptors;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        int fits = limit.rlim_cur > kSpareDescriptors + 1 ? static_cast<int>(limit.rlim_cur - kSpareDescriptors) : 1;
        logLine("warning: " + std::to_string(limit.rlim_cur) + " descriptors allowed (ulimit -n): at most " +
                std::to_string(fits) + " connections instead of " + std::to_string(options.maxConnections));
        options.maxConnections = fits;
    }
    return options;
}

// The listening endpoint: a numeric IPv4 or IPv6 address, else the first IPv4 address of a host name.
asio::ip::tcp::endpoint listenEndpoint(asio::io_context& io, const std::string& address, std::uint16_t port) {
    std::error_code ec;
    // A numeric address skips the resolver, so an IPv6 listener is only reached through a numeric
    // address.
    auto numeric = asio::ip::make_address(address, ec);
    if (!ec)
        return {numeric, port};
    asio::ip::tcp::resolver resolver(io);
    auto results = resolver.resolve(asio::ip::tcp::v4(), address, std::to_string(port), ec);
    if (ec || results.empty())
        throw std::runtime_error("cannot resolve listen address " + address + ": " + ec.message());
    return results.begin()->endpoint();
}

std::string addressText(const asio::ip::address& address) {
    // An IPv4 client reached through an IPv6 socket is shown in IPv4 form, so it gets the same
    // per-address key it would have on an IPv4 listener.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

} // namespace

// table_ and settings_ use options_, the fitted options, so a cap lowered by fitted() is the one
// admissions obey.
HeadOfficeServer::HeadOfficeServer(const ServerOptions& options)
    : options_(fitted(options)), data_(options.dataDir), table_(options_.maxPerAddress, options_.maxConnections) {
    settings_.data = &data_;
    settings_.maxUpload = options_.maxUpload;
    settings_.idleTimeout = std::chrono::seconds(options_.idleTimeoutSeconds);
    settings_.loginTimeout = std::chrono::seconds(options_.loginTimeoutSeconds);
    settings_.transferTime = std::chrono::seconds(options_.transferTimeSeconds);
    settings_.minRate = options_.minRate;

    // Resolve, bind and listen failures throw out of the constructor.
    auto endpoint = listenEndpoint(io_, options_.listenAddress, options_.port);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    // Taken from here on, so a signal that comes before run() is served by it rather than ending the process.
    stopSignals_.add(SIGINT);
    stopSignals_.add(SIGTERM);
    statusSignal_.add(SIGUSR1);
}

HeadOfficeServer::~HeadOfficeServer() {
    files_.join();
}

bool HeadOfficeServer::run() {
    // Only a delivered signal stops the server; the cancellation from stop() arrives with an error
    // and is ignored.
    stopSignals_.async_wait([this](const std::error_code& ec, int) {
        if (!ec)
            stop();
    });
    waitForStatusSignal();
    scheduleStatus();
    asio::co_spawn(io_, acceptLoop(), asio::detached);
    // run() returns once io_ has no work left, after stop() and the end of every session, or when
    // the stop timer calls io_.stop(), in which case clean_ is false.
    io_.run();
    return clean_;
}

asio::awaitable<void> HeadOfficeServer::acceptLoop() {
    asio::steady_timer pause(io_);
    while (!stopping_) {
        std::error_code ec;
        // redirect_error keeps accept errors from throwing out of the coroutine.
        asio::ip::tcp::socket socket = co_await acceptor_.async_accept(asio::redirect_error(asio::use_awaitable, ec));
        // After stop() closes the acceptor the pending accept completes with an error; this check
        // ends the loop before it is treated as a failure.
        if (stopping_)
            break;
        if (ec) {
            // Out of descriptors or memory: the pending connection stays queued; wait instead of spinning.
            if (ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space ||
                ec == asio::error::no_memory || ec.value() == ENFILE) {
                logRefusal("accept failed: " + ec.message());
                pause.expires_after(std::chrono::milliseconds(100));
                co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            }
            // Other errors, such as a client that reset before the accept, move straight on to the
            // next accept.
            continue;
        }
        take(std::move(socket));
    }
}

void HeadOfficeServer::take(asio::ip::tcp::socket socket) {
    std::error_code ec;
    auto remote = socket.remote_endpoint(ec);
    if (ec)
        return; // the client is gone already
    const std::string address = addressText(remote.address());
    const std::string peer = address + ":" + std::to_string(remote.port());
    ConnectionTable::Admission admission = table_.admit(address);
    if (admission.verdict == ConnectionTable::Verdict::AddressFull) {
        ++status_.refusedAddress;
        logRefusal(peer + " refused: " + std::to_string(options_.maxPerAddress) + " connections from " + address +
                   " already open");
        return; // the socket closes as it goes
    }
    if (admission.verdict == ConnectionTable::Verdict::Full) {
        ++status_.refusedFull;
        logRefusal(peer + " refused: " + std::to_string(options_.maxConnections) + " connections open, all logged in");
        return;
    }
    // The victim is passed to closing() before table_.add(), as the table requires, so it no
    // longer counts against the limits when the new connection is counted.
    if (admission.evict) {
        ++status_.evicted;
        table_.closing(*admission.evict);
        auto victim = sessions_.find(*admission.evict);
        if (victim != sessions_.end())
            victim->second->close("closed for a newer connection");
    }
    // A failure to set no_delay is ignored; the connection is taken anyway.
    socket.set_option(asio::ip::tcp::no_delay(true), ec);
    const std::uint64_t id = nextId_++;
    auto session = std::make_shared<ClientSession>(std::move(socket), peer, id, *this);
    // The table entry and the sessions_ entry exist before start(), so the session's later
    // loggedIn() and ended() reports find them.
    table_.add(id, address);
    sessions_.emplace(id, session);
    ++status_.connections;
    session->start();
}

void HeadOfficeServer::loggedIn(ClientSession& session) {
    ++status_.logins;
    table_.loggedIn(session.id());
}

void HeadOfficeServer::ended(ClientSession& session) {
    table_.remove(session.id());
    sessions_.erase(session.id()); // may destroy the session: nothing of it is touched after this
    // When the last session ends during a stop, the stop timer is cancelled so io_.run() can
    // return at once with clean_ still true.
    if (stopping_ && sessions_.empty())
        stopTimer_.cancel();
}

void HeadOfficeServer::logRefusal(const std::string& line) {
    auto now = Clock::now();
    // At most one refusal line per second; refusals inside that second are only counted and
    // reported on the next line that is written, for example three skipped refusals add "(3 more
    // refused ...)" to it.
    if (now - lastRefusalLog_ < std::chrono::seconds(1)) {
        ++unloggedRefusals_;
        return;
    }
    lastRefusalLog_ = now;
    std::string more;
    if (unloggedRefusals_ > 0)
        more = " (" + std::to_string(unloggedRefusals_) + " more refused without a line before this one)";
    unloggedRefusals_ = 0;
    logLine(line + more);
}

// The wait re-arms itself after each signal; the cancellation in stop() ends the chain.
void HeadOfficeServer::waitForStatusSignal() {
    statusSignal_.async_wait([this](const std::error_code& ec, int) {
        if (ec || stopping_)
            return;
        logStatus();
        waitForStatusSignal();
    });
}

void HeadOfficeServer::scheduleStatus() {
    statusTimer_.expires_after(std::chrono::seconds(options_.statusIntervalSeconds));
    statusTimer_.async_wait([this](const std::error_code& ec) {
        if (ec || stopping_)
            return;
        logStatus();
        scheduleStatus();
    });
}

void HeadOfficeServer::logStatus() {
    logLine(status_.line(table_.open(), table_.loggedInCount()));
}

void HeadOfficeServer::stop() {
    // Repeated calls, by signal or otherwise, do nothing after the first.
    if (stopping_)
        return;
    stopping_ = true;
    std::error_code ignored;
    acceptor_.close(ignored);
    statusTimer_.cancel();
    statusSignal_.cancel();
    stopSignals_.cancel();
    logStatus();
    // Closing a session may end it at once and change the map, so close a copy.
    std::vector<std::shared_ptr<ClientSession>> open;
    for (auto& [id, session] : sessions_)
        open.push_back(session);
    for (auto& session : open)
        session->close("server stopping");
    // When every session ended during its close() no timer is needed and run() returns once the
    // remaining work drains.
    if (sessions_.empty())
        return;
    stopTimer_.expires_after(std::chrono::seconds(5));
    // Sessions still open after 5 seconds are abandoned: clean_ turns false and io_.stop() ends
    // run(); the cancel from ended() arrives as an error and changes nothing.
    stopTimer_.async_wait([this](const std::error_code& ec) {
        if (ec || sessions_.empty())
            return;
        clean_ = false;
        io_.stop();
    });
}

} // namespace rozpisky::server
