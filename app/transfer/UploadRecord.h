// The record of which upload files the server has taken over, so that a retry sends only what failed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace rozpisky {

// Kept in the program folder as "OdeslaneSoubory.txt", one line per file taken over: name, TAB, size in
// bytes, TAB, the sum of its bytes (the checksum of the upload header), CR LF. A file counts as sent when a
// file of that name with the same size and sum was taken over, so a retry after a partly failed upload
// sends the files that failed and any whose content changed since, and skips the rest. A successful
// route-sheet import removes the record. Every change is written whole and made durable (a temporary file,
// synced, renamed over the old one); a record that cannot be read counts as empty (everything is sent).
class UploadRecord {
public:
    static constexpr const char* kFileName = "OdeslaneSoubory.txt";

    // Reads the record of the program folder (empty when there is none).
    explicit UploadRecord(std::filesystem::path programDir);

    // True when a file of this name and exactly this content was taken over.
    bool sent(const std::string& name, const std::string& content) const;
    // Records a file taken over and writes the record. Throws std::runtime_error when it cannot be written.
    void markSent(const std::string& name, const std::string& content);

    // Removes the record of the program folder (a new route sheet starts with nothing sent). Never throws.
    static void clear(const std::filesystem::path& programDir) noexcept;

private:
    struct Entry {
        std::uint64_t size = 0;
        std::uint64_t sum = 0;
        bool operator==(const Entry&) const = default;
    };
    static Entry entryOf(const std::string& content);
    void write() const;

    std::filesystem::path programDir_;
    std::map<std::string, Entry> files_;
};

} // namespace rozpisky
