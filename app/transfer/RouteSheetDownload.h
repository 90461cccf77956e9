// The route-sheet download of the form "Načtení rozpisky" (Button1Click) as a core operation: connect, log
// in, request the route sheet, receive it, import it, and report every step through the view, boxes and log.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "store/TConnectInfo.h"
#include "transfer/ProtocolClient.h"
#include "transfer/RouteSheetImport.h"
#include "transfer/RouteSheetStore.h"
#include "transfer/RouteSheetView.h"

#include <chrono>
#include <string>

namespace rozpisky {

struct RouteSheetDownloadSettings {
    TConnectInfo Pripojeni;
    bool KodovanyLogin = false;
    bool PoNacteniSmazatRozpisku = false; // the request asks the server to remove the route sheet it sent
    bool ZobrazitSWKBD = false;
    TransferLimits limits;
    // A download announced larger than this is refused before anything is received.
    std::int64_t limitStahovani = ProtocolClient::kLimitStahovani;
    std::chrono::milliseconds pauseAfterSuccess{2000}; // how long "Hotovo ..." stays before the list opens
    RouteSheetImportOptions import;
};

class RouteSheetDownload {
public:
    // The suffix of the first log line, naming the head-office system.
    static constexpr const char* kLogSuffix = " ze serveru centraly.";

    RouteSheetDownload(RouteSheetStore& store, RouteSheetView& view, Dialogs& dialogs, LogSink& log,
                       RouteSheetDownloadSettings settings);

    // Button1Click with the text of Edit1 (sent as typed). Returns true when a route sheet was downloaded
    // and imported; the view has then closed the transfers menu and opened the document list. Nothing is
    // received or changed when the driver declines to replace a route sheet whose results were not sent.
    // Every failure is reported (view, box, log) and returns false; nothing throws.
    bool Button1Click(const std::string& cisloRozpisky);

    // The import of content that did not come over the wire (a route-sheet file): the question about
    // unsent results, then the processing and closing steps of Button1Click. Same result and reports.
    bool importovat(std::string content);

    // FormClose: hides the soft keyboard (ZobrazitSWKBD), enables Button1, hides Label3, logs the end.
    void FormClose();

    // The status text shown last.
    const std::string& status() const { return status_; }
    // The archive folder of the last import that replaced tables (empty when none).
    const std::filesystem::path& archiv() const { return archiv_; }

private:
    void ukaz(const std::string& text); // Label3 := text
    // The question before unsent results are replaced; true to go on. A No is reported.
    bool smiNahradit();
    // Step 10 (processing or "nothing received") under its own error handler, then step 11 and, after a
    // success, step 12.
    bool dokoncit(std::string content);

    RouteSheetStore& store_;
    RouteSheetView& view_;
    Dialogs& dialogs_;
    LogSink& log_;
    RouteSheetDownloadSettings settings_;
    std::string status_;
    std::filesystem::path archiv_;
};

} // namespace rozpisky
