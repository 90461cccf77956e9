// What a client of rozpisky-server asks for, read from its messages: the login variant, then one request (a
// download by GETXMLFILE or an upload by SENDFILE) with its name, flags and upload header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rozpisky::server {

// Plain functions over the bytes a client sent; no socket, no file. Everything that does not follow the protocol
// yields "unknown" or nothing, never an exception.
class ClientRequest {
public:
    // The first message of a connection: "$$$LOGIN$$$" exactly starts the challenge login; anything else is the
    // user name of the plain login.
    enum class Login { Challenge, Plain };
    static Login loginOf(std::string_view first);

    // The request after the login: a message beginning "GETXMLFILE: " or "SENDFILE: ".
    enum class Kind { Download, Upload, Unknown };
    static Kind kindOf(std::string_view request);

    // "GETXMLFILE: " NAME [" /DELETE"]: the name as sent (not checked) and whether the file is to be deleted after
    // it was sent. For a request of kind Download.
    struct Download {
        std::string name;
        bool deleteAfter = false;
    };
    static Download download(std::string_view request);

    // An upload request is its header up to the first NUL, then the start of the content. Nothing while no NUL
    // has come.
    struct UploadMessage {
        std::string header;
        std::string contentStart;
    };
    static std::optional<UploadMessage> splitUpload(std::string_view request);

    // The header "SENDFILE: " TAB SIZE TAB NAME TAB CHECKSUM, SIZE and CHECKSUM in decimal digits (fitting 64
    // bits), NAME without TAB (not checked otherwise). Nothing for any other header.
    struct UploadHeader {
        std::uint64_t size = 0;
        std::string name;
        std::uint64_t checksum = 0;
    };
    static std::optional<UploadHeader> uploadHeader(std::string_view header);

    static constexpr std::string_view kLoginRequest = "$$$LOGIN$$$";
    static constexpr std::string_view kDownload = "GETXMLFILE: ";
    static constexpr std::string_view kUpload = "SENDFILE: ";
    static constexpr std::string_view kDeleteFlag = " /DELETE";
};

} // namespace rozpisky::server
