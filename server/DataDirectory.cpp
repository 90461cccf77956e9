// Look-up of offered files in the data directory of rozpisky-server.
#include "DataDirectory.h"

#include <algorithm>
#include <stdexcept>

namespace rozpisky::server {

namespace fs = std::filesystem;

namespace {

// Only ASCII A–Z are lowered; other bytes, non-ASCII ones included, pass unchanged, so the
// letter-case matching covers ASCII letters only.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

// Errors are taken into ec rather than thrown, so a failed is_directory check (missing path or an
// error) ends in the one message; create_directories on an existing directory succeeds without
// error.
DataDirectory::DataDirectory(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    if (!fs::is_directory(root_, ec))
        throw std::runtime_error("data directory " + root_.string() + " does not exist");
    fs::create_directories(outbox(), ec);
    if (ec)
        throw std::runtime_error("cannot create " + outbox().string() + ": " + ec.message());
    fs::create_directories(inbox(), ec);
    if (ec)
        throw std::runtime_error("cannot create " + inbox().string() + ": " + ec.message());
}

// The ".." search rejects any name containing it, such as "a..b", not only the parent entry; names
// of punctuation alone, such as "-_", fail the letter-or-digit check.
bool DataDirectory::validName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '.' || name.find("..") != std::string::npos)
        return false;
    if (std::none_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::optional<fs::path> DataDirectory::findOutboxFile(const std::string& name) const {
    if (!validName(name))
        return std::nullopt;
    std::error_code ec;
    // An exact match needs no directory scan.
    if (fs::is_regular_file(outbox() / name, ec))
        return outbox() / name;
    const std::string wanted = lower(name);
    const std::string wantedXml = wanted + ".xml";
    std::optional<fs::path> withXml;
    // When the outbox cannot be opened the iteration is empty and the result is nothing. Iteration
    // order is unspecified: a case-insensitive match of the name returns at once, even after a
    // ".xml" match was seen, so "Plan" yields "PLAN" over "plan.xml"; among several equal
    // candidates which one is found first is not fixed.
    for (const auto& entry : fs::directory_iterator(outbox(), ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        std::string candidate = lower(entry.path().filename().string());
        if (candidate == wanted)
            return entry.path();
        if (candidate == wantedXml && !withXml)
            withXml = entry.path();
    }
    return withXml;
}

} // namespace rozpisky::server
