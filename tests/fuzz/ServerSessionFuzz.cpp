// Fuzz target of what a client of rozpisky-server sends in a session: the first message (login variant or user
// name), then the request (GETXMLFILE name and flag, SENDFILE header and the start of the content). The input is
// split at its first line feed: first message, then the request (which may hold NUL bytes).
#include "ClientRequest.h"
#include "DataDirectory.h"
#include "ServerLog.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using rozpisky::server::ClientRequest;

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool digitsOnly(std::string_view text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A number's digits as sent, leading zeros dropped ("0" stays).
std::string_view withoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    return digits;
}

// A log line's rendering of client text never carries a control byte or a line break into the log.
void printableForTheLog(std::string_view text) {
    for (char c : rozpisky::server::printable(text, 80))
        require(c >= 0x20 && c < 0x7F);
}

void checkUploadHeader(std::string_view header) {
    const auto parsed = ClientRequest::uploadHeader(header);
    if (!parsed)
        return;
    // "SENDFILE: " TAB SIZE TAB NAME TAB CHECKSUM, nothing else.
    require(header.starts_with(ClientRequest::kUpload));
    std::string_view rest = header.substr(ClientRequest::kUpload.size());
    require(!rest.empty() && rest.front() == '\t');
    rest.remove_prefix(1);
    const auto t1 = rest.find('\t');
    require(t1 != std::string_view::npos);
    const std::string_view sizeText = rest.substr(0, t1);
    require(rest.substr(t1 + 1, parsed->name.size()) == parsed->name);
    const std::string_view afterName = rest.substr(t1 + 1 + parsed->name.size());
    require(afterName.size() >= 2 && afterName.front() == '\t');
    const std::string_view checksumText = afterName.substr(1);
    require(parsed->name.find('\t') == std::string::npos);
    require(digitsOnly(sizeText) && digitsOnly(checksumText));
    require(withoutLeadingZeros(sizeText) == std::to_string(parsed->size));
    require(withoutLeadingZeros(checksumText) == std::to_string(parsed->checksum));
    printableForTheLog(parsed->name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = bytes.find('\n');
    const std::string first = bytes.substr(0, lineEnd);
    const std::string request = lineEnd == std::string::npos ? std::string() : bytes.substr(lineEnd + 1);

    require((ClientRequest::loginOf(first) == ClientRequest::Login::Challenge) == (first == "$$$LOGIN$$$"));
    printableForTheLog(first);

    switch (ClientRequest::kindOf(request)) {
    case ClientRequest::Kind::Download: {
        const ClientRequest::Download d = ClientRequest::download(request);
        // The name and the flag are the request after its keyword, nothing lost or added.
        require(std::string(ClientRequest::kDownload) + d.name + (d.deleteAfter ? " /DELETE" : "") == request);
        if (rozpisky::server::DataDirectory::validName(d.name))
            require(d.name.find('/') == std::string::npos && d.name.find("..") == std::string::npos &&
                    d.name.find('\0') == std::string::npos);
        printableForTheLog(d.name);
        break;
    }
    case ClientRequest::Kind::Upload: {
        const auto message = ClientRequest::splitUpload(request);
        require(message.has_value() == (request.find('\0') != std::string::npos));
        if (message) {
            require(message->header.find('\0') == std::string::npos);
            require(message->header + std::string(1, '\0') + message->contentStart == request);
            checkUploadHeader(message->header);
        }
        break;
    }
    case ClientRequest::Kind::Unknown:
        require(!request.starts_with("GETXMLFILE: ") && !request.starts_with("SENDFILE: "));
        break;
    }
    // The header reader refuses whatever is no upload header, wherever it comes from.
    checkUploadHeader(request);
    checkUploadHeader(first);
    return 0;
}
