// Reading a client's login variant and request out of the bytes it sent.
#include "ClientRequest.h"

#include <charconv>

namespace rozpisky::server {

namespace {

// Only a non-empty run of decimal digits that fills the whole view is accepted; a sign, a blank or
// a value above 2^64-1 yields nothing.
std::optional<std::uint64_t> readDigits(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// The text must equal the marker exactly; "$$$LOGIN$$$x" is taken as a plain user name.
ClientRequest::Login ClientRequest::loginOf(std::string_view first) {
    return first == kLoginRequest ? Login::Challenge : Login::Plain;
}

ClientRequest::Kind ClientRequest::kindOf(std::string_view request) {
    if (request.starts_with(kDownload))
        return Kind::Download;
    if (request.starts_with(kUpload))
        return Kind::Upload;
    return Kind::Unknown;
}

ClientRequest::Download ClientRequest::download(std::string_view request) {
    Download d;
    // min keeps substr from throwing on a request shorter than the prefix.
    std::string_view name = request.substr(std::min(request.size(), kDownload.size()));
    // Only a flag at the very end counts: "GETXMLFILE: a.xml /DELETE" gives "a.xml" with
    // deleteAfter set, while the flag anywhere else stays part of the name.
    if (name.ends_with(kDeleteFlag)) {
        d.deleteAfter = true;
        name.remove_suffix(kDeleteFlag.size());
    }
    d.name = std::string(name);
    return d;
}

// The first NUL splits; any later NULs stay in contentStart.
std::optional<ClientRequest::UploadMessage> ClientRequest::splitUpload(std::string_view request) {
    const std::size_t nul = request.find('\0');
    if (nul == std::string_view::npos)
        return std::nullopt;
    return UploadMessage{std::string(request.substr(0, nul)), std::string(request.substr(nul + 1))};
}

std::optional<ClientRequest::UploadHeader> ClientRequest::uploadHeader(std::string_view header) {
    if (!header.starts_with(kUpload))
        return std::nullopt;
    std::string_view rest = header.substr(kUpload.size());
    if (!rest.starts_with('\t'))
        return std::nullopt;
    rest.remove_prefix(1);
    // Exactly two more tabs must follow the one after the prefix: "SENDFILE: \t120\tday.xml\t4711"
    // gives size 120, name "day.xml" and checksum 4711, and a missing or extra tab fails.
    const auto t1 = rest.find('\t');
    const auto t2 = t1 == std::string_view::npos ? t1 : rest.find('\t', t1 + 1);
    if (t2 == std::string_view::npos || rest.find('\t', t2 + 1) != std::string_view::npos)
        return std::nullopt;
    const auto size = readDigits(rest.substr(0, t1));
    const auto checksum = readDigits(rest.substr(t2 + 1));
    if (!size || !checksum)
        return std::nullopt;
    // The name is empty when two tabs are adjacent; the caller checks names.
    return UploadHeader{*size, std::string(rest.substr(t1 + 1, t2 - t1 - 1)), *checksum};
}

} // namespace rozpisky::server
