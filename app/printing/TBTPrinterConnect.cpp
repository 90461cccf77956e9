// Prepares the Bluetooth printer through the bridge library and prints text lines on it.
#include "printing/TBTPrinterConnect.h"

#include "platform/Dialogs.h"
#include "platform/LogSink.h"

#include <thread>

namespace rozpisky {

namespace {

constexpr int32_t statusDone = 0;
constexpr int32_t statusConnected = 6;

// Splits text at CR LF, CR or LF; a break at the very end adds no empty line.
void appendLines(const std::string& text, std::vector<std::string>& out) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

} // namespace

std::string TBTPrinterConnect::TextStavu(int32_t code) {
    switch (code) {
    case 0:
        return "Intended task has been successfully carried out";
    case 1:
        return "Intended task has been unsuccessful";
    case 2:
        return "The buffer allocated by the user is insufficient";
    case 3:
        return "The Bluetooth module is busy";
    case 4:
        return "Scanning failure";
    case 5:
        return "Not connected to printer";
    case 6:
        return "Connected to printer";
    default:
        return "Neznama chyba kod: " + std::to_string(code);
    }
}

void TBTPrinterConnect::Kontrola(int32_t code, const std::string& context) {
    status_ = code;
    if (code != statusDone && code != statusConnected)
        throw EBTPrinterInvalid("BTPrinter last error: " + TextStavu(code) + " v " + context, code);
}

TBTPrinterConnect::TBTPrinterConnect(const std::filesystem::path& programDirectory, LogSink& log, Dialogs& dialogs) {
    try {
        library_ = std::make_unique<TModrotisk>(programDirectory);
        std::string loadError = library_->ChybaNacteni();
        if (loadError.empty()) {
            Kontrola(library_->Initialize(), "Create 1");
            if (status_ == statusDone)
                Kontrola(library_->WakeUp(), "Create 2");
            library_->AutoConnect(1);
        } else {
            chybaInicializace_ = loadError;
            library_.reset();
        }
    } catch (const std::exception& e) {
        // The box shows the parts on lines of their own; the event log keeps one event on one line.
        posledniChyba_ = std::string("Výjimka: \r\nTBTPrinterConnect.Create:\r\n") + e.what();
        log.ZapisDoLogu(std::string("Výjimka: TBTPrinterConnect.Create: ") + e.what());
        dialogs.warning("TBTPrinterConnect.Create", posledniChyba_);
    }
}

TBTPrinterConnect::~TBTPrinterConnect() {
    if (!library_)
        return;
    // Only status 6 means connected; 5 (not connected) and 1 (the library lacks the call) leave nothing to close.
    if (library_->GetConnectionStatus() == statusConnected)
        library_->Disconnect();
    library_->Close();
}

bool TBTPrinterConnect::TiskniRadky(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    std::vector<std::string> split;
    appendLines(text, split);
    for (std::string& line : split) {
        line += "\r\n";
        std::this_thread::sleep_for(pause_);
        int32_t code = library_ ? library_->PrintText(line.data(), static_cast<int32_t>(line.size())) : 1;
        Kontrola(code, "PrinterText( StringList )");
    }
    return status_ == statusDone;
}

} // namespace rozpisky
