// The device's side of the head-office protocol: one connection for one request (connect, log in, send a
// request, receive a reply or a file, send a file, disconnect).
#pragma once

#include "platform/Socket.h"
#include "store/TConnectInfo.h"
#include "transfer/TransferFailure.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rozpisky {

// How long the device waits. Every receive gives up after the silence limit without a byte; tests set
// both to a second or so.
struct TransferLimits {
    std::chrono::milliseconds silence{std::chrono::minutes(1)};
    std::chrono::milliseconds connect{std::chrono::seconds(30)};
};

// The content of a downloaded file; complete when at least the announced size arrived (bytes beyond it,
// when the last chunk brought more, are kept).
struct ReceivedFile {
    std::string content;
    bool complete = false;
};

// How the server answered a login.
enum class LoginAnswer {
    Accepted, // every status began with "0"
    Refused,  // a status (or the challenge "1" NUL) refused it
    NoAnswer, // the server closed the connection or kept silent before a status refused or accepted it
};

// The server's answer to an upload.
enum class UploadResult {
    Taken,         // "0" NUL after the content: the server took the file over
    HeaderRefused, // anything but "0" NUL after the header; the content was not sent
    FileRefused,   // anything but "0" NUL after the content
};

class ProtocolClient {
public:
    static constexpr std::uint16_t kDefaultPort = 4567;
    static constexpr std::size_t kReplyBuffer = 255;
    static constexpr std::size_t kReceiveChunk = 8192;
    // The largest download taken unless set otherwise: far above any real route sheet or settings file.
    static constexpr std::int64_t kLimitStahovani = std::int64_t{256} << 20;

    // Called after every received chunk with the bytes received so far and the announced size.
    using ProgressCallback = std::function<void(std::int64_t total, std::int64_t size)>;
    // Called once when a receive fails, with the bytes so far, the size and the system's error code.
    using ErrorCallback = std::function<void(std::int64_t total, std::int64_t size, int code)>;

    explicit ProtocolClient(TransferLimits limits = {}) : limits_(limits) {}
    // Disconnects when still connected.
    ~ProtocolClient() { Odpojit(); }
    ProtocolClient(const ProtocolClient&) = delete;
    ProtocolClient& operator=(const ProtocolClient&) = delete;

    // The port a transfer uses for the text of TConnectInfo::Port: its decimal value (low 16 bits), or
    // 4567 when the text is empty or not a decimal integer.
    static std::uint16_t portOf(const std::string& text);

    // Finds the address (IPAdresaServeru with look-up), creates the socket and connects within the connect
    // limit. Returns the failure (Socket or Connect), or nothing when connected. A failed host-name look-up
    // throws std::runtime_error.
    std::optional<ProtocolFailure> Pripojit(const TConnectInfo& info);
    // Runs the challenge login (kodovanyLogin) or the plain login; true when the server accepted it. A
    // send that fails leaves its status missing, so the login counts as refused.
    bool Prihlasit(const TConnectInfo& info, bool kodovanyLogin);
    // The same login, telling a refusal from a server that never answered: a missing status (or a send
    // that failed) before any refusal is NoAnswer.
    LoginAnswer PrihlasitSOdpovedi(const TConnectInfo& info, bool kodovanyLogin);
    // Pripojit and Prihlasit. A failure is reported as the transfer reports it (box and log line) and
    // returned: Login for a refusal, NoAnswer when the server never answered the login. Nothing when
    // connected and logged in. A failed host-name look-up throws.
    std::optional<ProtocolFailure> PripojitAPrihlasit(const TConnectInfo& info, bool kodovanyLogin, Transfer transfer,
                                                      Dialogs& dialogs, LogSink& log);

    // Sends every byte of the text; throws SocketError when that fails or the server takes nothing for the
    // silence limit, and std::logic_error when not connected.
    void PoslatText(std::string_view bytes);
    // One receive of at most 255 bytes; empty when the server closed, failed or kept silent for the limit.
    std::string PrijmoutOdpoved();
    // The reply to a download request read as a size: the bytes before the first NUL as a decimal integer,
    // 0 when they are no number. Bytes after the NUL are the start of the file and are kept for
    // PrijmoutSoubor. A size <= 0 means the server has no such file. A size above the download limit throws
    // std::runtime_error with a Czech message naming both sizes; nothing of the file is received or kept.
    std::int64_t PrijmoutVelikost();
    // The download limit in bytes (kLimitStahovani unless set); PrijmoutSoubor refuses a larger size too.
    void setLimitStahovani(std::int64_t bytes) { limitStahovani_ = bytes; }
    std::int64_t limitStahovani() const { return limitStahovani_; }
    // The limit for the option LimitStahovaniMB (megabytes of 2^20 bytes).
    static std::int64_t limitZMegabajtu(int megabytes) { return std::int64_t{megabytes} << 20; }
    // Receives the file of the announced size in chunks of at most 8192 bytes. Stops when the size is
    // reached, after a receive error (reported through onError), when the server closed the connection, or
    // when nothing arrived for the silence limit.
    ReceivedFile PrijmoutSoubor(std::int64_t size, const ProgressCallback& onProgress = {},
                                const ErrorCallback& onError = {});
    // The upload exchange after a login: header, reply, content, reply. The content goes out exactly as
    // given, so it matches the size and checksum of the header. Throws std::invalid_argument for a name
    // that is empty, has a directory separator, a TAB or NUL, or contains "..".
    UploadResult OdeslatSoubor(const std::string& name, std::string_view content);
    // Shuts the connection down in both directions and releases the socket; does nothing when there is none.
    void Odpojit();

    // Takes over an already connected stream (one end of a socket pair, for tests and fuzzing) in place of
    // Pripojit; a previous connection is closed first.
    void adoptConnection(Socket connected) {
        Odpojit();
        socket_ = std::move(connected);
    }

    bool connected() const { return socket_.valid(); }
    // The system error code of the last failed connect (0 when none).
    int lastError() const { return lastError_; }

    // The upload header: "SENDFILE: " TAB size TAB name TAB checksum NUL.
    static std::string uploadHeader(const std::string& name, std::string_view content);
    // The sum of all bytes, each 0 to 255, in 64 bits.
    static std::uint64_t checksum(std::string_view content);
    // Throws std::invalid_argument unless name is a plain file name (see OdeslatSoubor).
    static void checkFileName(const std::string& name);

private:
    TransferLimits limits_;
    Socket socket_;
    std::int64_t limitStahovani_ = kLimitStahovani;
    std::string pending_; // file bytes that arrived with the size reply
    int lastError_ = 0;
};

} // namespace rozpisky
