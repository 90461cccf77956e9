// Writing the program shortcut.
#include "platform/ProgramShortcut.h"

#include <fstream>
#include <stdexcept>

namespace rozpisky {

std::string ProgramShortcut::record(const std::string& programFile) {
    const std::string target = "\"" + programFile + "\"";
    size_t characters = 0;
    for (unsigned char c : target)
        if ((c & 0xC0) != 0x80)
            ++characters;
    return std::to_string(characters) + "#" + target;
}

void ProgramShortcut::VytvoritZastupce(bool enabled, const std::filesystem::path& desktopDir,
                                       const std::string& programFile, LogSink& log, Dialogs& dialogs) {
    if (!enabled)
        return;
    try {
        if (desktopDir.empty() || !std::filesystem::is_directory(desktopDir))
            return;
        const std::filesystem::path shortcut = desktopDir / kFileName;
        if (std::filesystem::exists(shortcut))
            return;
        const std::string bytes = record(programFile);
        std::ofstream out(shortcut, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write " + shortcut.string());
    } catch (const std::exception& e) {
        log.ZapisDoLogu(std::string("Chyba TDataModule.VytvoritZastupce: ") + e.what());
        dialogs.information("Chyba při vytvářeni zástupce", e.what());
    }
}

} // namespace rozpisky
