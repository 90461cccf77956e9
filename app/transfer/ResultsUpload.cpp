// The results upload of the form "Odesílání dat": one upload file per configured company, each sent over
// its own connection, and the route sheet marked sent.
#include "transfer/ResultsUpload.h"

#include "shell/TDataModule1.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace rozpisky {

namespace {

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

UploadFileWriter& ResultsUpload::writer() {
    if (!writer_)
        writer_ = std::make_unique<UploadFileWriter>(tables_.rozpiska, tables_.doklad, tables_.vraceneObaly, fs_);
    return *writer_;
}

UploadOutcome ResultsUpload::Button1Click() {
    UploadOutcome outcome;
    view_.setStartEnabled(false);
    writer_.reset();                     // the tables may have changed since the last run
    const TAddrInfoArr firmy = k_.Firmy; // a copy: nothing below may change the list under the loop
    for (const TAdrInfo& firma : firmy) {
        ProtocolClient client(limits_);
        const int n = VytvorSouborKOdeslani(firma);
        Exchange result = Exchange::Refused;
        if (n > 0)
            result = exchange(client);
        if (!finishCompany(client))
            outcome.allSent = false;
        if (n < 0 || result == Exchange::Ended) {
            outcome.ended = true;
            outcome.allSent = false;
            return outcome;
        }
        if (n == 0)
            continue;
        if (result == Exchange::Taken)
            ++outcome.filesSent;
        else
            outcome.allSent = false;
    }
    view_.showStatus(outcome.allSent ? "Všechny rozpisky byly odeslány." : "Při odesílání dat došlo k chybě.");
    dialogs_.repaint();
    return outcome;
}

ResultsUpload::Exchange ResultsUpload::exchange(ProtocolClient& client) {
    try {
        view_.setCaption("Odeslání rozpisky: " + souborKOdeslani_);
        dialogs_.hourglass(true);
        view_.setStartEnabled(false);
        view_.showStatus("Zahájeno připojování k serveru.");
        dialogs_.repaint();
        if (client.PripojitAPrihlasit(pripojeni_, k_.KodovanyLogin, Transfer::OdeslaniDat, dialogs_, log_))
            return Exchange::Ended;
        // The bytes read once are the bytes announced (size, checksum) and the bytes sent.
        const std::string content = readWhole(uploadPath());
        const UploadResult result = client.OdeslatSoubor(souborKOdeslani_, content);
        if (result == UploadResult::Taken) {
            std::filesystem::remove(uploadPath());
            view_.showStatus("Rozpiska odeslána.");
            tables_.rozpiska.first();
            tables_.rozpiska.edit();
            tables_.rozpiska.setBoolean("Odeslano", true); // posted when the table moves to its first record
            if (k_.PoOdeslaniUzavrit)
                UzavritDoklady();
            dialogs_.repaint();
            return Exchange::Taken;
        }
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
    if (!souborKOdeslani_.empty()) {
        std::error_code ec;
        std::filesystem::remove(uploadPath(), ec);
    }
    dialogs_.hourglass(false);
    try {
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

int ResultsUpload::VytvorSouborKOdeslani(const TAdrInfo& firma) {
    int result = 0;
    souborKOdeslani_.clear();
    try {
        view_.showStatus("Vytváření souboru k odeslání.");
        dialogs_.hourglass(true);
        const std::string pripona = firma.PriponaOdeslaneRozpisky.empty() ? "XPR" : firma.PriponaOdeslaneRozpisky;
        souborKOdeslani_ = UploadFileWriter::fileName(writer().cisloRozpisky(), pripona);
        std::string text;
        result = writer().build(firma, pripojeni_.IDRidice, text, [this] { view_.stepProgress(); });
        std::ofstream out(uploadPath(), std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("Soubor " + uploadPath().string() + " nelze vytvořit.");
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
        result = -1;
    }
    dialogs_.hourglass(false);
    return result;
}

std::string ResultsUpload::KontrolniSoucet() const {
    return std::to_string(ProtocolClient::checksum(readWhole(uploadPath())));
}

void ResultsUpload::FormClose() {
    view_.hideStatus();
    view_.showProgress(false);
    log_.ZapisDoLogu("Odeslani ukonceno.");
}

void ResultsUpload::UzavritDoklady() {
    dbf::Table& d = tables_.doklad;
    for (d.first(); !d.eof() && !d.isEmpty(); d.next()) {
        d.edit();
        d.setBoolean("Uzavren", true);
        d.post();
    }
}

} // namespace rozpisky
