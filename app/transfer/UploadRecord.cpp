// The record of which upload files the server has taken over, so that a retry sends only what failed.
#include "transfer/UploadRecord.h"

#include "transfer/ProtocolClient.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace rozpisky {

namespace fs = std::filesystem;

namespace {

void syncOrThrow(const fs::path& path, bool directory) {
    // Opened read-only, with O_DIRECTORY when directory is true, only to get a descriptor for
    // fsync.
    const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // errno is copied before close(), since close() could overwrite it.
        const std::string error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("Nelze uložit " + path.string() + ": " + error);
    }
    ::close(fd);
}

} // namespace

UploadRecord::UploadRecord(fs::path programDir) : programDir_(std::move(programDir)) {
    // When the record is missing or unreadable, the stream fails at once and the loop never runs,
    // leaving the record empty.
    std::ifstream in(programDir_ / kFileName, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Lines are written with CR LF, so the CR left by getline is removed before the line is
        // split.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        // A line needs two TABs. For example, "Rozp57.xml\t1234\t98765" gives name Rozp57.xml,
        // size 1234 and sum 98765. A line with fewer TABs is skipped.
        if (tab2 == std::string::npos)
            continue;
        try {
            // When a name appears on several lines, the last readable one wins.
            files_[line.substr(0, tab1)] =
                Entry{std::stoull(line.substr(tab1 + 1, tab2 - tab1 - 1)), std::stoull(line.substr(tab2 + 1))};
        } catch (const std::exception&) { // a damaged line: that file is sent again
        }
    }
}

UploadRecord::Entry UploadRecord::entryOf(const std::string& content) {
    return Entry{content.size(), ProtocolClient::checksum(content)};
}

bool UploadRecord::sent(const std::string& name, const std::string& content) const {
    const auto it = files_.find(name);
    // Both the size and the sum must match. A changed file of the same name counts as not sent.
    return it != files_.end() && it->second == entryOf(content);
}

void UploadRecord::markSent(const std::string& name, const std::string& content) {
    files_[name] = entryOf(content);
    write();
}

void UploadRecord::write() const {
    const fs::path target = programDir_ / kFileName;
    // The temporary file sits in the same folder as the target, so the rename replaces the old
    // record in one step.
    const fs::path temp = programDir_ / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& [name, e] : files_)
            out << name << '\t' << e.size << '\t' << e.sum << "\r\n";
        out.close();
        // The check follows close(), so it catches a write that failed while the buffer was being
        // flushed.
        if (!out)
            throw std::runtime_error("Nelze zapsat " + temp.string());
    }
    // The temporary file is synced before the rename, so the renamed record already has its
    // content on disk. Syncing the folder afterwards makes the rename itself durable.
    syncOrThrow(temp, false);
    fs::rename(temp, target);
    syncOrThrow(programDir_, true);
}

void UploadRecord::clear(const fs::path& programDir) noexcept {
    std::error_code ec;
    // The error_code overload reports failures through ec instead of throwing. A missing record is
    // simply left missing.
    fs::remove(programDir / kFileName, ec);
}

} // namespace rozpisky
