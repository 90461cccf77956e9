// The results upload of the form "Odesílání dat": one upload file per configured company, each sent over
// its own connection, and the route sheet marked sent.
#include "transfer/ResultsUpload.h"

#include "shell/TDataModule1.h"
#include "store/Tabulky.h"
#include "store/dbf/TableTransaction.h"
#include "store/dbf/Value.h"
#include "transfer/UploadRecord.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace rozpisky {

namespace {

// Reads the whole file in binary mode, so the bytes come back untranslated. It throws
// runtime_error when the file cannot be opened or the stream goes bad while reading. exchange
// reports that error through its catch block; KontrolniSoucet passes it on to its caller.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Soubor " + path.string() + " nelze otevřít.");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Soubor " + path.string() + " nelze přečíst.");
    return bytes;
}

} // namespace

ResultsUpload::ResultsUpload(const std::filesystem::path& programDir, UploadTables tables, Konfigurace& konfigurace,
                             const TConnectInfo& pripojeni, const FormatSettings& fs, Dialogs& dialogs, LogSink& log,
                             TransferView& view, TransferLimits limits)
    : programDir_(programDir), tables_(tables), k_(konfigurace), pripojeni_(pripojeni), fs_(fs), dialogs_(dialogs),
      log_(log), view_(view), limits_(limits) {}

ResultsUpload::ResultsUpload(TDataModule1& dm, TransferView& view, TransferLimits limits)
    : ResultsUpload(
          dm.programDir(),
          UploadTables{dm.DBRozpiska, dm.DBDoklad, dm.DBVraceneObaly, &dm.DBAdresy, &dm.DBObalKonto, &dm.DBObaly},
          dm.Konfigurace, dm.Pripojeni, dm.formatSettings(), dm.dialogs(), dm, view, limits) {}

// Created on first use from the current tables. Button1Click resets it at the start, so every file
// of one run shares the writer built at that moment.
UploadFileWriter& ResultsUpload::writer() {
    if (!writer_)
        writer_ = std::make_unique<UploadFileWriter>(tables_.rozpiska, tables_.doklad, tables_.vraceneObaly, fs_);
    return *writer_;
}

// Groups companies by the upper-cased file name. Example, with cislo "123": A has an empty suffix
// (so "XPR"), B has "xpr", C has "ABC". If fileName's results for A and B differ only in letter
// case, their keys match and the result is [[A,B],[C]].
std::vector<std::vector<TAdrInfo>> ResultsUpload::souboryFirem(const TAddrInfoArr& firmy, const std::string& cislo) {
    std::vector<std::vector<TAdrInfo>> soubory;
    std::vector<std::string> names;
    for (const TAdrInfo& firma : firmy) {
        std::string key;
        try {
            // fileName may throw, for example for a suffix that would lead out of the program
            // directory. The empty key then marks the company as unusable.
            key = dbf::upperCase(UploadFileWriter::fileName(cislo, pripona(firma)));
        } catch (const std::exception&) {
            key.clear(); // an unusable name stands alone: building its file reports the error
        }
        // An empty key skips the search, so two unusable companies never share a group.
        const auto same = key.empty() ? names.end() : std::find(names.begin(), names.end(), key);
        if (same == names.end()) {
            names.push_back(key);
            soubory.push_back({firma});
        } else {
            // names[i] is always the key of soubory[i], because both vectors are pushed together.
            soubory[static_cast<std::size_t>(same - names.begin())].push_back(firma);
        }
    }
    return soubory;
}

std::string ResultsUpload::pripona(const TAdrInfo& firma) {
    return firma.PriponaOdeslaneRozpisky.empty() ? "XPR" : firma.PriponaOdeslaneRozpisky;
}

UploadOutcome ResultsUpload::Button1Click() {
    UploadOutcome outcome;
    view_.setStartEnabled(false);
    writer_.reset(); // the tables may have changed since the last run
    std::string cislo;
    // If the number cannot be read, cislo stays empty and grouping uses it anyway.
    // VytvorSouborKOdeslani then calls cisloRozpisky again, reports the error and returns -1,
    // which ends the run.
    try {
        cislo = writer().cisloRozpisky();
    } catch (const std::exception&) { // reported when the first file is built
    }
    // A copy of the list: nothing below may change it under the loop.
    const std::vector<std::vector<TAdrInfo>> soubory = souboryFirem(k_.Firmy, cislo);
    // Remembers the files the server took over in earlier runs, with their content, so an
    // unchanged file is not sent twice.
    UploadRecord record(programDir_);
    int files = 0; // files with documents: each must have gone, now or by an earlier run
    for (const std::vector<TAdrInfo>& firmy : soubory) {
        // A new client for each group, so each file goes over its own connection, which is dropped
        // when the iteration ends.
        ProtocolClient client(limits_);
        // n is -1 after a reported error, 0 when the group has no documents, and the document
        // count otherwise.
        const int n = VytvorSouborKOdeslani(firmy);
        Exchange result = Exchange::Refused;
        if (n > 0) {
            ++files;
            result = exchange(client, record);
        }
        // Runs for every group, even one without documents or one whose build failed, so the file
        // is deleted and the tables repositioned before any early return.
        if (!finishCompany(client))
            outcome.allSent = false;
        // An early return skips the remaining groups, the final status text, the repaint and the
        // marking of the route sheet.
        if (n < 0 || result == Exchange::Ended) {
            outcome.ended = true;
            outcome.allSent = false;
            return outcome;
        }
        // A group without documents counts neither as sent nor as failed.
        if (n == 0)
            continue;
        // Failed and Refused clear allSent. SentBefore keeps allSent but is not added to
        // filesSent.
        if (result == Exchange::Taken)
            ++outcome.filesSent;
        else if (result != Exchange::SentBefore)
            outcome.allSent = false;
    }
    // Example: group 1 Taken, group 2 SentBefore, group 3 with n = 0. Then files = 2, filesSent =
    // 1, allSent stays true, and the route sheet is marked. When files is 0, nothing is marked.
    if (outcome.allSent && files > 0 && !oznacitOdeslano())
        outcome.allSent = false;
    view_.showStatus(outcome.allSent ? "Všechny rozpisky byly odeslány." : "Při odesílání dat došlo k chybě.");
    dialogs_.repaint();
    return outcome;
}

bool ResultsUpload::oznacitOdeslano() {
    try {
        {
            // Odeslano and the closed documents are stored together or not at all: a kill or a failed write in
            // between is rolled back (here, or by the next start-up from the journal).
            dbf::TableTransaction tx((programDir_ / Tabulky::kZurnal).string(), {&tables_.rozpiska, &tables_.doklad});
            // Odeslano is set on the first rozpiska record only.
            tables_.rozpiska.first();
            tables_.rozpiska.edit();
            tables_.rozpiska.setBoolean("Odeslano", true);
            tables_.rozpiska.post();
            if (k_.PoOdeslaniUzavrit)
                UzavritDoklady();
            tx.commit();
        }
        // Runs after the transaction scope has closed, on both settings of PoOdeslaniUzavrit.
        // UzavritDoklady leaves doklad at its end, and this moves it back.
        tables_.doklad.first();
        return true;
    } catch (const std::exception& e) {
        // A failed post leaves a table in Edit. Cancelling drops the pending change, so a later
        // first() cannot post it.
        if (tables_.rozpiska.state() == dbf::Table::State::Edit)
            tables_.rozpiska.cancel();
        if (tables_.doklad.state() == dbf::Table::State::Edit)
            tables_.doklad.cancel();
        const std::string status = "Při odesílání dat došlo k chybě.";
        view_.showStatus(status);
        log_.ZapisDoLogu(std::string("Chyba TposliDataForm.Button1Click: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + status);
        return false;
    }
}

ResultsUpload::Exchange ResultsUpload::exchange(ProtocolClient& client, UploadRecord& record) {
    try {
        view_.setCaption("Odeslání rozpisky: " + souborKOdeslani_);
        // The bytes read once are the bytes compared with the record, announced (size, checksum) and sent.
        const std::string content = readWhole(uploadPath());
        // A match on name and content returns SentBefore without connecting. finishCompany still
        // deletes the file.
        if (record.sent(souborKOdeslani_, content)) {
            view_.showStatus("Rozpiska již byla odeslána.");
            log_.ZapisDoLogu("Soubor " + souborKOdeslani_ + " uz byl odeslan.");
            dialogs_.repaint();
            return Exchange::SentBefore;
        }
        dialogs_.hourglass(true);
        view_.setStartEnabled(false);
        view_.showStatus("Zahájeno připojování k serveru.");
        dialogs_.repaint();
        // True here means connection or login failed. The hourglass is left on; finishCompany
        // turns it off.
        if (client.PripojitAPrihlasit(pripojeni_, k_.KodovanyLogin, Transfer::OdeslaniDat, dialogs_, log_))
            return Exchange::Ended;
        const UploadResult result = client.OdeslatSoubor(souborKOdeslani_, content);
        if (result == UploadResult::Taken) {
            // The file is removed before the record is updated. If remove throws, the catch
            // returns Failed and markSent is not reached.
            std::filesystem::remove(uploadPath());
            view_.showStatus("Rozpiska odeslána.");
            // Records name and bytes, so a later run with identical content returns SentBefore.
            record.markSent(souborKOdeslani_, content);
            dialogs_.repaint();
            return Exchange::Taken;
        }
        // Every result other than Taken, such as a refused header or file, ends here as Refused.
        log_.ZapisDoLogu("Chyba pri odesilani rozpisky.");
        view_.showStatus("Chyba při odesílání rozpisky.");
        dialogs_.repaint();
        return Exchange::Refused;
    } catch (const std::exception& e) {
        const std::string status = "Při odesílání dat došlo k chybě.";
        view_.showStatus(status);
        dialogs_.hourglass(false);
        view_.setStartEnabled(true);
        log_.ZapisDoLogu(std::string("Chyba TposliDataForm.Button1Click: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + status);
        return Exchange::Failed;
    }
}

bool ResultsUpload::finishCompany(ProtocolClient& client) {
    client.Odpojit();
    // The name is empty when the build failed before naming. The error_code overload keeps a file
    // already removed after Taken from throwing.
    if (!souborKOdeslani_.empty()) {
        std::error_code ec;
        std::filesystem::remove(uploadPath(), ec);
    }
    dialogs_.hourglass(false);
    try {
        // Null pointers and closed tables are skipped.
        for (dbf::Table* t : {&tables_.doklad, tables_.adresy, tables_.obalKonto, tables_.obaly, &tables_.rozpiska,
                              &tables_.vraceneObaly})
            if (t && t->isOpen())
                t->first();
        return true;
    } catch (const std::exception& e) {
        // The pending Odeslano could not be posted: the route sheet is not marked sent.
        tables_.rozpiska.cancel();
        view_.showStatus("Při odesílání dat došlo k chybě.");
        log_.ZapisDoLogu(std::string("Chyba TposliDataForm.Button1Click: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + "Při odesílání dat došlo k chybě.");
        return false;
    }
}

// Wraps the single company into a one-element group.
int ResultsUpload::VytvorSouborKOdeslani(const TAdrInfo& firma) {
    return VytvorSouborKOdeslani(std::vector<TAdrInfo>{firma});
}

int ResultsUpload::VytvorSouborKOdeslani(const std::vector<TAdrInfo>& firmy) {
    int result = 0;
    // Cleared first, so a failure before naming leaves nothing for finishCompany to delete.
    souborKOdeslani_.clear();
    try {
        view_.showStatus("Vytváření souboru k odeslání.");
        dialogs_.hourglass(true);
        if (firmy.empty())
            throw std::invalid_argument("žádná firma");
        // The file takes the suffix of the group's first company.
        souborKOdeslani_ = UploadFileWriter::fileName(writer().cisloRozpisky(), pripona(firmy.front()));
        std::vector<int> idFirem;
        for (const TAdrInfo& firma : firmy)
            idFirem.push_back(firma.ID);
        std::string text;
        // build fills text and returns the document count. The callback advances the view's
        // progress while it works.
        result = writer().build(idFirem, pripojeni_.IDRidice, text, [this] { view_.stepProgress(); });
        std::ofstream out(uploadPath(), std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("Soubor " + uploadPath().string() + " nelze vytvořit.");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The stream is checked after close, so a failure while flushing the last bytes is also
        // reported.
        out.close();
        if (!out)
            throw std::runtime_error("Soubor " + uploadPath().string() + " nelze zapsat.");
        view_.showStatus("Soubor připraven.");
        dialogs_.repaint();
    } catch (const std::exception& e) {
        dialogs_.hourglass(false);
        const std::string status = "Při přípravě souboru došlo k chybě.";
        view_.showStatus(status);
        dialogs_.repaint();
        log_.ZapisDoLogu(std::string("Chyba TPosliDataForm.VytvorSouborKOdeslani: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + status);
        // Any error gives -1. A partly written file keeps its name and is deleted by
        // finishCompany.
        result = -1;
    }
    dialogs_.hourglass(false);
    return result;
}

// Reads the file as it is now on disk, so it throws when no upload file exists.
std::string ResultsUpload::KontrolniSoucet() const {
    return std::to_string(ProtocolClient::checksum(readWhole(uploadPath())));
}

void ResultsUpload::FormClose() {
    view_.hideStatus();
    view_.showProgress(false);
    log_.ZapisDoLogu("Odeslani ukonceno.");
}

// The isEmpty check stops the loop on an empty table. A throw from edit or post leaves the record
// in Edit, and oznacitOdeslano's catch cancels it.
void ResultsUpload::UzavritDoklady() {
    dbf::Table& d = tables_.doklad;
    for (d.first(); !d.eof() && !d.isEmpty(); d.next()) {
        d.edit();
        d.setBoolean("Uzavren", true);
        d.post();
    }
}

} // namespace rozpisky
