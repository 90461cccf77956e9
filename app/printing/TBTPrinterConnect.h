// The Bluetooth receipt printer client: loads the bridge library for one print, prepares the printer, sends
// text lines one by one and turns every failure status into an EBTPrinterInvalid.
#pragma once

#include "printing/EBTPrinterInvalid.h"
#include "printing/TModrotisk.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rozpisky {

class Dialogs;
class LogSink;

class TBTPrinterConnect {
public:
    // Loads libModrotisk.so from `programDirectory` (the directory of the program file) and prepares the
    // printer: Initialize, WakeUp when that returned 0, then AutoConnect(1). Never throws: a library that
    // cannot be loaded becomes ChybaInicializace(); a failure status during preparation becomes
    // PosledniChyba() ("Výjimka: " CR LF "TBTPrinterConnect.Create:" CR LF + message), is shown so in a warning
    // box and written to `log` as one line ("Výjimka: TBTPrinterConnect.Create: " + message). `log` and
    // `dialogs` must outlive the object.
    TBTPrinterConnect(const std::filesystem::path& programDirectory, LogSink& log, Dialogs& dialogs);
    // Disconnects when the library reports status 6 (connected), closes the printer connection and unloads the
    // library.
    ~TBTPrinterConnect();
    TBTPrinterConnect(const TBTPrinterConnect&) = delete;
    TBTPrinterConnect& operator=(const TBTPrinterConnect&) = delete;

    // The initialisation error: empty when the library was loaded.
    std::string ChybaInicializace() const { return chybaInicializace_; }
    // The last error text (empty unless the preparation failed).
    std::string PosledniChyba() const { return posledniChyba_; }
    // The last status code the library returned.
    int32_t Status() const { return status_; }

    // Prints the lines in order, each followed by CR LF, pausing before each one. The lines hold the printer's
    // bytes (code page 852, converted by the caller) and are sent unchanged; a line containing CR, LF or CR LF
    // is sent as separate lines. True when the final status is 0 (6, connected, gives false). Throws
    // EBTPrinterInvalid on a failure status; the lines after it are not sent.
    bool TiskniRadky(const std::vector<std::string>& lines);

    // The pause before each line (50 ms unless changed).
    void NastavPauzu(std::chrono::milliseconds pause) { pause_ = pause; }

    // The text of a library status code.
    static std::string TextStavu(int32_t code);
    // Stores `code` as the status; unless it is 0 or 6 raises EBTPrinterInvalid with
    // "BTPrinter last error: " + TextStavu(code) + " v " + context.
    void Kontrola(int32_t code, const std::string& context);

private:
    std::unique_ptr<TModrotisk> library_;
    int32_t status_ = 0;
    std::string posledniChyba_;
    std::string chybaInicializace_;
    std::chrono::milliseconds pause_{50};
};

} // namespace rozpisky
