// Writes, commits, rolls back and recovers the rollback journal of a transaction over table files.
#include "RollbackJournal.h"

#include "DbfError.h"
#include "FileIo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace rozpisky::dbf {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'R', 'Z', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kRecordHead = 5;   // type + payload length
constexpr std::size_t kRecordTail = 4;   // CRC-32
constexpr std::size_t kPayloadHead = 10; // file number + length or offset
constexpr char kFileRecord = 'F';
constexpr char kImageRecord = 'I';

std::uint32_t crc32(std::uint32_t crc, const char* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t getLE(const char* b, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

std::string nonceBytes(std::uint64_t nonce) {
    std::string b;
    putU64(b, nonce);
    return b;
}

// A file to restore: where it is and how long it was before the transaction.
struct Target {
    std::string path;
    std::uint64_t originalLength = 0;
};

struct Run {
    std::size_t target = 0;
    std::uint64_t at = 0;
    std::string bytes;
};

// Writes the originals back (the latest first), truncates each file to its original length and makes it durable.
// A file that no longer exists is listed in `missing` and skipped. Throws DbfError on the first failing step.
void restore(const std::vector<Target>& targets, const std::vector<Run>& runs, std::vector<std::string>* missing) {
    for (std::size_t t = 0; t < targets.size(); ++t) {
        const Target& target = targets[t];
        const int fd = ::open(target.path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                if (missing)
                    missing->push_back(target.path);
                continue;
            }
            throw DbfError(target.path, std::string("cannot open for the rollback: ") + std::strerror(errno));
        }
        try {
            for (auto run = runs.rbegin(); run != runs.rend(); ++run)
                if (run->target == t)
                    fileio::writeAll(fd, run->bytes.data(), run->bytes.size(), run->at, target.path);
            if (fileio::sizeOf(fd, target.path) != target.originalLength)
                fileio::truncate(fd, target.originalLength, target.path);
            fileio::syncData(fd, target.path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
}

fs::path absoluteOf(const std::string& path) {
    return fs::absolute(fs::path(path)).lexically_normal();
}

} // namespace

RollbackJournal::RollbackJournal(std::string path) : path_(std::move(path)) {}

RollbackJournal::~RollbackJournal() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RollbackJournal::requireActive() const {
    if (finished_)
        throw DbfError(path_, "the transaction has already ended");
}

int RollbackJournal::enroll(const std::string& filePath, int fd) {
    requireActive();
    const fs::path absolute = absoluteOf(filePath);
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].absolute == absolute.string()) {
            files_[i].fd = fd;
            return static_cast<int>(i);
        }
    }
    if (files_.size() >= 0xFFFF)
        throw DbfError(path_, "too many files in one transaction");
    File f;
    f.path = filePath;
    f.absolute = absolute.string();
    const fs::path journalDir = absoluteOf(path_).parent_path();
    f.stored = absolute.parent_path() == journalDir ? absolute.filename().string() : absolute.string();
    f.fd = fd;
    f.originalLength = fileio::sizeOf(fd, filePath);
    files_.push_back(std::move(f));
    return static_cast<int>(files_.size() - 1);
}

void RollbackJournal::create() {
    std::random_device random;
    nonce_ = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    // O_EXCL: a journal already there belongs to an operation that did not end; it must be recovered, not replaced.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        const int error = errno;
        if (error == EEXIST)
            throw DbfError(path_, "the journal of an unfinished operation is present; it is rolled back at the next "
                                  "start of the program");
        throw DbfError(path_, std::string("cannot create the journal: ") + std::strerror(error));
    }
    std::string header(kMagic, sizeof kMagic);
    putU32(header, kVersion);
    putU64(header, nonce_);
    putU32(header, crc32(0, header.data(), header.size()));
    try {
        fileio::writeAll(fd_, header.data(), header.size(), 0, path_);
        fileio::syncData(fd_, path_);
        fileio::syncDirectoryOf(path_, true);
    } catch (...) {
        // Nothing was touched yet: the half-made journal goes (a start-up would find it torn and remove it too).
        ::close(fd_);
        fd_ = -1;
        ::unlink(path_.c_str());
        throw;
    }
    size_ = header.size();
}

void RollbackJournal::append(char type, const std::string& payload, std::string& out) const {
    const std::size_t start = out.size();
    out.push_back(type);
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
    const std::string nonce = nonceBytes(nonce_);
    const std::uint32_t crc = crc32(crc32(0, nonce.data(), nonce.size()), out.data() + start, out.size() - start);
    putU32(out, crc);
}

void RollbackJournal::preserve(int file, std::initializer_list<Range> ranges) {
    requireActive();
    File& f = files_.at(static_cast<std::size_t>(file));
    // The parts of each range inside the original length that no earlier preserve() saved.
    std::vector<Range> pieces;
    for (const Range& r : ranges) {
        std::uint64_t from = r.at;
        const std::uint64_t to = std::min(r.at + r.size, f.originalLength);
        auto next = f.saved.upper_bound(from);
        if (next != f.saved.begin()) {
            auto prev = std::prev(next);
            from = std::max(from, prev->second);
        }
        while (from < to) {
            const std::uint64_t gapEnd = next == f.saved.end() ? to : std::min(to, next->first);
            if (from < gapEnd)
                pieces.push_back({from, gapEnd - from});
            if (next == f.saved.end())
                break;
            from = std::max(from, next->second);
            ++next;
        }
    }
    if (f.recorded && pieces.empty())
        return;

    if (fd_ < 0)
        create();
    std::string out;
    if (!f.recorded) {
        std::string payload;
        putU16(payload, static_cast<std::uint16_t>(file));
        putU64(payload, f.originalLength);
        payload += f.stored;
        append(kFileRecord, payload, out);
    }
    std::vector<Image> taken;
    for (const Range& piece : pieces) {
        Image image{file, piece.at, std::string(static_cast<std::size_t>(piece.size), '\0')};
        if (!fileio::readAll(f.fd, image.bytes.data(), image.bytes.size(), piece.at))
            throw DbfError(f.path, std::string("cannot read the bytes to save in the journal: ") +
                                       std::strerror(errno ? errno : EIO));
        std::string payload;
        putU16(payload, static_cast<std::uint16_t>(file));
        putU64(payload, piece.at);
        payload += image.bytes;
        append(kImageRecord, payload, out);
        taken.push_back(std::move(image));
    }
    // The originals are kept in memory before the journal write is tried: writing them back is harmless even when
    // the file was never changed, and a rollback in this process does not have to read the journal.
    for (Image& image : taken)
        images_.push_back(std::move(image));
    fileio::writeAll(fd_, out.data(), out.size(), size_, path_);
    size_ += out.size();
    fileio::syncData(fd_, path_);
    f.recorded = true;
    for (const Range& piece : pieces) {
        // Merge with neighbours so that the map stays small for runs of adjacent records.
        std::uint64_t start = piece.at;
        std::uint64_t end = piece.at + piece.size;
        auto it = f.saved.lower_bound(start);
        if (it != f.saved.begin() && std::prev(it)->second == start) {
            --it;
            start = it->first;
            it = f.saved.erase(it);
        }
        if (it != f.saved.end() && it->first == end) {
            end = it->second;
            f.saved.erase(it);
        }
        f.saved[start] = end;
    }
}

void RollbackJournal::finish() {
    finished_ = true;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    for (File& f : files_)
        f.fd = -1;
}

void RollbackJournal::commit() {
    requireActive();
    if (fd_ < 0) { // nothing was written
        finish();
        return;
    }
    for (const File& f : files_) {
        if (!f.recorded)
            continue;
        const int fd = ::open(f.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw DbfError(f.path, std::string("cannot open to make it durable: ") + std::strerror(errno));
        try {
            fileio::syncData(fd, f.path);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    // The commit point: once the journal is gone, a start-up no longer rolls the changes back. The directory sync
    // that makes the removal durable is best effort: when it fails the changes are stored and synced all the same,
    // and reporting a failure for them would be wrong (see docs/crash-safety.md).
    fileio::remove(path_);
    finish();
    fileio::syncDirectoryOf(path_, false);
}

void RollbackJournal::rollback() {
    requireActive();
    if (fd_ < 0) {
        finish();
        return;
    }
    std::vector<Target> targets;
    for (const File& f : files_)
        targets.push_back({f.path, f.originalLength});
    std::vector<Run> runs;
    for (const Image& image : images_)
        runs.push_back({static_cast<std::size_t>(image.file), image.at, image.bytes});
    restore(targets, runs, nullptr);
    fileio::remove(path_);
    fileio::syncDirectoryOf(path_, false);
    finish();
}

RollbackJournal::Recovery RollbackJournal::recover(const std::string& journalPath) {
    Recovery result;
    const int fd = ::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return result;
        throw DbfError(journalPath, std::string("cannot open the journal: ") + std::strerror(errno));
    }
    result.found = true;
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(fileio::sizeOf(fd, journalPath)));
    } catch (...) {
        ::close(fd);
        throw;
    }
    const bool read = bytes.empty() || fileio::readAll(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    if (!read)
        throw DbfError(journalPath, "cannot read the journal");

    std::vector<Target> targets;
    std::vector<Run> runs;
    std::map<std::uint16_t, std::size_t> targetOf; // file number -> index in targets
    if (bytes.size() >= kHeaderSize && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0 &&
        getLE(bytes.data() + 8, 4) == kVersion && getLE(bytes.data() + 20, 4) == crc32(0, bytes.data(), 20)) {
        result.headerValid = true;
        const std::string nonce = bytes.substr(12, 8);
        const std::uint32_t nonceCrc = crc32(0, nonce.data(), nonce.size());
        const fs::path folder = absoluteOf(journalPath).parent_path();
        std::size_t at = kHeaderSize;
        // Records up to the first one that is cut short, fails its checksum or does not make sense.
        while (bytes.size() - at >= kRecordHead + kRecordTail) {
            const char type = bytes[at];
            const std::uint64_t length = getLE(bytes.data() + at + 1, 4);
            if (length > bytes.size() - at - kRecordHead - kRecordTail || length < kPayloadHead)
                break;
            const std::size_t end = at + kRecordHead + static_cast<std::size_t>(length);
            if (getLE(bytes.data() + end, 4) != crc32(nonceCrc, bytes.data() + at, end - at))
                break;
            const char* payload = bytes.data() + at + kRecordHead;
            const auto number = static_cast<std::uint16_t>(getLE(payload, 2));
            const std::uint64_t value = getLE(payload + 2, 8);
            std::string rest(payload + kPayloadHead, static_cast<std::size_t>(length) - kPayloadHead);
            if (type == kFileRecord && !targetOf.count(number) && !rest.empty()) {
                fs::path p(rest);
                targetOf[number] = targets.size();
                targets.push_back({(p.is_absolute() ? p : folder / p).string(), value});
            } else if (type == kImageRecord && targetOf.count(number)) {
                runs.push_back({targetOf[number], value, std::move(rest)});
            } else {
                break;
            }
            at = end + kRecordTail;
        }
        restore(targets, runs, &result.missing);
        result.files = static_cast<int>(targets.size() - result.missing.size());
        result.images = static_cast<int>(runs.size());
    }
    fileio::remove(journalPath);
    fileio::syncDirectoryOf(journalPath, true);
    return result;
}

} // namespace rozpisky::dbf
