// The results upload of the form "Odesílání dat": one upload file per configured company, each sent over
// its own connection, and the route sheet marked sent.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "store/TConnectInfo.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"
#include "transfer/ProtocolClient.h"
#include "transfer/TransferView.h"
#include "transfer/UploadFileWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rozpisky {

class TDataModule1;
class UploadRecord;

// The shared tables the upload reads and moves. The three first are required; the others are only moved to
// their first record at the end of every company's exchange and may be absent (nullptr).
struct UploadTables {
    dbf::Table& rozpiska;
    dbf::Table& doklad;
    dbf::Table& vraceneObaly;
    dbf::Table* adresy = nullptr;
    dbf::Table* obalKonto = nullptr;
    dbf::Table* obaly = nullptr;
};

// How an upload run ended.
struct UploadOutcome {
    bool allSent = true; // every company with documents was taken over by the server
    bool ended = false;  // the run stopped early: a file could not be built, or no connection or login
    int filesSent = 0;   // files the server took over
};

// Everything is borrowed for the object's lifetime. The file of the company being sent lies in programDir
// under SouborKOdeslani() and never outlives its company's exchange.
class ResultsUpload {
public:
    static constexpr const char* kTitle = "Odesílání dat";

    ResultsUpload(const std::filesystem::path& programDir, UploadTables tables, Konfigurace& konfigurace,
                  const TConnectInfo& pripojeni, const FormatSettings& fs, Dialogs& dialogs, LogSink& log,
                  TransferView& view, TransferLimits limits = {});

    // The upload over the data module's shared tables, configuration, connection, regional settings, dialogs
    // and event log.
    ResultsUpload(TDataModule1& dm, TransferView& view, TransferLimits limits = {});

    // Button1Click: one upload file per file name, in the order of the company list: companies whose files
    // would share a name (letter case ignored) go into one file with the documents of all of them, so one
    // run never sends two files of one name. A file the server took over earlier with the same content
    // (UploadRecord) is not sent again. A header or file the server refuses, and an error during an
    // exchange, count as not all sent; a file that cannot be built, a failed connection or login end the
    // run (without the final status). Only when every file with documents has gone, in this run or an
    // earlier one, is the route sheet marked sent (Odeslano) and, with PoOdeslaniUzavrit, every document
    // closed. Start stays disabled afterwards.
    UploadOutcome Button1Click();

    // VytvorSouborKOdeslani: builds the upload file of one company in programDir (an existing file is
    // replaced); returns the number of documents written, or -1 after an error (reported: status, log line,
    // warning box). A suffix that would make the name leave the program directory is such an error.
    int VytvorSouborKOdeslani(const TAdrInfo& firma);
    // The same for companies that share one file: the name is the first one's, the documents all of theirs.
    int VytvorSouborKOdeslani(const std::vector<TAdrInfo>& firmy);
    // The companies of the list grouped by the upload file name they make (letter case ignored), in the
    // order of each name's first company. A company whose name is unusable forms a group of its own.
    static std::vector<std::vector<TAdrInfo>> souboryFirem(const TAddrInfoArr& firmy, const std::string& cislo);
    // The company's PriponaOdeslaneRozpisky, "XPR" when empty.
    static std::string pripona(const TAdrInfo& firma);
    // KontrolniSoucet: the sum of all bytes of the current upload file, in decimal.
    std::string KontrolniSoucet() const;
    // UzavritDoklady: Uzavren true on every DBDoklad record (each edited and posted); the position is left at
    // the end of the table.
    void UzavritDoklady();

    // Button2Click: normal cursor (the form then closes).
    void Button2Click() { dialogs_.hourglass(false); }
    // FormClose: the status label emptied and hidden, the progress bar hidden, "Odeslani ukonceno." logged.
    void FormClose();

    const std::string& SouborKOdeslani() const { return souborKOdeslani_; }
    std::filesystem::path uploadPath() const { return programDir_ / souborKOdeslani_; }

private:
    enum class Exchange { Taken, SentBefore, Refused, Failed, Ended };
    Exchange exchange(ProtocolClient& client, UploadRecord& record);
    // Odeslano true and, with PoOdeslaniUzavrit, every document closed; false after an error (reported).
    bool oznacitOdeslano();
    // Step after every company: disconnect, delete the file, normal cursor, tables to their first record
    // (which posts a pending Odeslano). False when that post failed (reported).
    bool finishCompany(ProtocolClient& client);
    UploadFileWriter& writer();

    std::filesystem::path programDir_;
    UploadTables tables_;
    Konfigurace& k_;
    const TConnectInfo& pripojeni_;
    const FormatSettings& fs_;
    Dialogs& dialogs_;
    LogSink& log_;
    TransferView& view_;
    TransferLimits limits_;
    std::string souborKOdeslani_;
    std::unique_ptr<UploadFileWriter> writer_; // one per run: it collects the returned packaging once
};

} // namespace rozpisky
