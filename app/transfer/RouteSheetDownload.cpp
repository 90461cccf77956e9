// Button1Click of the route-sheet download: the steps, their status texts, boxes and log lines.
#include "transfer/RouteSheetDownload.h"

#include "store/config/LocalConfig.h"
#include "transfer/UploadRecord.h"

#include <exception>
#include <stdexcept>
#include <thread>

namespace rozpisky {

namespace {

// Shared by both catch blocks, which show it as the status and quote it in the warning box.
const char* const kChybaStatus = "Při načítání rozpisky došlo k chybě.";
const char* const kNadpisChyby = "Načtení dat";

} // namespace

RouteSheetDownload::RouteSheetDownload(RouteSheetStore& store, RouteSheetView& view, Dialogs& dialogs, LogSink& log,
                                       RouteSheetDownloadSettings settings)
    : store_(store), view_(view), dialogs_(dialogs), log_(log), settings_(std::move(settings)) {}

// Keeps status_ in step with the view, so status() returns the last text shown.
void RouteSheetDownload::ukaz(const std::string& text) {
    status_ = text;
    view_.setStatus(text);
}

// Returns true without asking when the previous results are not outstanding. A Yes returns true. A
// No shows and logs the cancellation and returns false.
bool RouteSheetDownload::smiNahradit() {
    if (!RouteSheetImport::neodeslaneVysledky(store_))
        return true;
    if (dialogs_.question("Načítání dat", "Výsledky předchozí rozpisky nebyly odeslány.\r\n"
                                          "Nahradit ji novou rozpiskou? Předchozí tabulky se uloží do archivu."))
        return true;
    view_.showStatus(true);
    ukaz("Načítání zrušeno, výsledky předchozí rozpisky nebyly odeslány.");
    log_.ZapisDoLogu("Nacitani zruseno, vysledky predchozi rozpisky nebyly odeslany.");
    return false;
}

// With an empty number, the warning is shown and dokoncit still runs with empty content. It
// reports that nothing was loaded and returns false. A declined replacement returns before any
// connection is made.
bool RouteSheetDownload::Button1Click(const std::string& cisloRozpisky) {
    log_.ZapisDoLogu("Nacitani rozpisky " + cisloRozpisky + kLogSuffix);
    if (settings_.ZobrazitSWKBD)
        dialogs_.softKeyboard(false);

    std::string content;
    ProtocolClient client(settings_.limits);
    client.setLimitStahovani(settings_.limitStahovani);
    if (cisloRozpisky.empty()) {
        dialogs_.hourglass(false);
        dialogs_.warning("Načítání dat", "Chybí číslo rozpisky.");
        log_.ZapisDoLogu("Chybi cislo rozpisky.");
    } else if (!smiNahradit()) {
        return false;
    } else {
        try {
            dialogs_.hourglass(true);
            view_.enableStart(false);
            view_.showStatus(true);
            ukaz("Zahájeno připojování k serveru.");
            dialogs_.repaint();
            // A true result, meaning failed connection or login, leaves content empty, so dokoncit
            // reports that no data arrived.
            if (!client.PripojitAPrihlasit(settings_.Pripojeni, settings_.KodovanyLogin, Transfer::NacteniRozpisky,
                                           dialogs_, log_)) {
                // Example: number "123" with PoNacteniSmazatRozpisku gives "GETXMLFILE:
                // Rozpiska123 /DELETE".
                std::string request = "GETXMLFILE: Rozpiska" + cisloRozpisky;
                if (settings_.PoNacteniSmazatRozpisku)
                    request += " /DELETE";
                ukaz("Odeslán požadavek k načtení rozpisky.");
                dialogs_.repaint();
                client.PoslatText(request);
                const std::int64_t size = client.PrijmoutVelikost();
                // With no announced size, Start is re-enabled and content stays empty.
                if (size <= 0) {
                    view_.enableStart(true);
                } else {
                    ukaz("Načítání rozpisky.");
                    dialogs_.repaint();
                    view_.setProgressMax(size);
                    view_.setProgressPosition(0);
                    view_.showProgress(true);
                    // The first argument is the running total of bytes received; the second is
                    // unused.
                    ReceivedFile file = client.PrijmoutSoubor(size, [this](std::int64_t total, std::int64_t) {
                        view_.setProgressPosition(total);
                        dialogs_.repaint();
                    });
                    view_.showProgress(false);
                    view_.setProgressPosition(0);
                    // An incomplete route sheet is not imported: the previous one stays in the tables.
                    if (!file.complete)
                        throw std::runtime_error("rozpiska nepřišla celá, přijato " +
                                                 std::to_string(file.content.size()) + " z " + std::to_string(size) +
                                                 " bajtů");
                    // Content is taken only from a complete file.
                    content = std::move(file.content);
                }
            }
        } catch (const std::exception& e) {
            // The box quotes the error status, as the upload and the settings download do.
            ukaz(kChybaStatus);
            dialogs_.hourglass(false);
            view_.enableStart(true);
            log_.ZapisDoLogu(std::string("Chyba TNactiozpForm.Button1Click 1: ") + e.what());
            dialogs_.warning(kNadpisChyby, std::string("Chyba: ") + e.what() + " při " + kChybaStatus);
        }
    }
    // Disconnects on every path that got past the replacement question, and before processing, so
    // the import does not hold the connection.
    client.Odpojit();
    return dokoncit(std::move(content));
}

// Runs the same question as Button1Click, then the shared closing steps on the given content.
bool RouteSheetDownload::importovat(std::string content) {
    if (!smiNahradit())
        return false;
    dialogs_.hourglass(true);
    view_.enableStart(false);
    view_.showStatus(true);
    return dokoncit(std::move(content));
}

bool RouteSheetDownload::dokoncit(std::string content) {
    bool success = false;
    try {
        if (!content.empty()) {
            // Turned off again after the try block on every path, whether the import succeeded or
            // failed.
            store_.setVkladaniObalu(true);
            ukaz("Zpracování rozpisky.");
            dialogs_.repaint();
            RouteSheetImport import(store_, view_, dialogs_, log_, settings_.import);
            import.ZpracujRozpisku(std::move(content)); // parsed in place, released once read
            // archiv_ changes only when an import reaches this point.
            archiv_ = import.archiv();
            ukaz("Hotovo rozpiska byla načtena");
            if (settings_.pauseAfterSuccess.count() > 0)
                std::this_thread::sleep_for(settings_.pauseAfterSuccess);
            // Resets the document counter to 0 for the new route sheet.
            LocalConfig::NastavitCitacDokladu(store_.AdresarProgramu(), 0);
            UploadRecord::clear(store_.AdresarProgramu()); // nothing of the new route sheet is sent yet
            view_.closeTransfersMenu();
            dialogs_.hourglass(false);
            success = true;
        } else {
            ukaz("Žádná data se nenačetla!!!");
            log_.ZapisDoLogu("Zadna data se nenacetla.");
            view_.enableStart(true);
        }
    } catch (const std::exception& e) {
        ukaz(kChybaStatus);
        view_.enableStart(true);
        dialogs_.hourglass(false);
        log_.ZapisDoLogu(std::string("Chyba TNactiozpForm.Button1Click 2: ") + e.what());
        log_.ZapisDoLogu("Nacitani rozpisky doslo k chybe.");
        dialogs_.warning(kNadpisChyby, std::string("Chyba: ") + e.what() + " při " + kChybaStatus);
    }

    store_.setVkladaniObalu(false);
    dialogs_.hourglass(false);
    // Success or failure, each open table goes back to its first record. Closed tables are
    // skipped.
    for (TableId id : {TableId::DBDoklad, TableId::DBAdresy, TableId::DBObalKonto, TableId::DBObaly,
                       TableId::DBRozpiska, TableId::DBVraceneObaly}) {
        dbf::Table& t = store_.table(id);
        if (t.isOpen())
            t.first();
    }
    // The document list opens only after a successful import.
    if (success)
        view_.openDocumentList();
    return success;
}

void RouteSheetDownload::FormClose() {
    if (settings_.ZobrazitSWKBD)
        dialogs_.softKeyboard(false);
    view_.enableStart(true);
    view_.showStatus(false);
    log_.ZapisDoLogu("Nacitani ukonceno.");
}

} // namespace rozpisky
