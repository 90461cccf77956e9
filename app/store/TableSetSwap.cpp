// Replaces the table files of the program folder as a whole by a complete set written beside them.
#include "store/TableSetSwap.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace rozpisky {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkerTemp = "Pripraveno.tmp";

void step(const char* name) {
    if (const auto& hook = TableSetSwap::stepHook())
        hook(name);
}

[[noreturn]] void fail(const std::string& what, const fs::path& path) {
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// Makes a file's content, or a folder's list of names, durable.
void syncPath(const fs::path& path, bool directory) {
    step(directory ? "sync-dir" : "sync-file");
    const int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("Nelze otevřít", path);
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    if (rc != 0)
        fail("Nelze uložit na disk", path);
}

void moveFile(const fs::path& from, const fs::path& to) {
    step("rename");
    fs::rename(from, to);
}

bool isMarker(const fs::path& name) {
    return name == TableSetSwap::kMarker || name == kMarkerTemp;
}

// The staged table files (every regular file but the markers), in name order.
std::vector<fs::path> stagedFiles(const fs::path& staging) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& e : fs::directory_iterator(staging))
        if (e.is_regular_file() && !isMarker(e.path().filename()))
            names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Stage 3: every staged file into the program folder, the file it replaces into the archive first. Safe to
// repeat after a kill at any point: a file already moved is no longer in the staging folder, and a previous
// file already archived is never overwritten.
void finish(const fs::path& programDir, const fs::path& staging, const fs::path& archive) {
    if (!archive.empty() && !fs::exists(archive)) {
        step("mkdir");
        fs::create_directories(archive);
        syncPath(archive.parent_path(), true);
    }
    for (const fs::path& name : stagedFiles(staging)) {
        const fs::path live = programDir / name;
        if (!archive.empty() && fs::exists(live) && !fs::exists(archive / name))
            moveFile(live, archive / name);
        moveFile(staging / name, live);
    }
    if (!archive.empty())
        syncPath(archive, true);
    syncPath(programDir, true);
    step("remove-marker");
    fs::remove(staging / TableSetSwap::kMarker);
    step("remove-staging");
    fs::remove_all(staging);
    syncPath(programDir, true);
}

// The archive folder named by a durable marker (empty: the previous files are replaced).
fs::path readMarker(const fs::path& programDir, const fs::path& marker) {
    std::ifstream in(marker, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.empty())
        return {};
    const fs::path relative(line);
    for (const fs::path& part : relative)
        if (part == ".." || relative.is_absolute())
            throw std::runtime_error("Neplatný cíl archivu v " + marker.string() + ": " + line);
    return programDir / relative;
}

} // namespace

fs::path TableSetSwap::stagingDir(const fs::path& programDir) {
    return programDir / kStagingFolder;
}

fs::path TableSetSwap::prepare(const fs::path& programDir) {
    const fs::path staging = stagingDir(programDir);
    fs::remove_all(staging);
    fs::create_directory(staging);
    return staging;
}

void TableSetSwap::discard(const fs::path& programDir) noexcept {
    std::error_code ec;
    fs::remove_all(stagingDir(programDir), ec);
}

void TableSetSwap::commit(const fs::path& programDir, const fs::path& archiveDir) {
    const fs::path staging = stagingDir(programDir);
    for (const fs::path& name : stagedFiles(staging))
        syncPath(staging / name, false);
    syncPath(staging, true);

    std::string target;
    if (!archiveDir.empty()) {
        const fs::path relative = archiveDir.lexically_relative(programDir);
        if (relative.empty() || *relative.begin() == "..")
            throw std::runtime_error("Archiv " + archiveDir.string() + " neleží ve složce programu.");
        target = relative.generic_string();
    }
    const fs::path temp = staging / kMarkerTemp;
    {
        step("write-marker");
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << target << '\n';
        out.close();
        if (!out)
            throw std::runtime_error("Nelze zapsat " + temp.string());
    }
    syncPath(temp, false);
    moveFile(temp, staging / kMarker);
    syncPath(staging, true);
    finish(programDir, staging, archiveDir);
}

TableSetSwap::Recovery TableSetSwap::recover(const fs::path& programDir) {
    const fs::path staging = stagingDir(programDir);
    if (!fs::exists(staging))
        return Recovery::Nothing;
    const fs::path marker = staging / kMarker;
    if (!fs::exists(marker)) {
        step("remove-staging");
        fs::remove_all(staging);
        syncPath(programDir, true);
        return Recovery::Discarded;
    }
    finish(programDir, staging, readMarker(programDir, marker));
    return Recovery::Finished;
}

std::function<void(const char* step)>& TableSetSwap::stepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

} // namespace rozpisky
