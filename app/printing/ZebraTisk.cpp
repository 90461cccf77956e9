// The Zebra print of the print preview: model check, port table and one job through TPrintCE.
#include "printing/ZebraTisk.h"

#include "platform/Dialogs.h"
#include "printing/TPrintCE.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rozpisky {

namespace {

constexpr std::string_view kTitle = "Tisk dokladu.";

// Only a to z are changed. Bytes of 128 and above pass unchanged, so a non-ASCII name never
// matches a table entry.
std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

} // namespace

bool IsSupportedZebraModel(std::string_view model) {
    // The match is exact after upper-casing. "ql320+" matches, but "QL320" without the plus does
    // not.
    static constexpr std::array<std::string_view, 8> kModels{"MZ220", "QL220",  "EM220", "RW220",
                                                             "MZ320", "QL320+", "RW420", "QL420+"};
    const std::string upper = UpperAscii(model);
    return std::find(kModels.begin(), kModels.end(), upper) != kModels.end();
}

int ZebraPortCode(std::string_view port) {
    // The codes do not follow the name order: COM9 to COM12 come after NET as 11 to 14. For
    // example, "com10" gives 12.
    static constexpr std::array<std::pair<std::string_view, int>, 15> kPorts{{
        {"IR", 0},
        {"COM1", 1},
        {"COM2", 2},
        {"COM3", 3},
        {"COM4", 4},
        {"COM5", 5},
        {"COM6", 6},
        {"COM7", 7},
        {"COM8", 8},
        {"FILE", 9},
        {"NET", 10},
        {"COM9", 11},
        {"COM10", 12},
        {"COM11", 13},
        {"COM12", 14},
    }};
    const std::string upper = UpperAscii(port);
    for (const auto& [name, code] : kPorts) {
        if (name == upper)
            return code;
    }
    // Any other name, the empty one included, gets the wrapper's default port code.
    return TPrintCE::kDefaultPort;
}

bool TiskniZebra(const std::vector<std::string>& lines, int copies, const ZebraSettings& settings,
                 const std::filesystem::path& libraryDir, Dialogs& dialogs, std::string* error) {
    // The model is checked before the library is loaded, so an unsupported model loads nothing.
    if (!IsSupportedZebraModel(settings.JmenoTiskarny)) {
        dialogs.error(std::string(kTitle),
                      "Tisk na tuto tiskárnu není na systému Win CE podporován.\r\n"
                      "Podporované tiskárny: MZ220, QL220, EM220, RW220, MZ320, QL320+, RW420, QL420+, Posiflex");
        // Cleared so that the caller substitutes its own unsupported-model text.
        if (error != nullptr)
            error->clear();
        return false;
    }

    // The library is loaded from the given directory for this call only.
    TPrintCE printer(libraryDir / kPrintCELibrary);
    if (!printer.loaded()) {
        std::string text = printer.PosledniChyba();
        dialogs.error(std::string(kTitle), "Při pokusu o tisk došlo k chybě:\r\n" + text);
        if (error != nullptr)
            *error = std::move(text);
        return false;
    }

    printer.setPortCode(ZebraPortCode(settings.BTComPortTiskarny));
    // The copy count is clamped here as well, so this function keeps the at-least-one rule even
    // when called directly.
    printer.setCopies(std::max(copies, 1));
    printer.setHorizontalOffset(settings.ZebraHorizontalOffset);

    std::string text;
    // Every line, the last included, is followed by CR LF, and the wrapper receives them as one
    // text.
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    // Upper-casing makes "mz220" take the dot layout too. Every other supported model takes the
    // millimetre layout.
    if (UpperAscii(settings.JmenoTiskarny) == "MZ220")
        printer.TiskniMZ220(text);
    else
        printer.TiskniCPCL(text);

    // Success is judged only by the wrapper's last error being empty after the print call.
    std::string last = printer.PosledniChyba();
    if (last.empty())
        return true;
    if (error != nullptr)
        *error = std::move(last);
    return false;
}

} // namespace rozpisky
