// The server's side of the head-office protocol for one connection.
#include "ClientSession.h"

#include "ClientRequest.h"
#include "HeadOfficeServer.h"
#include "InboxFile.h"
#include "ServerLog.h"
#include "UserList.h"
#include "transfer/LoginDigest.h"

#include <fstream>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <optional>
#include <stdexcept>

namespace rozpisky::server {

namespace {

// Each reply is one digit and a NUL; the explicit length keeps the NUL inside the view.
constexpr std::string_view kAccepted{"0\0", 2};
constexpr std::string_view kRefused{"1\0", 2};
// A login message or a request is taken from one read of at most this many bytes.
constexpr std::size_t kMessageLimit = 4096;
// Downloads read and uploads receive in pieces of this size, each file step running on the file
// threads.
constexpr std::size_t kChunk = 64 * 1024;

// A fresh challenge: 32 hexadecimal digits from the system's random source, then NUL.
std::string newChallenge() {
    // 16 random bytes give 32 hex digits; a failure throws, which serve logs before the connection
    // ends.
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1)
        throw std::runtime_error("no random bytes for a challenge");
    static const char digits[] = "0123456789abcdef";
    std::string challenge;
    for (unsigned char b : random) {
        challenge.push_back(digits[b >> 4]);
        challenge.push_back(digits[b & 15]);
    }
    // The NUL is part of the string that is sent and of the string given to OdpovedNaVyzvu.
    challenge.push_back('\0');
    return challenge;
}

// CRYPTO_memcmp takes the same time wherever the bytes differ; only a length mismatch returns
// early.
bool sameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A file of the outbox opened for a download, read on the file threads.
struct OutboxRead {
    std::filesystem::path path;
    std::ifstream in;
    std::uint64_t size = 0;
};

} // namespace

// The login deadline starts when the session is built, so time before start counts against it.
ClientSession::ClientSession(asio::ip::tcp::socket socket, std::string peer, std::uint64_t id, HeadOfficeServer& server)
    : socket_(std::move(socket)), watchdog_(socket_.get_executor()), peer_(std::move(peer)), id_(id), server_(server),
      settings_(server.settings()) {
    loginDeadline_ = Clock::now() + settings_.loginTimeout;
}

// serve holds its own shared_ptr, so the session lives until its coroutine ends, whoever else
// drops it.
void ClientSession::start() {
    armWatchdog(loginDeadline_);
    asio::co_spawn(socket_.get_executor(), serve(shared_from_this()), asio::detached);
}

void ClientSession::close(const std::string& reason) {
    if (closeReason_.empty())
        closeReason_ = reason;
    // Only the waits are cancelled here: the session leaves what it did in order (an upload's temporary
    // file is removed) before the socket is closed at its end, so a client that sees the close sees it
    // done. No read or write starts after this.
    std::error_code ignored;
    // Pending reads and writes end with operation_aborted; since closeReason_ is set, receiveInto
    // then returns 0 and send throws.
    socket_.cancel(ignored);
}

// Normal returns and exceptions both reach the cleanup below; ended_ is set first so that a
// watchdog handler still queued neither closes nor re-arms.
asio::awaitable<void> ClientSession::serve(std::shared_ptr<ClientSession> self) {
    try {
        if (co_await self->login())
            co_await self->serveRequest();
    } catch (const std::exception& e) {
        self->log(std::string("error: ") + e.what() + self->closedBecause());
    } catch (...) {
        self->log("error");
    }
    self->ended_ = true;
    std::error_code ignored;
    self->watchdog_.cancel();
    self->socket_.shutdown(asio::socket_base::shutdown_both, ignored);
    self->socket_.close(ignored);
    // The server hears of the end only after the socket is closed.
    self->server_.ended(*self);
}

template <typename Work> auto ClientSession::onFiles(Work work) -> asio::awaitable<decltype(work())> {
    using Result = decltype(work());
    // Not a coroutine itself: the work is handed to the file threads by an initiation, and its result (or
    // exception) comes back as the completion of an operation on this session's executor.
    auto initiation = [files = server_.files().get_executor()](auto handler, Work w) {
        // The work guard keeps the session's executor from running out of work while the job is on
        // the file threads.
        auto guard = asio::make_work_guard(asio::get_associated_executor(handler));
        asio::post(files, [handler = std::move(handler), guard = std::move(guard), w = std::move(w)]() mutable {
            std::exception_ptr error;
            // Result is built empty before the work runs, so it must be default-constructible and
            // movable.
            Result result{};
            try {
                result = w();
            } catch (...) {
                error = std::current_exception();
            }
            auto executor = guard.get_executor();
            // The result is posted back to the session's executor, so the coroutine resumes there
            // and never on a file thread.
            asio::post(executor, [handler = std::move(handler), error, result = std::move(result)]() mutable {
                std::move(handler)(error, std::move(result));
            });
        });
    };
    // With use_awaitable, a non-null exception_ptr in the completion is rethrown at the caller's
    // co_await.
    return asio::async_initiate<const asio::use_awaitable_t<>, void(std::exception_ptr, Result)>(
        std::move(initiation), asio::use_awaitable, std::move(work));
}

asio::awaitable<bool> ClientSession::login() {
    // An empty first message means the peer closed, the read failed or a deadline closed the
    // session.
    std::string first = co_await receiveMessage(kMessageLimit);
    if (first.empty()) {
        log("closed before login" + closedBecause());
        co_return false;
    }
    // The user list is read from disk for each connection on the file threads, so a changed file
    // applies to the next login.
    auto loadUsers = [file = settings_.data->usersFile()] { return UserList::load(file); };
    const UserList users = co_await onFiles(std::move(loadUsers));
    if (ClientRequest::loginOf(first) == ClientRequest::Login::Challenge) {
        const std::string challenge = newChallenge();
        co_await send(challenge);
        std::string digest;
        if (!co_await receiveUntilSize(digest, 16)) {
            log("login abandoned (challenge)" + closedBecause());
            co_return false;
        }
        digest.resize(16);
        // Each user is tried until one digest matches, so the digest alone picks the user; if two
        // users match, the earlier in the list wins.
        for (const auto& [name, password] : users.entries()) {
            if (sameBytes(OdpovedNaVyzvu(challenge, name, password), digest)) {
                user_ = name;
                break;
            }
        }
        if (!user_.empty())
            server_.loggedIn(*this); // counts as logged in before the answer, so it is never evicted after it
        co_await send(user_.empty() ? kRefused : kAccepted);
        if (user_.empty()) {
            ++server_.status().loginsRefused;
            log("login refused (challenge)");
        }
        co_return !user_.empty();
    }
    // Plain variant: the name is answered alike whether it exists, so refusals do not reveal users.
    co_await send(kAccepted);
    std::string password = co_await receiveMessage(kMessageLimit);
    if (password.empty()) {
        log("login abandoned (plain)" + closedBecause());
        co_return false;
    }
    // An unknown name has no expected password and is refused in the same way as a wrong password.
    auto expected = users.password(first);
    bool ok = expected && sameBytes(*expected, password);
    if (ok) {
        user_ = first;
        server_.loggedIn(*this);
    }
    co_await send(ok ? kAccepted : kRefused);
    if (!ok) {
        ++server_.status().loginsRefused;
        log("login refused (plain) for user \"" + printable(first, 40) + "\"");
    }
    co_return ok;
}

asio::awaitable<void> ClientSession::serveRequest() {
    // The request (an upload header may come in pieces) must be complete within the transfer time of the
    // login; the transfer then gets its own deadline.
    transferDeadline_ = Clock::now() + settings_.transferTime;
    deadlinesChanged();
    std::string request = co_await receiveMessage(kMessageLimit);
    if (request.empty()) {
        log("no request" + closedBecause());
        co_return;
    }
    const ClientRequest::Kind kind = ClientRequest::kindOf(request);
    if (kind == ClientRequest::Kind::Download) {
        co_await download(std::move(request));
        co_return;
    }
    if (kind == ClientRequest::Kind::Upload) {
        // The header ends with NUL; bytes after it are the start of the content.
        while (request.find('\0') == std::string::npos && request.size() < kMessageLimit) {
            std::string more = co_await receiveMessage(kMessageLimit - request.size());
            if (more.empty())
                break;
            request += more;
        }
        std::optional<ClientRequest::UploadMessage> message = ClientRequest::splitUpload(request);
        // A header that reaches 4096 bytes without a NUL, or a connection that ends before the
        // NUL, is refused.
        if (!message) {
            ++server_.status().uploadsRefused;
            co_await send(kRefused);
            log("SENDFILE refused: header without NUL");
            co_return;
        }
        co_await upload(message->header, std::move(message->contentStart));
        co_return;
    }
    log("unknown request \"" + printable(request, 40) + "\"");
}

asio::awaitable<void> ClientSession::download(std::string request) {
    const ClientRequest::Download asked = ClientRequest::download(request);
    const std::string name = asked.name;
    const bool deleteAfter = asked.deleteAfter;
    const std::string shown = "GETXMLFILE " + printable(name);
    // An invalid name gets the same "0\0" reply as a missing file, so the client cannot tell the
    // two apart.
    if (!DataDirectory::validName(name)) {
        co_await send(kAccepted); // size 0: no such file
        log(shown + ": refused name");
        co_return;
    }
    // Shared with the file threads; each step runs there while this coroutine waits.
    auto file = std::make_shared<OutboxRead>();
    auto open = [file, name, data = settings_.data] {
        auto path = data->findOutboxFile(name);
        if (!path)
            return false;
        file->path = *path;
        file->in.open(*path, std::ios::binary);
        if (!file->in)
            return false;
        file->in.seekg(0, std::ios::end);
        // The size is fixed at open: if the file grows later, only this many bytes are sent; if it
        // shrinks, the loop stops early.
        file->size = static_cast<std::uint64_t>(file->in.tellg());
        file->in.seekg(0);
        return true;
    };
    bool found = co_await onFiles(std::move(open));
    if (!found) {
        co_await send(kAccepted);
        log(shown + ": not found");
        co_return;
    }
    const std::uint64_t size = file->size;
    startTransfer(size);
    // The reply is the decimal size and a NUL, e.g. "1520\0", followed by exactly that many bytes.
    std::string reply = std::to_string(size);
    reply.push_back('\0');
    co_await send(reply);
    auto chunk = std::make_shared<std::string>();
    std::uint64_t sent = 0;
    while (sent < size) {
        // A size of 150000 is read as 65536, 65536 and 18928 bytes.
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - sent));
        auto read = [file, chunk, want] {
            chunk->resize(want);
            file->in.read(chunk->data(), static_cast<std::streamsize>(want));
            return static_cast<std::size_t>(file->in.gcount());
        };
        std::size_t got = co_await onFiles(std::move(read));
        // gcount 0 means the file ended early; the count of downloads and the deletion are then
        // skipped.
        if (got == 0)
            break;
        co_await send(std::string_view(chunk->data(), got));
        sent += got;
    }
    if (sent < size) {
        log(shown + ": file shrank, sent " + std::to_string(sent) + " of " + std::to_string(size) + " bytes");
        co_return;
    }
    ++server_.status().downloads;
    std::string outcome = shown + ": sent " + std::to_string(size) + " bytes";
    if (deleteAfter) {
        // The stream is closed before removal, and a failure is reported as text rather than
        // thrown.
        auto remove = [file] {
            file->in.close();
            std::error_code ec;
            std::filesystem::remove(file->path, ec);
            return ec ? ec.message() : std::string();
        };
        std::string failure = co_await onFiles(std::move(remove));
        outcome += failure.empty() ? ", deleted" : ", delete failed: " + failure;
    }
    log(outcome);
}

asio::awaitable<void> ClientSession::upload(const std::string& header, std::string content) {
    const std::optional<ClientRequest::UploadHeader> parsed = ClientRequest::uploadHeader(header);
    const std::string name = parsed ? parsed->name : std::string();
    const std::string shown = "SENDFILE " + printable(name);
    std::string reason;
    // The checks run in order and only the first failure becomes the reason.
    if (!parsed)
        reason = "bad header \"" + printable(header, 60) + "\"";
    else if (!DataDirectory::validName(name))
        reason = "refused name";
    else if (parsed->size > settings_.maxUpload)
        reason = "size " + std::to_string(parsed->size) + " above the limit " + std::to_string(settings_.maxUpload);
    if (!reason.empty()) {
        ++server_.status().uploadsRefused;
        co_await send(kRefused);
        log(shown + ": " + reason);
        co_return;
    }
    const std::uint64_t size = parsed->size;
    const std::uint64_t checksum = parsed->checksum;
    // The transfer deadline is set before the answer, so the whole upload is bounded from here on.
    startTransfer(size);
    co_await send(kAccepted);

    // The temporary file is created, written, committed and released on the file threads only; it is
    // released (and removed unless committed) before the connection ends.
    auto create = [inbox = settings_.data->inbox()] { return std::make_shared<InboxFile>(inbox); };
    std::shared_ptr<InboxFile> file = co_await onFiles(std::move(create));
    // An exception from receiveUpload, such as a send on a closed connection, is held so the file
    // is released on the file threads first and then rethrown to serve.
    std::exception_ptr error;
    try {
        co_await receiveUpload(file, shown, name, size, checksum, std::move(content));
    } catch (...) {
        error = std::current_exception();
    }
    // The session's reference to the file is dropped on a file thread rather than here.
    auto release = [file = std::move(file)]() mutable {
        file.reset();
        return true;
    };
    co_await onFiles(std::move(release));
    if (error)
        std::rethrow_exception(error);
}

asio::awaitable<void> ClientSession::receiveUpload(std::shared_ptr<InboxFile> file, std::string shown, std::string name,
                                                   std::uint64_t size, std::uint64_t checksum, std::string content) {
    // Bytes beyond the announced size are dropped.
    content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(content.size(), size)));
    std::uint64_t taken = content.size();
    // The first bytes are appended even when none came with the header.
    auto appendFirst = [file, bytes = std::move(content)] {
        file->append(bytes);
        return true;
    };
    co_await onFiles(std::move(appendFirst));
    std::string chunk(kChunk, '\0');
    while (taken < size) {
        // Each read takes at most 64 KiB into the reused chunk.
        std::size_t n = co_await receiveInto(chunk);
        if (n == 0) {
            log(shown + ": incomplete, " + std::to_string(taken) + " of " + std::to_string(size) + " bytes" +
                closedBecause());
            co_return;
        }
        // A size of 100000 with 65536 bytes taken and 65536 bytes read uses 34464 and drops the
        // rest.
        std::size_t use = static_cast<std::size_t>(std::min<std::uint64_t>(n, size - taken));
        taken += use;
        auto append = [file, bytes = chunk.substr(0, use)] {
            file->append(bytes);
            return true;
        };
        co_await onFiles(std::move(append));
    }
    // A mismatch leaves the file uncommitted, so releasing it in upload removes it.
    if (file->checksum() != checksum) {
        ++server_.status().uploadsRefused;
        co_await send(kRefused);
        log(shown + ": checksum " + std::to_string(file->checksum()) + " does not match " + std::to_string(checksum));
        co_return;
    }
    auto commit = [file, name] { return file->commit(name); };
    // commit returns the stored name, which is logged and may differ from the name sent.
    std::string stored = co_await onFiles(std::move(commit));
    ++server_.status().uploads;
    co_await send(kAccepted);
    log(shown + ": stored " + std::to_string(size) + " bytes as " + printable(stored));
}

// No read starts after close; each single read is bounded by a fresh idle deadline.
asio::awaitable<std::size_t> ClientSession::receiveInto(std::string& buffer) {
    if (!closeReason_.empty())
        co_return 0;
    std::error_code ec;
    idleDeadline_ = Clock::now() + settings_.idleTimeout;
    deadlinesChanged();
    std::size_t n =
        co_await socket_.async_read_some(asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, ec));
    // Setting max disarms the idle deadline. The watchdog keeps its earlier time, and when it
    // fires it re-arms for whatever is then earliest.
    idleDeadline_ = Clock::time_point::max();
    if (ec || !closeReason_.empty())
        co_return 0;
    server_.status().bytesIn += n;
    co_return n;
}

// Messages have no framing: one message is whatever one read returns, up to max bytes, and 0 bytes
// means the connection ended.
asio::awaitable<std::string> ClientSession::receiveMessage(std::size_t max) {
    std::string buffer(max, '\0');
    std::size_t n = co_await receiveInto(buffer);
    buffer.resize(n);
    co_return buffer;
}

// Asking for count - text.size() means the result never grows past count.
asio::awaitable<bool> ClientSession::receiveUntilSize(std::string& text, std::size_t count) {
    while (text.size() < count) {
        std::string more = co_await receiveMessage(count - text.size());
        if (more.empty())
            co_return false;
        text += more;
    }
    co_return true;
}

// Failures throw instead of returning; bytesOut also counts the bytes of a write that failed
// partway.
asio::awaitable<void> ClientSession::send(std::string_view bytes) {
    if (!closeReason_.empty())
        throw std::runtime_error("send: connection closed");
    std::error_code ec;
    idleDeadline_ = Clock::now() + settings_.idleTimeout;
    deadlinesChanged();
    std::size_t n = co_await asio::async_write(socket_, asio::buffer(bytes.data(), bytes.size()),
                                               asio::redirect_error(asio::use_awaitable, ec));
    idleDeadline_ = Clock::time_point::max();
    server_.status().bytesOut += n;
    if (ec)
        throw std::runtime_error("send: " + ec.message());
}

// With minRate 1000 bytes/s, a size of 150000 adds 150 s to transferTime; the integer division
// rounds down.
void ClientSession::startTransfer(std::uint64_t size) {
    auto seconds = std::chrono::seconds(size / settings_.minRate);
    transferDeadline_ = Clock::now() + settings_.transferTime + seconds;
    deadlinesChanged();
}

// The login deadline counts only while no user is logged in. The comparisons are strict, so on a
// tie the earlier check wins, in the order login, idle, transfer.
ClientSession::Clock::time_point ClientSession::earliest(Deadline* which) const {
    Clock::time_point t = Clock::time_point::max();
    Deadline d = Deadline::None;
    if (user_.empty() && loginDeadline_ < t)
        t = loginDeadline_, d = Deadline::Login;
    if (idleDeadline_ < t)
        t = idleDeadline_, d = Deadline::Idle;
    if (transferDeadline_ < t)
        t = transferDeadline_, d = Deadline::Transfer;
    if (which)
        *which = d;
    return t;
}

// The watchdog is re-armed only when a deadline moves earlier; later deadlines are picked up when
// it fires.
void ClientSession::deadlinesChanged() {
    Clock::time_point next = earliest(nullptr);
    if (next < armedFor_)
        armWatchdog(next);
}

// A session that has ended, or a time of max, arms nothing.
void ClientSession::armWatchdog(Clock::time_point when) {
    if (ended_ || when == Clock::time_point::max())
        return;
    armedFor_ = when;
    // Re-arming cancels the wait before; that wait's handler sees operation_aborted and does nothing.
    watchdog_.expires_at(when);
    watchdog_.async_wait([self = shared_from_this()](const std::error_code& ec) {
        if (ec != asio::error::operation_aborted)
            self->watchdogFired();
    });
}

// Resetting armedFor_ lets the next deadlinesChanged arm again for any time.
void ClientSession::watchdogFired() {
    armedFor_ = Clock::time_point::max();
    if (ended_ || !closeReason_.empty())
        return;
    Deadline which;
    Clock::time_point next = earliest(&which);
    // A deadline that moved later since the watchdog was armed makes it re-arm for the new
    // earliest time instead of closing.
    if (next > Clock::now()) {
        armWatchdog(next);
        return;
    }
    ServerStatus& s = server_.status();
    switch (which) {
    case Deadline::Login:
        ++s.loginTimeouts;
        close("login time-out");
        break;
    case Deadline::Idle:
        ++s.idleTimeouts;
        close("idle time-out");
        break;
    case Deadline::Transfer:
        ++s.transferTimeouts;
        close("transfer time-out");
        break;
    case Deadline::None:
        break;
    }
}

// A session closed for idleness gives " (idle time-out)".
std::string ClientSession::closedBecause() const {
    return closeReason_.empty() ? std::string() : " (" + closeReason_ + ")";
}

// The user name is cut to 40 printable characters and left out before login.
void ClientSession::log(const std::string& what) const {
    logLine(peer_ + (user_.empty() ? "" : " " + printable(user_, 40)) + " " + what);
}

} // namespace rozpisky::server
