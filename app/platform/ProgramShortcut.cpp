// Writing the program's desktop entry.
#include "platform/ProgramShortcut.h"

#include <fstream>
#include <stdexcept>

namespace rozpisky {

namespace {

// Bytes below 0x20 and DEL are refused, so a line end cannot split an entry line.
void refuseControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            throw std::invalid_argument("the path \"" + text + "\" cannot be written into a desktop entry");
}

// One argument of Exec: quoted, with the characters that are special inside the quotes escaped, '%' doubled
// (field codes), then every backslash doubled (the escaping of a string value).
std::string execArgument(const std::string& text) {
    refuseControlCharacters(text);
    // Two passes are made. For example, /a$b% first becomes "/a\$b%%", and doubling the backslash
    // then gives "/a\\$b%%".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    // This pass doubles every backslash, including those added by the first pass.
    for (char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

// A string value: backslashes doubled; a leading blank written as "\s".
std::string stringValue(const std::string& text) {
    refuseControlCharacters(text);
    std::string value;
    for (char c : text) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    // Only the first leading blank becomes "\s"; all other blanks stay as they are.
    if (!value.empty() && value[0] == ' ')
        value.replace(0, 1, "\\s");
    return value;
}

} // namespace

std::string ProgramShortcut::desktopEntry(const std::string& programFile, const std::filesystem::path& programDir) {
    const std::string dir = programDir.string();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.5\n"
           "Name=Rozpisky\n"
           "Comment=Rozpisky řidiče: doklady, obaly, hotovost a přenosy\n"
           "Exec=" +
           execArgument(programFile) + " --dir " + execArgument(dir) +
           "\n"
           "Path=" +
           stringValue(dir) +
           "\n"
           "Terminal=false\n"
           "Categories=Office;\n";
}

void ProgramShortcut::VytvoritZastupce(bool enabled, const std::filesystem::path& desktopDir,
                                       const std::string& programFile, const std::filesystem::path& programDir,
                                       LogSink& log, Dialogs& dialogs) {
    // When disabled, the desktop is not even looked at.
    if (!enabled)
        return;
    try {
        // A missing desktop folder is passed over silently, with no log entry and no dialog.
        if (desktopDir.empty() || !std::filesystem::is_directory(desktopDir))
            return;
        const std::filesystem::path shortcut = desktopDir / kFileName;
        if (std::filesystem::exists(shortcut))
            return;
        const std::string bytes = desktopEntry(programFile, programDir);
        {
            std::ofstream out(shortcut, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            if (!out)
                throw std::runtime_error("cannot write " + shortcut.string());
        }
        using std::filesystem::perms;
        // The result is mode 0755: rwx for the owner, r-x for group and others.
        std::filesystem::permissions(shortcut, perms::owner_all | perms::group_read | perms::group_exec |
                                                   perms::others_read | perms::others_exec);
    } catch (const std::exception& e) {
        log.ZapisDoLogu(std::string("Chyba TDataModule.VytvoritZastupce: ") + e.what());
        dialogs.information("Chyba při vytvářeni zástupce", e.what());
    }
}

} // namespace rozpisky
