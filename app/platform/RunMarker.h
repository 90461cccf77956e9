// The running marker "Spusteno.Dat": present while the program runs, so a start that finds it knows the
// previous run did not end through the main form.
#pragma once

#include "platform/Dialogs.h"

#include <filesystem>

namespace rozpisky {

class RunMarker {
public:
    static constexpr const char* kFileName = "Spusteno.Dat";

    // At start: when the marker exists, shows the information box "Program nebyl minule řádně ukončen."
    // titled "Spouštění programu" and returns true (the marker stays); otherwise creates it as an empty file
    // and returns false. Throws std::runtime_error when the marker cannot be created.
    static bool atStart(const std::filesystem::path& programDir, Dialogs& dialogs);
    // At a normal end (the main form closes): deletes the marker; a missing marker is no error.
    static void atNormalEnd(const std::filesystem::path& programDir);
};

} // namespace rozpisky
