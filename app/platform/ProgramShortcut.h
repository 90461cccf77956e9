// The program shortcut "Rozpisky.lnk" in the desktop folder, written once when the configuration asks for it.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"

#include <filesystem>
#include <string>

namespace rozpisky {

class ProgramShortcut {
public:
    static constexpr const char* kFileName = "Rozpisky.lnk";

    // The shortcut record: the decimal length of the target (in characters), "#", and the target, where the
    // target is a double quote, programFile and a double quote. No line end.
    static std::string record(const std::string& programFile);

    // VytvoritZastupce: only when enabled, and when desktopDir is not empty and exists and holds no
    // Rozpisky.lnk yet, writes the record for programFile there. An existing shortcut is never overwritten.
    // Any error is logged as "Chyba TDataModule.VytvoritZastupce: " + text and shown in a box titled
    // "Chyba při vytvářeni zástupce"; it is not passed on.
    static void VytvoritZastupce(bool enabled, const std::filesystem::path& desktopDir, const std::string& programFile,
                                 LogSink& log, Dialogs& dialogs);
};

} // namespace rozpisky
