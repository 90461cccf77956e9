// The program shortcut on the desktop: a freedesktop desktop entry "Rozpisky.desktop" that starts the program
// with its program directory, written once when the configuration asks for it.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"

#include <filesystem>
#include <string>

namespace rozpisky {

class ProgramShortcut {
public:
    static constexpr const char* kFileName = "Rozpisky.desktop";

    // The freedesktop desktop entry (format version 1.5) that starts programFile with "--dir" programDir,
    // in that directory: both quoted in Exec with the freedesktop quoting and escaping rules ('"',
    // '`', '$' and '\' escaped inside the quotes, '%' doubled, then '\' doubled as in every string value).
    // Lines end with LF. Throws std::invalid_argument for a path holding a line end or another control
    // character, which no desktop entry can carry.
    static std::string desktopEntry(const std::string& programFile, const std::filesystem::path& programDir);

    // VytvoritZastupce: only when enabled, and when desktopDir is not empty and exists and holds no
    // Rozpisky.desktop yet, writes the entry there, executable (0755) as desktops require of a launcher. An
    // existing shortcut is never overwritten. Any error is logged as "Chyba TDataModule.VytvoritZastupce: " +
    // text and shown in a box titled "Chyba při vytvářeni zástupce"; it is not passed on.
    static void VytvoritZastupce(bool enabled, const std::filesystem::path& desktopDir, const std::string& programFile,
                                 const std::filesystem::path& programDir, LogSink& log, Dialogs& dialogs);
};

} // namespace rozpisky
