// A scratch directory for fuzz targets whose readers take a file: created once per process, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace rozpisky::fuzz {

// The directory (under TMPDIR or /tmp) for this process's scratch files.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/rozpisky-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDirectory(), ec);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Writes the bytes as the file `name` of the scratch directory and returns its path.
inline std::filesystem::path scratchFile(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = scratchDirectory() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        std::abort();
    return path;
}

} // namespace rozpisky::fuzz
