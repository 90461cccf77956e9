// Replaces the table files of the program folder as a whole by a complete set written beside them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace rozpisky {

// A new set of table files is written into the staging folder "NovaRozpiska" of the program folder (the same
// file system, so every move is a rename). The swap runs in three durable stages:
//
//   1. prepare(): an empty staging folder; the caller writes the new table files into it.
//   2. commit(): every staged file and the staging folder are synced; the marker file "Pripraveno" (written
//      as "Pripraveno.tmp", synced, renamed) records where the previous files go: the archive folder,
//      relative to the program folder, or an empty line when they are simply replaced. From the moment the
//      marker exists the swap is decided and only ever finished, never undone.
//   3. The previous files are renamed into the archive folder, the staged ones into the program folder,
//      both folders are synced, then the marker and the staging folder are removed.
//
// recover() runs at start-up before any table is opened or created: a staging folder without a marker is
// an import that did not finish (it is removed, the previous tables stay); with a marker the swap is
// finished. Either way the program folder then holds one whole set of tables, the previous or the new one.
//
// Files of the previous set that the new set does not have (an .mdx index) stay where they are. Errors
// throw std::filesystem::filesystem_error or std::runtime_error.
class TableSetSwap {
public:
    static constexpr const char* kStagingFolder = "NovaRozpiska";
    static constexpr const char* kMarker = "Pripraveno";

    enum class Recovery { Nothing, Discarded, Finished };

    static std::filesystem::path stagingDir(const std::filesystem::path& programDir);

    // Removes a staging folder left by an earlier attempt and creates an empty one; returns it.
    static std::filesystem::path prepare(const std::filesystem::path& programDir);
    // Removes the staging folder and what it holds (an import that failed before commit). Never throws.
    static void discard(const std::filesystem::path& programDir) noexcept;
    // Stages 2 and 3 above. archiveDir (absolute, inside the program folder) receives the previous files and
    // is created when missing; an empty path replaces them. A failure before the marker is durable leaves
    // the previous set in place (the staging folder is kept for the caller to discard); a failure after it
    // leaves a swap that recover() finishes.
    static void commit(const std::filesystem::path& programDir, const std::filesystem::path& archiveDir);
    // Finishes or undoes what a killed import left (see above).
    static Recovery recover(const std::filesystem::path& programDir);

    // Called before every file operation of commit() and recover() (sync, write, rename, remove) with a
    // short name of the step: a test stops the process there to show that every state in between is
    // recovered. Empty in the program.
    static std::function<void(const char* step)>& stepHook();
};

} // namespace rozpisky
