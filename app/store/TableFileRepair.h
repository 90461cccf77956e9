// The repair of a damaged table file: a copy of the file as found, then only the records that decode are kept.
#pragma once

#include "store/dbf/DbfHeader.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace rozpisky {

// Used by the file check before it packs a file whose header disagrees with its size. Nothing of the damaged
// file is lost: it is first copied beside itself, and only then rewritten.
class TableFileRepair {
public:
    struct Result {
        std::filesystem::path backup; // the copy of the file as it was found
        std::uint32_t kept = 0;       // records written back (deleted ones included; the pack drops those)
        std::uint32_t dropped = 0;    // whole records in the file that did not decode
    };

    // The number of numbered copies kept beside a file: "<file>.bak", then "<file>.1.bak" .. "<file>.8.bak";
    // when all are taken the last one is replaced.
    static constexpr int kBackups = 9;

    // Copies the file (made durable) to the first free backup name, then rewrites it (sibling file, made
    // durable, renamed over it) with the header as found, the record count set to the records kept, the
    // records that decode in their order, and the end-of-file byte. A part record at the end is dropped.
    // The table must be closed. Throws std::runtime_error when the copy or the rewrite fails (the file is
    // then unchanged) and DbfError when the header itself cannot be read (after the copy was made).
    static Result opravit(const std::string& path);

    // True when a record's bytes are what a table writes: the flag ' ' or '*', and every field readable as its
    // type (C: UTF-8 text without control characters, blank or NUL padded; N: blanks or an optionally signed
    // decimal number; L: one of "TtFfYyNn?" or blank; D: blanks, zeros or a calendar date yyyymmdd; M: blanks
    // or a right-aligned block number).
    static bool recordDecodes(const dbf::DbfHeader& header, const char* record);
};

} // namespace rozpisky
