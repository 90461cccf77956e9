// The print output: choice of printer path, copies, conversion and the reports of every failure.
#include "printing/Vytiskni.h"

#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "printing/CodePage852.h"
#include "printing/TBTPrinterConnect.h"
#include "printing/ZebraTisk.h"
#include "store/config/Konfigurace.h"

#include <algorithm>
#include <exception>

namespace rozpisky {

namespace {

// Window title of every error box raised here.
constexpr const char* kTitle = "Tisk dokladu.";
// Prefix of both the log entry and the error box of a failed print.
constexpr const char* kFailed = "Při tisku došlo k chybě: ";
// Appended only to the error box, never to the log, when a print stopped after it may already have
// put something on paper.
constexpr const char* kInterrupted = "\r\nTisk bude přerušen.\r\nZkontrolujte doklad a podle potřeby vytiskněte znovu.";

// Keeps the hourglass on for one print, also when the print throws.
class Hourglass {
public:
    // The constructor turns the hourglass on and the destructor turns it off, so every return and
    // every exception out of Vytiskni ends with it off. Copying is deleted so that only one object
    // ever switches it off.
    explicit Hourglass(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.hourglass(true); }
    ~Hourglass() { dialogs_.hourglass(false); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    Dialogs& dialogs_;
};

// The context is "1" for the Bluetooth path and "2" for the Zebra path. It appears only in the
// log; the warning box shows the text alone.
void ReportException(const char* context, const std::string& text, LogSink& log, Dialogs& dialogs) {
    log.ZapisDoLogu(std::string("Chyba TTiskForm.Vytiskni ") + context + ": " + text);
    dialogs.warning("Tisk", "Vytiskni: " + text);
}

// TiskniZebra has already shown its own box when it returns false. This function then adds the log
// entry and the interrupted-print box.
bool PrintZebra(const std::vector<std::string>& lines, int copies, const Konfigurace& konfigurace,
                const std::filesystem::path& libraryDir, LogSink& log, Dialogs& dialogs) {
    std::string error;
    try {
        const ZebraSettings settings{konfigurace.JmenoTiskarny, konfigurace.BTComPortTiskarny,
                                     konfigurace.ZebraHorizontalOffset};
        if (TiskniZebra(lines, copies, settings, libraryDir, dialogs, &error))
            return true;
    } catch (const std::exception& e) {
        // An exception skips the generic error box; the log entry and the warning are the whole
        // report.
        ReportException("2", e.what(), log, dialogs);
        return false;
    }
    // An empty error means an unsupported model, because TiskniZebra clears it in that case. The
    // text that names the configured model stands in for it.
    if (error.empty())
        error = "Tiskárna " + konfigurace.JmenoTiskarny + " není podporována.";
    log.ZapisDoLogu(kFailed + error);
    dialogs.error(kTitle, kFailed + error + kInterrupted);
    return false;
}

bool PrintBluetooth(const std::vector<std::string>& lines, int copies, const std::filesystem::path& libraryDir,
                    LogSink& log, Dialogs& dialogs, std::chrono::milliseconds linePause) {
    try {
        TBTPrinterConnect client(libraryDir, log, dialogs);
        // A non-empty initialisation error means the library did not load. No line was sent, so
        // the box omits the interrupted-print text.
        const std::string initError = client.ChybaInicializace();
        if (!initError.empty()) {
            log.ZapisDoLogu(kFailed + initError);
            dialogs.error(kTitle, kFailed + initError);
            return false;
        }
        // The pause is set before any line is sent, so it applies to the first copy too.
        client.NastavPauzu(linePause);

        // Converting line by line gives the same bytes as converting the joined text: the conversion works
        // character by character, and no character spans a line end.
        std::vector<std::string> converted;
        // The lines are converted once, outside the copy loop, so every copy sends the same bytes.
        converted.reserve(lines.size());
        for (const std::string& line : lines)
            converted.push_back(PrevedNaCP852(line));

        for (int copy = 0; copy < copies; ++copy) {
            // A failed copy stops the remaining copies. Copies already sent stay printed.
            if (!client.TiskniRadky(converted)) {
                dialogs.error(kTitle, kFailed + client.PosledniChyba() + kInterrupted);
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        ReportException("1", e.what(), log, dialogs);
        return false;
    }
}

} // namespace

bool Vytiskni(const std::vector<std::string>& lines, int copies, const Konfigurace& konfigurace,
              const std::filesystem::path& libraryDir, LogSink& log, Dialogs& dialogs,
              std::chrono::milliseconds linePause) {
    Hourglass hourglass(dialogs);
    // A copy count of 0 or below prints one copy. For example, -3 gives 1.
    const int copyCount = std::max(copies, 1);
    if (TiskNaZebru(konfigurace))
        return PrintZebra(lines, copyCount, konfigurace, libraryDir, log, dialogs);
    return PrintBluetooth(lines, copyCount, libraryDir, log, dialogs, linePause);
}

bool TiskNaZebru(const Konfigurace& konfigurace) {
    // BTPrinter set to true forces the Bluetooth path even when the print mode names a Zebra.
    return !konfigurace.BTPrinter && konfigurace.TiskNaZebru();
}

std::string NahledRadku(const std::string& line, const Konfigurace& konfigurace) {
    // This uses the same path decision as Vytiskni, so the preview shows the characters that path
    // puts on paper.
    return TextNaPapire(line, TiskNaZebru(konfigurace));
}

} // namespace rozpisky
