// The failure table shared by the route-sheet download, the results upload and the settings download.
#include "transfer/TransferFailure.h"

namespace rozpisky {

// The settings download is neither download nor upload here. Only the route-sheet download shows
// the box before logging. Example: Connect for the settings download gives caption "Načítání dat",
// log line "Chyba pri pripojovani.", logged first.
FailureReport failureReport(Transfer transfer, ProtocolFailure failure) {
    const bool download = transfer == Transfer::NacteniRozpisky;
    const bool upload = transfer == Transfer::OdeslaniDat;
    FailureReport r;
    r.logFirst = !download;
    switch (failure) {
    case ProtocolFailure::Socket:
        r.caption = upload ? "Odeslání dat" : "Načítání dat";
        r.boxText = "Chyba vytváření socketu.";
        r.logLine = "Chyba vytvareni socketu.";
        break;
    case ProtocolFailure::Connect:
        r.caption = upload ? "Odesílání dat" : "Načítání dat";
        r.boxText = "Chyba při připojováni.";
        // The route-sheet download logs this failure in its own wording (the doubled syllable included).
        r.logLine = download ? "Chyba pri pripojovavani." : "Chyba pri pripojovani.";
        break;
    case ProtocolFailure::Login:
        // The caption is chosen by transfer: upload, route-sheet download, else the settings
        // download.
        r.caption = upload ? "Odesílání dat" : download ? "Načítání dat" : "Načítání nastavení";
        r.boxText = "Chybné jméno, nebo heslo.";
        r.logLine = "Chybne jmeno nebo heslo.";
        break;
    case ProtocolFailure::NoAnswer:
        r.caption = upload ? "Odesílání dat" : download ? "Načítání dat" : "Načítání nastavení";
        r.boxText = "Server neodpověděl na přihlášení (je přetížený nebo nedostupný). Zkuste to znovu později.";
        r.logLine = "Server neodpovedel na prihlaseni (je pretizeny nebo nedostupny).";
        break;
    }
    return r;
}

// logFirst decides whether the log line comes before or after the modal box.
void reportFailure(Transfer transfer, ProtocolFailure failure, Dialogs& dialogs, LogSink& log) {
    FailureReport r = failureReport(transfer, failure);
    if (r.logFirst)
        log.ZapisDoLogu(r.logLine);
    dialogs.error(r.caption, r.boxText);
    if (!r.logFirst)
        log.ZapisDoLogu(r.logLine);
}

} // namespace rozpisky
