// Creating, detecting and removing the running marker.
#include "platform/RunMarker.h"

#include <fstream>
#include <stdexcept>

namespace rozpisky {

bool RunMarker::atStart(const std::filesystem::path& programDir, Dialogs& dialogs) {
    const std::filesystem::path marker = programDir / kFileName;
    std::error_code ec;
    // A failed existence check, which sets ec, counts as no marker, so the start goes on to create
    // one.
    if (std::filesystem::exists(marker, ec)) {
        dialogs.information("Spouštění programu", "Program nebyl minule řádně ukončen.");
        return true;
    }
    // Opening with trunc creates an empty file and nothing is written; the file's presence alone
    // is the marker.
    std::ofstream out(marker, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot create " + marker.string());
    return false;
}

void RunMarker::atNormalEnd(const std::filesystem::path& programDir) {
    std::error_code ec;
    // Removal errors go into ec and are dropped, so atNormalEnd never reports anything.
    std::filesystem::remove(programDir / kFileName, ec);
}

} // namespace rozpisky
