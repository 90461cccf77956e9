// Copies a damaged table file aside and rewrites it with the records that decode.
#include "store/TableFileRepair.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace rozpisky {

namespace {

// The message reads errno when the exception object is built. Callers therefore build it before
// close or unlink, which could change errno.
std::runtime_error systemError(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Reads in 64 KiB chunks until read returns 0, and retries reads cut short by a signal. The
// descriptor is closed on both the success path and the error path.
std::string readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw systemError("cannot open", path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            throw systemError("cannot read", path);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// Writes the bytes to a new file (replacing one of that name), durable when this returns.
void writeDurable(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw systemError("cannot create", path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 is treated as a failure, so the loop cannot spin forever. The
        // partly written file is removed so that no truncated copy stays behind.
        if (n <= 0) {
            const auto error = systemError("cannot write", path);
            ::close(fd);
            ::unlink(path.c_str());
            throw error;
        }
        done += static_cast<std::size_t>(n);
    }
    // Only after fsync succeeds is the content on disk. If it fails, the file is removed just like
    // a failed write.
    if (::fsync(fd) != 0) {
        const auto error = systemError("cannot write", path);
        ::close(fd);
        ::unlink(path.c_str());
        throw error;
    }
    ::close(fd);
}

// Syncing the directory makes a newly created or renamed name durable. An empty parent path means
// the current directory. Failures here are ignored.
void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Tries "<path>.bak", then "<path>.1.bak" up to "<path>.8.bak" and stops at the first that does
// not exist. When all nine exist the loop ends on "<path>.8.bak", which is then overwritten. An
// error from exists counts as "free".
std::filesystem::path backupName(const std::string& path) {
    std::filesystem::path name;
    for (int i = 0; i < TableFileRepair::kBackups; ++i) {
        name = path + (i == 0 ? std::string() : "." + std::to_string(i)) + ".bak";
        std::error_code ec;
        if (!std::filesystem::exists(name, ec))
            break;
    }
    return name;
}

bool isBlank(std::string_view field) {
    for (char c : field)
        if (c != ' ' && c != '\0')
            return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// UTF-8 text without control characters; padding (blanks, NUL bytes) only after the text.
bool textDecodes(std::string_view field) {
    // Trailing blanks and NUL bytes are cut off first, so padding is never checked as control
    // characters. A NUL before the last text byte still fails the check.
    std::size_t end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0'))
        --end;
    for (std::size_t i = 0; i < end;) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // follow is the number of continuation bytes that the lead byte announces. A stray
        // continuation byte, or a byte of 0xF8 and above, gives -1. The check below also rejects
        // the lead bytes 0xC0 and 0xC1 and those above 0xF4.
        int follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0 || (follow == 1 && c < 0xC2) || (follow == 3 && c > 0xF4))
            return false;
        // A character cut by the end of a full field: how a writer that cuts by bytes stores a long text.
        if (i + static_cast<std::size_t>(follow) >= end) {
            for (std::size_t k = i + 1; k < end; ++k)
                if ((static_cast<unsigned char>(field[k]) & 0xC0) != 0x80)
                    return false;
            // A cut character is accepted only when the text fills the field to its last byte. For
            // example, a 10-byte field whose last two bytes start a three-byte character passes,
            // but not when padding follows.
            return end == field.size();
        }
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(field[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

// Blanks, or blanks then an optional sign, digits with at most one '.', and at least one digit.
bool numberDecodes(std::string_view field) {
    // Leading blanks are skipped. An empty field, or blanks followed only by blanks or NULs,
    // counts as an empty number and passes.
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i == field.size() || isBlank(field.substr(i)))
        return true;
    if (field[i] == '-' || field[i] == '+')
        ++i;
    bool digit = false, point = false;
    // Digits and a single point are read up to the first blank or NUL, and the rest must be blank.
    // "  -12.5" passes; " 1.2.3" fails at the second point, " -" fails for lack of a digit, and
    // "12 3" fails in the trailing check.
    for (; i < field.size() && field[i] != ' ' && field[i] != '\0'; ++i) {
        if (isDigit(field[i]))
            digit = true;
        else if (field[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit && isBlank(field.substr(i));
}

// Only the month (1 to 12) and the day (1 to 31) are range-checked. The year digits are not, and
// the day is not checked against the length of the month.
bool dateDecodes(std::string_view field) {
    if (isBlank(field))
        return true;
    for (char c : field)
        if (!isDigit(c))
            return false;
    if (field == "00000000")
        return true;
    const int month = (field[4] - '0') * 10 + (field[5] - '0');
    const int day = (field[6] - '0') * 10 + (field[7] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A block number must be right-aligned: blanks first, then only digits to the end. A trailing
// blank fails, and an all-blank field passes.
bool memoDecodes(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    for (; i < field.size(); ++i)
        if (!isDigit(field[i]))
            return false;
    return true;
}

} // namespace

bool TableFileRepair::recordDecodes(const dbf::DbfHeader& header, const char* record) {
    // The first byte is the deletion flag. Deleted records ('*') also pass here, so the later pack
    // can drop them.
    if (record[0] != ' ' && record[0] != '*')
        return false;
    for (std::size_t f = 0; f < header.fields.size(); ++f) {
        const dbf::FieldDef& def = header.fields[f];
        const std::string_view field(record + header.offsets[f], static_cast<std::size_t>(def.width));
        bool ok = true;
        switch (def.type) {
        case dbf::FieldType::Character:
            ok = textDecodes(field);
            break;
        case dbf::FieldType::Numeric:
            ok = numberDecodes(field);
            break;
        case dbf::FieldType::Logical:
            // Only the first byte of a logical field is checked.
            ok = std::string_view("TtFfYyNn? ").find(field[0]) != std::string_view::npos;
            break;
        case dbf::FieldType::Date:
            ok = dateDecodes(field);
            break;
        case dbf::FieldType::Memo:
            ok = memoDecodes(field);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The whole file is copied durably before its header is parsed, so even a DbfError from the parse
// leaves the copy beside the file.
TableFileRepair::Result TableFileRepair::opravit(const std::string& path) {
    const std::string bytes = readWhole(path);
    Result result;
    result.backup = backupName(path);
    writeDurable(result.backup.string(), bytes);
    syncDirectory(std::filesystem::path(path).parent_path());

    const std::size_t headerBytes = std::min<std::size_t>(bytes.size(), 65535);
    const dbf::DbfHeader header = dbf::DbfHeader::parse(bytes.substr(0, headerBytes), bytes.size(), path);
    std::string out = bytes.substr(0, header.headerLength);
    const std::size_t length = header.recordLength;
    // Stops when a whole record no longer fits, which drops a partial record at the end. For
    // example, with a header of 97 bytes, 50-byte records and a file size of 300, records start at
    // 97, 147, 197 and 247, and the last 3 bytes are dropped.
    for (std::size_t at = header.headerLength; at + length <= bytes.size(); at += length) {
        if (recordDecodes(header, bytes.data() + at)) {
            out.append(bytes, at, length);
            ++result.kept;
        } else {
            ++result.dropped;
        }
    }
    out.push_back(dbf::DbfHeader::kEndOfFile);
    // The kept count is stored little-endian in header bytes 4 to 7. For example, 300 (0x12C) is
    // written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[4 + static_cast<std::size_t>(i)] = static_cast<char>((result.kept >> (8 * i)) & 0xFF);

    // Writing to a sibling and then renaming replaces the file in one step. If the rename fails,
    // the sibling is removed and the original stays as it was.
    const std::string temp = path + ".oprava";
    writeDurable(temp, out);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const auto error = systemError("cannot replace", path);
        ::unlink(temp.c_str());
        throw error;
    }
    syncDirectory(std::filesystem::path(path).parent_path());
    return result;
}

} // namespace rozpisky
