// The server's side of the head-office protocol for one connection.
#include "ClientSession.h"

#include "InboxFile.h"
#include "ServerLog.h"
#include "UserList.h"
#include "transfer/LoginDigest.h"

#include <charconv>
#include <fstream>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <optional>
#include <stdexcept>

namespace rozpisky::server {

namespace {

constexpr std::string_view kLoginRequest = "$$$LOGIN$$$";
constexpr std::string_view kAccepted{"0\0", 2};
constexpr std::string_view kRefused{"1\0", 2};
constexpr std::string_view kDownload = "GETXMLFILE: ";
constexpr std::string_view kUpload = "SENDFILE: ";
constexpr std::string_view kDeleteFlag = " /DELETE";
constexpr std::size_t kMessageLimit = 4096;
constexpr std::size_t kChunk = 64 * 1024;

// A fresh challenge: 32 hexadecimal digits from the system's random source, then NUL.
std::string newChallenge() {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1)
        throw std::runtime_error("no random bytes for a challenge");
    static const char digits[] = "0123456789abcdef";
    std::string challenge;
    for (unsigned char b : random) {
        challenge.push_back(digits[b >> 4]);
        challenge.push_back(digits[b & 15]);
    }
    challenge.push_back('\0');
    return challenge;
}

bool sameBytes(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::uint64_t> readDigits(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

void ClientSession::run() noexcept {
    try {
        if (login())
            serveRequest();
    } catch (const std::exception& e) {
        log(std::string("error: ") + e.what());
    } catch (...) {
        log("error");
    }
}

bool ClientSession::login() {
    std::string first = receiveMessage(kMessageLimit);
    if (first.empty()) {
        log("closed before login");
        return false;
    }
    const UserList users = UserList::load(settings_.data->usersFile());
    if (first == kLoginRequest) {
        const std::string challenge = newChallenge();
        send(challenge);
        std::string digest;
        if (!receiveUntilSize(digest, 16)) {
            log("login abandoned (challenge)");
            return false;
        }
        digest.resize(16);
        for (const auto& [name, password] : users.entries()) {
            if (sameBytes(OdpovedNaVyzvu(challenge, name, password), digest)) {
                user_ = name;
                break;
            }
        }
        send(user_.empty() ? kRefused : kAccepted);
        if (user_.empty())
            log("login refused (challenge)");
        return !user_.empty();
    }
    // Plain variant: the name is answered alike whether it exists, so refusals do not reveal users.
    send(kAccepted);
    std::string password = receiveMessage(kMessageLimit);
    auto expected = users.password(first);
    bool ok = expected && !password.empty() && sameBytes(*expected, password);
    send(ok ? kAccepted : kRefused);
    if (!ok) {
        log("login refused (plain) for user \"" + printable(first, 40) + "\"");
        return false;
    }
    user_ = first;
    return true;
}

void ClientSession::serveRequest() {
    std::string request = receiveMessage(kMessageLimit);
    if (request.empty()) {
        log("no request");
        return;
    }
    if (request.starts_with(kDownload)) {
        download(request.substr(kDownload.size()));
        return;
    }
    if (request.starts_with(kUpload)) {
        // The header ends with NUL; bytes after it are the start of the content.
        while (request.find('\0') == std::string::npos && request.size() < kMessageLimit) {
            std::string more = receiveMessage(kMessageLimit - request.size());
            if (more.empty())
                break;
            request += more;
        }
        std::size_t nul = request.find('\0');
        if (nul == std::string::npos) {
            send(kRefused);
            log("SENDFILE refused: header without NUL");
            return;
        }
        upload(request.substr(0, nul), request.substr(nul + 1));
        return;
    }
    log("unknown request \"" + printable(request, 40) + "\"");
}

void ClientSession::download(std::string name) {
    bool deleteAfter = false;
    if (name.ends_with(kDeleteFlag)) {
        deleteAfter = true;
        name.resize(name.size() - kDeleteFlag.size());
    }
    const std::string shown = "GETXMLFILE " + printable(name);
    if (!DataDirectory::validName(name)) {
        send(kAccepted); // size 0: no such file
        log(shown + ": refused name");
        return;
    }
    auto file = settings_.data->findOutboxFile(name);
    std::ifstream in;
    if (file)
        in.open(*file, std::ios::binary);
    if (!file || !in) {
        send(kAccepted);
        log(shown + ": not found");
        return;
    }
    in.seekg(0, std::ios::end);
    auto size = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    std::string reply = std::to_string(size);
    reply.push_back('\0');
    send(reply);
    std::string chunk(kChunk, '\0');
    std::uint64_t sent = 0;
    while (sent < size) {
        in.read(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(kChunk, size - sent)));
        auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0)
            break;
        send(std::string_view(chunk.data(), got));
        sent += got;
    }
    if (sent < size) {
        log(shown + ": file shrank, sent " + std::to_string(sent) + " of " + std::to_string(size) + " bytes");
        return;
    }
    std::string outcome = shown + ": sent " + std::to_string(size) + " bytes";
    if (deleteAfter) {
        std::error_code ec;
        std::filesystem::remove(*file, ec);
        outcome += ec ? ", delete failed: " + ec.message() : ", deleted";
    }
    log(outcome);
}

void ClientSession::upload(const std::string& header, std::string content) {
    // header: "SENDFILE: " TAB size TAB name TAB checksum
    std::string_view rest = std::string_view(header).substr(kUpload.size());
    std::optional<std::uint64_t> size, checksum;
    std::string name;
    if (rest.starts_with('\t')) {
        rest.remove_prefix(1);
        auto t1 = rest.find('\t');
        auto t2 = t1 == std::string_view::npos ? t1 : rest.find('\t', t1 + 1);
        if (t2 != std::string_view::npos && rest.find('\t', t2 + 1) == std::string_view::npos) {
            size = readDigits(rest.substr(0, t1));
            name = std::string(rest.substr(t1 + 1, t2 - t1 - 1));
            checksum = readDigits(rest.substr(t2 + 1));
        }
    }
    const std::string shown = "SENDFILE " + printable(name);
    std::string reason;
    if (!size || !checksum)
        reason = "bad header \"" + printable(header, 60) + "\"";
    else if (!DataDirectory::validName(name))
        reason = "refused name";
    else if (*size > settings_.maxUpload)
        reason = "size " + std::to_string(*size) + " above the limit " + std::to_string(settings_.maxUpload);
    if (!reason.empty()) {
        send(kRefused);
        log(shown + ": " + reason);
        return;
    }
    send(kAccepted);

    InboxFile file(settings_.data->inbox());
    auto take = [&](std::string_view bytes) {
        std::uint64_t room = *size - file.size();
        file.append(bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(room, bytes.size()))));
    };
    take(content);
    std::string chunk(kChunk, '\0');
    while (file.size() < *size) {
        auto r = socket_.receive(chunk.data(), chunk.size(), settings_.idleTimeout);
        if (r.status != Socket::ReceiveStatus::Data) {
            log(shown + ": incomplete, " + std::to_string(file.size()) + " of " + std::to_string(*size) + " bytes");
            return;
        }
        take(std::string_view(chunk.data(), r.count));
    }
    if (file.checksum() != *checksum) {
        send(kRefused);
        log(shown + ": checksum " + std::to_string(file.checksum()) + " does not match " + std::to_string(*checksum));
        return;
    }
    std::string stored = file.commit(name);
    send(kAccepted);
    log(shown + ": stored " + std::to_string(*size) + " bytes as " + printable(stored));
}

std::string ClientSession::receiveMessage(std::size_t max) {
    std::string buffer(max, '\0');
    auto r = socket_.receive(buffer.data(), buffer.size(), settings_.idleTimeout);
    if (r.status != Socket::ReceiveStatus::Data)
        return {};
    buffer.resize(r.count);
    return buffer;
}

bool ClientSession::receiveUntilSize(std::string& text, std::size_t count) {
    while (text.size() < count) {
        std::string more = receiveMessage(count - text.size());
        if (more.empty())
            return false;
        text += more;
    }
    return true;
}

void ClientSession::send(std::string_view bytes) {
    socket_.sendAll(bytes, settings_.idleTimeout);
}

void ClientSession::log(const std::string& what) const {
    logLine(peer_ + (user_.empty() ? "" : " " + printable(user_, 40)) + " " + what);
}

} // namespace rozpisky::server
