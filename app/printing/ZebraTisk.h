// The Zebra print of the print preview: model check, port table and one job through TPrintCE.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

class Dialogs;

// The configuration values the Zebra print reads.
struct ZebraSettings {
    std::string JmenoTiskarny;     // printer model name
    std::string BTComPortTiskarny; // printer port name
    int ZebraHorizontalOffset = 0; // horizontal offset in the job header
};

// File name of the Zebra printing library in the executable's directory.
inline constexpr std::string_view kPrintCELibrary = "libPrintCE.so";

// True for the models the Zebra print supports (compared upper-cased): MZ220, QL220, EM220, RW220, MZ320,
// QL320+, RW420, QL420+.
bool IsSupportedZebraModel(std::string_view model);

// Port code of a port name (compared upper-cased): IR 0, COM1..COM8 1..8, FILE 9, NET 10, COM9..COM12 11..14,
// anything else 6.
int ZebraPortCode(std::string_view port);

// Prints the preview's lines (joined with CR LF) as one Zebra job carrying the copy count; a copy count below 1
// prints one copy. `libraryDir` is the executable's directory, where libPrintCE.so lives.
// - Unsupported model: the error box "Tisk na tuto tiskárnu není na systému Win CE podporován.\r\n..."
//   (title "Tisk dokladu."), nothing loaded, returns false.
// - Library missing: the error box "Při pokusu o tisk došlo k chybě:\r\n" + the library's error, returns false.
// - Otherwise MZ220 prints in the dot layout and every other model in the millimetre layout; returns true when
//   the wrapper's last error is then empty.
// When it returns false and `error` is given, *error receives the error text (empty for an unsupported model),
// for the caller's own report.
bool TiskniZebra(const std::vector<std::string>& lines, int copies, const ZebraSettings& settings,
                 const std::filesystem::path& libraryDir, Dialogs& dialogs, std::string* error = nullptr);

} // namespace rozpisky
