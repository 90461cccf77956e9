// The print output: sends the preview's lines to the Bluetooth receipt printer or as one job to a Zebra printer.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace rozpisky {

class Dialogs;
class LogSink;
struct Konfigurace;

// Prints `lines` (UTF-8; single raw bytes such as control codes pass unchanged) `copies` times; a copy
// count below 1 prints one copy. The hourglass is on for the whole print and off afterwards in every case.
//
// Path: when BTPrinter is false and ZpusobTisku is RAW or BITMAP, one Zebra job through libPrintCE.so carries
// every copy (model, port and offset from JmenoTiskarny, BTComPortTiskarny, ZebraHorizontalOffset); otherwise
// the Bluetooth printer client (libModrotisk.so) sends the lines converted to code page 852 (PrevedNaCP852,
// stand-ins for characters the code page lacks), each with CR LF,
// once per copy, pausing `linePause` before each line. Both libraries are loaded from `libraryDir` (the
// executable's directory) for this print only.
//
// Returns true only when the whole print reached the printer library. Every failure is reported here and
// never thrown:
// - Bluetooth library not loadable: log and error box "Při tisku došlo k chybě: " + the client's error
//   (title "Tisk dokladu."); nothing printed.
// - The line print ends connected instead of done: error box "Při tisku došlo k chybě: " + the client's last
//   error + "\r\nTisk bude přerušen.\r\nZkontrolujte doklad a podle potřeby vytiskněte znovu."; no further copy.
// - Any exception on the Bluetooth path (a failure status of the library): log "Chyba TTiskForm.Vytiskni 1: "
//   + text and warning box "Vytiskni: " + text (title "Tisk"); the remaining lines and copies are not sent.
//   On the Zebra path the same with "Chyba TTiskForm.Vytiskni 2: ".
// - Zebra print refused or failed (after its own box): log "Při tisku došlo k chybě: " + text and the error
//   box of the line print above with that text; the text is the Zebra print's error, or for an unsupported
//   model "Tiskárna " + JmenoTiskarny + " není podporována.".
bool Vytiskni(const std::vector<std::string>& lines, int copies, const Konfigurace& konfigurace,
              const std::filesystem::path& libraryDir, LogSink& log, Dialogs& dialogs,
              std::chrono::milliseconds linePause = std::chrono::milliseconds(50));

// Whether Vytiskni takes the Zebra path for this configuration (BTPrinter false, ZpusobTisku RAW or BITMAP).
bool TiskNaZebru(const Konfigurace& konfigurace);

// A print line as the configured printer puts it on paper, as UTF-8 for the preview: the code page 852
// characters of the receipt printer, or the plain ASCII of the Zebra path (TextNaPapire).
std::string NahledRadku(const std::string& line, const Konfigurace& konfigurace);

} // namespace rozpisky
