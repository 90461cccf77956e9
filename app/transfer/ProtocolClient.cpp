// The device's side of the head-office protocol over one TCP connection.
#include "transfer/ProtocolClient.h"

#include "platform/ServerAddress.h"
#include "transfer/LoginDigest.h"

#include <charconv>
#include <stdexcept>

namespace rozpisky {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kLoginRequest = "$$$LOGIN$$$";
// These are two bytes, "0" and NUL, given with an explicit length so the NUL belongs to the value.
// Replies are compared with it whole.
constexpr std::string_view kAccepted{"0\0", 2};

// Reads an optional sign and decimal digits filling the whole text; nothing when it is no such number.
template <typename Int> std::optional<Int> readDecimal(std::string_view text) {
    // from_chars accepts a leading '-' but no '+', so one '+' is stripped here. "+-5" is refused
    // rather than read as -5.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-')
            return std::nullopt;
    }
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Trailing bytes or an out-of-range value give nothing, e.g. "12a" or a number too big for
    // Int.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A download announced larger than the limit is never buffered: the device would run out of memory first.
void refuseAboveLimit(std::int64_t size, std::int64_t limit) {
    // This is checked before any byte of the file is kept.
    if (size > limit)
        throw std::runtime_error("soubor je příliš velký: server ohlásil " + std::to_string(size) +
                                 " bajtů, povoleno je nejvýše " + std::to_string(limit) + " bajtů (" +
                                 std::to_string(limit >> 20) + " MB); nic nebylo přijato");
}

std::string firstByte(const std::string& reply) {
    return reply.empty() ? std::string() : reply.substr(0, 1);
}

} // namespace

std::uint16_t ProtocolClient::portOf(const std::string& text) {
    // "70000" keeps its low 16 bits and gives port 4464, and "-1" gives 65535. Text outside the
    // int32 range or not a number gives 4567.
    auto value = readDecimal<std::int32_t>(text);
    if (!value)
        return kDefaultPort;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value) & 0xFFFFu);
}

std::optional<ProtocolFailure> ProtocolClient::Pripojit(const TConnectInfo& info) {
    // Any previous connection and its pending bytes are dropped first, and lastError_ is reset so
    // it reflects only this attempt.
    Odpojit();
    lastError_ = 0;
    // The look-up is outside both try blocks, so its exception reaches the caller.
    std::string address = IPAdresaServeru(info.IPAdresa, true);
    std::uint16_t port = portOf(info.Port);
    try {
        socket_ = Socket::openStream();
    } catch (const SocketError& e) {
        lastError_ = e.code();
        return ProtocolFailure::Socket;
    }
    try {
        socket_.connect(address, port, limits_.connect);
    } catch (const SocketError& e) {
        lastError_ = e.code();
        return ProtocolFailure::Connect;
    }
    return std::nullopt;
}

bool ProtocolClient::Prihlasit(const TConnectInfo& info, bool kodovanyLogin) {
    return PrihlasitSOdpovedi(info, kodovanyLogin) == LoginAnswer::Accepted;
}

LoginAnswer ProtocolClient::PrihlasitSOdpovedi(const TConnectInfo& info, bool kodovanyLogin) {
    // A send that fails means the server is gone: its status never comes.
    auto send = [this](std::string_view bytes) {
        try {
            PoslatText(bytes);
            return true;
        } catch (const SocketError&) {
            return false;
        }
    };
    // The steps run as always; what the server answered decides how a failed login is reported: a
    // status (or the challenge "1" NUL) that refused it makes it refused, and a login that stopped
    // without any refusal, at a missing reply or a failed send, was never answered.
    bool refused = false;
    bool unanswered = false;
    // Each status counts by its first byte only: a reply starting with "0" passes, an empty reply
    // marks the login unanswered, and anything else refuses it.
    auto status = [&](const std::string& reply) {
        if (reply.empty())
            unanswered = true;
        else if (reply[0] != '0')
            refused = true;
        return firstByte(reply);
    };
    // Only "00" accepts. Plain replies "0" then "1" give "01" and Refused, while an empty first
    // reply and then "0" give "0", which is NoAnswer unless something refused earlier.
    auto verdict = [&](const std::string& statuses) {
        if (statuses == "00")
            return LoginAnswer::Accepted;
        return refused ? LoginAnswer::Refused : LoginAnswer::NoAnswer;
    };
    std::string s1, s2;
    if (kodovanyLogin) {
        // A failed send ends the login at once. verdict("") is then Refused when an earlier reply
        // refused, otherwise NoAnswer.
        if (!send(kLoginRequest))
            return verdict("");
        std::string challenge = PrijmoutOdpoved();
        if (challenge.empty())
            unanswered = true;
        else if (challenge == kOdmitnutaVyzva)
            refused = true;
        // The answer is sent even after a refusing challenge, so the steps stay the same; s1
        // carries the refusal into the verdict.
        s1 = challenge == kOdmitnutaVyzva ? "1" : "0";
        if (!send(OdpovedNaVyzvu(challenge, info.Uzivatel, info.Heslo)))
            return verdict("");
        s2 = status(PrijmoutOdpoved());
    } else {
        if (!send(info.Uzivatel))
            return verdict("");
        s1 = status(PrijmoutOdpoved());
        if (!send(info.Heslo))
            return verdict("");
        s2 = status(PrijmoutOdpoved());
    }
    return verdict(s1 + s2);
}

std::optional<ProtocolFailure> ProtocolClient::PripojitAPrihlasit(const TConnectInfo& info, bool kodovanyLogin,
                                                                  Transfer transfer, Dialogs& dialogs, LogSink& log) {
    std::optional<ProtocolFailure> failure = Pripojit(info);
    if (!failure) {
        LoginAnswer answer = PrihlasitSOdpovedi(info, kodovanyLogin);
        // Accepted leaves failure empty, so nothing is reported.
        if (answer == LoginAnswer::Refused)
            failure = ProtocolFailure::Login;
        else if (answer == LoginAnswer::NoAnswer)
            failure = ProtocolFailure::NoAnswer;
    }
    if (failure)
        reportFailure(transfer, *failure, dialogs, log);
    return failure;
}

void ProtocolClient::PoslatText(std::string_view bytes) {
    if (!socket_.valid())
        throw std::logic_error("PoslatText: not connected");
    socket_.sendAll(bytes, limits_.silence);
}

std::string ProtocolClient::PrijmoutOdpoved() {
    if (!socket_.valid())
        return {};
    char buffer[kReplyBuffer];
    // This is one receive only: a reply split across packets comes back partial, and the bytes of
    // a longer one stay for the next read.
    auto r = socket_.receive(buffer, sizeof buffer, limits_.silence);
    if (r.status != Socket::ReceiveStatus::Data)
        return {};
    return std::string(buffer, r.count);
}

std::int64_t ProtocolClient::PrijmoutVelikost() {
    // Bytes left from an earlier size reply are dropped, so they never become the start of a
    // different file.
    pending_.clear();
    std::string reply = PrijmoutOdpoved();
    std::size_t nul = reply.find('\0');
    std::string_view digits(reply.data(), nul == std::string::npos ? reply.size() : nul);
    // "1234" NUL "ABC" gives 1234 with "ABC" pending, and "-1" gives -1. A reply with no NUL is
    // read whole.
    const std::int64_t size = readDecimal<std::int64_t>(digits).value_or(0);
    // The limit check throws before pending_ is set, so a refused download keeps nothing.
    refuseAboveLimit(size, limitStahovani_);
    if (nul != std::string::npos)
        pending_ = reply.substr(nul + 1);
    return size;
}

ReceivedFile ProtocolClient::PrijmoutSoubor(std::int64_t size, const ProgressCallback& onProgress,
                                            const ErrorCallback& onError) {
    refuseAboveLimit(size, limitStahovani_);
    ReceivedFile file;
    file.content = std::move(pending_);
    // pending_ is cleared explicitly, because a moved-from string is only valid, not necessarily
    // empty.
    pending_.clear();
    auto total = static_cast<std::int64_t>(file.content.size());
    if (total > 0 && onProgress)
        onProgress(total, size);
    auto last = Clock::now();
    std::string chunk(kReceiveChunk, '\0');
    // With size <= 0 the loop never runs, and complete is true since 0 >= size.
    while (total < size && socket_.valid()) {
        // The silence limit counts from the last data, not from the start, so a slow transfer goes
        // on while each gap stays under the limit.
        auto left = limits_.silence - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        if (left.count() <= 0)
            break;
        auto r = socket_.receive(chunk.data(), chunk.size(), left);
        if (r.status == Socket::ReceiveStatus::Data) {
            file.content.append(chunk.data(), r.count);
            total += static_cast<std::int64_t>(r.count);
            if (onProgress)
                onProgress(total, size);
            last = Clock::now();
            continue;
        }
        // A close or a time-out ends the loop without calling onError.
        if (r.status == Socket::ReceiveStatus::Error && onError)
            onError(total, size, r.error);
        // Time-out, error, or the server closed: no further byte can come.
        break;
    }
    file.complete = total >= size;
    return file;
}

UploadResult ProtocolClient::OdeslatSoubor(const std::string& name, std::string_view content) {
    // The header is built first, so an invalid name throws before any byte is sent.
    std::string header = uploadHeader(name, content);
    PoslatText(header);
    // The reply must be exactly those two bytes; a bare "0" without the NUL counts as refused.
    if (PrijmoutOdpoved() != kAccepted)
        return UploadResult::HeaderRefused;
    PoslatText(content);
    return PrijmoutOdpoved() == kAccepted ? UploadResult::Taken : UploadResult::FileRefused;
}

void ProtocolClient::Odpojit() {
    // Pending bytes are dropped even when there is no socket.
    pending_.clear();
    if (!socket_.valid())
        return;
    socket_.shutdownBoth();
    socket_.close();
}

std::string ProtocolClient::uploadHeader(const std::string& name, std::string_view content) {
    checkFileName(name);
    // Name "a.txt" and content "AB" give "SENDFILE: \t2\ta.txt\t131" followed by NUL, 131 being 65
    // + 66.
    std::string header =
        "SENDFILE: \t" + std::to_string(content.size()) + "\t" + name + "\t" + std::to_string(checksum(content));
    header.push_back('\0');
    return header;
}

std::uint64_t ProtocolClient::checksum(std::string_view content) {
    std::uint64_t sum = 0;
    for (char c : content)
        sum += static_cast<unsigned char>(c);
    return sum;
}

void ProtocolClient::checkFileName(const std::string& name) {
    // The set is built with length 4 so that NUL is in it. ".." is refused anywhere in the name,
    // so "a..b" is refused too.
    if (name.empty() || name.find_first_of(std::string("/\\\t\0", 4)) != std::string::npos ||
        name.find("..") != std::string::npos)
        throw std::invalid_argument("Neplatné jméno souboru: \"" + name + "\"");
}

} // namespace rozpisky
