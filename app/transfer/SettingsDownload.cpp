// The settings download of the form "Načtení nastavení": stores the company, driver and (behind the service
// lock) server entries in Rozpisky.ini, downloads the settings file as Rozpisky.cfg and reloads it.
#include "transfer/SettingsDownload.h"

#include "platform/PasswordProtection.h"
#include "shell/TDataModule1.h"
#include "store/config/ConfigReader.h"
#include "store/config/IniFile.h"
#include "store/config/LocalConfig.h"
#include "store/config/XmlDocumentEnd.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace rozpisky {

namespace {

// A downloaded settings file must be a well-formed XML document before it may replace the one in use:
// a damaged download would otherwise leave the device without a readable configuration.
void checkSettingsFile(const std::string& content) {
    // Only the view loses the UTF-8 byte-order mark, so the parse offset and the outside-content
    // byte reported below count from the byte after it; the content saved later keeps the mark.
    std::string_view bytes(content);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    pugi::xml_document doc;
    // Default pugixml options: the encoding is detected from the bytes themselves.
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw std::runtime_error(std::string("Soubor nastavení není platný XML dokument (") + parsed.description() +
                                 ", bajt " + std::to_string(parsed.offset) + ").");
    if (!doc.document_element())
        throw std::runtime_error("Soubor nastavení neobsahuje žádný element.");
    // A second element or text outside the root element, which the reader drops without a word.
    if (const std::optional<std::size_t> outside = XmlDocumentEnd::obsahMimoKoren(bytes))
        throw std::runtime_error("Soubor nastavení není platný XML dokument (obsah mimo kořenový element, bajt " +
                                 std::to_string(*outside) + ").");
}

} // namespace

SettingsDownload::SettingsDownload(const std::filesystem::path& programDir, Konfigurace& konfigurace,
                                   TConnectInfo& pripojeni, const TPredvolby& predvolby, ServiceLock lock,
                                   Registry& registry, const FormatSettings& fs, Dialogs& dialogs, LogSink& log,
                                   TransferView& view, TransferLimits limits)
    : programDir_(programDir), k_(konfigurace), pripojeni_(pripojeni), predvolby_(predvolby), lock_(std::move(lock)),
      registry_(registry), fs_(fs), dialogs_(dialogs), log_(log), view_(view), limits_(limits) {}

// ownRegistry_ is declared before registry_, so it is built from the program directory before
// registry_ binds to it; reordering those members would bind registry_ to an unbuilt object. The
// data module itself serves as the log sink.
SettingsDownload::SettingsDownload(TDataModule1& dm, TransferView& view, TransferLimits limits)
    : programDir_(dm.programDir()), k_(dm.Konfigurace), pripojeni_(dm.Pripojeni), predvolby_(dm.Predvolby),
      lock_(ServiceLock::read(dm.programDir())), ownRegistry_(std::in_place, dm.programDir()), registry_(*ownRegistry_),
      fs_(dm.formatSettings()), dialogs_(dm.dialogs()), log_(dm), view_(view), limits_(limits) {}

// Example: IPAdresa "server" and Port "4567" give the address "server:4567"; an empty Port leaves
// just "server".
SettingsEntries SettingsDownload::entriesFromIni(const std::filesystem::path& programDir) {
    const IniFile ini(programDir / LocalConfig::kFileName);
    SettingsEntries e;
    e.firma = ini.readString("Connect", "Firma", "");
    e.idRidice = ini.readString("Connect", "IDRidice", "");
    e.adresa = ini.readString("Connect", "IPAdresa", "");
    if (const std::string port = ini.readString("Connect", "Port", ""); !port.empty())
        e.adresa += ":" + port;
    e.uzivatel = ini.readString("Connect", "Uzivatel", "");
    // A stored password that no longer opens (key file lost) is offered empty, to be entered again.
    e.heslo = PasswordProtection(programDir).tryReveal(ini.readString("Connect", "Heslo", "")).value_or("");
    return e;
}

// Called again on each edit of the company or driver field, so the connection fields follow every
// keystroke.
bool SettingsDownload::applyServiceLock(const std::string& firma, const std::string& idRidice) {
    const bool open = lock_.isOpen(firma, idRidice);
    view_.setConnectionFieldsEnabled(open);
    return open;
}

void SettingsDownload::EditEnter() {
    if (k_.ZobrazitSWKBD)
        dialogs_.softKeyboard(true);
}

void SettingsDownload::Button2Click() {
    dialogs_.hourglass(false);
    if (k_.ZobrazitSWKBD)
        dialogs_.softKeyboard(false);
}

SettingsResult SettingsDownload::Button1Click(SettingsEntries& entries) {
    if (k_.ZobrazitSWKBD)
        dialogs_.softKeyboard(false);
    // With the lock closed, the typed server entries are thrown away and the connection restarts
    // from its defaults, with no settings file name, so only the company's preset below can supply
    // a server.
    if (!applyServiceLock(entries.firma, entries.idRidice)) {
        entries.adresa.clear();
        entries.uzivatel.clear();
        entries.heslo.clear();
        pripojeni_ = TConnectInfo{};
        pripojeni_.SouborNastaveni.clear();
    }
    // A negative index means no preset for this company; a found preset replaces the whole
    // connection, and the company and driver are then set from the entries.
    const int i = Predvolby::NajitPredvolbu(predvolby_, entries.firma);
    if (i >= 0)
        pripojeni_ = predvolby_[static_cast<std::size_t>(i)];

    // ini records the entries as typed, not the values Pripojeni ends up with, so a field left
    // empty is stored empty even where a preset or earlier value fills Pripojeni.
    TConnectInfo ini; // the six "Connect" keys, each written even when empty
    ini.Firma = entries.firma;
    ini.IDRidice = entries.idRidice;
    pripojeni_.IDRidice = entries.idRidice;
    pripojeni_.Firma = entries.firma;
    // The split is at the first colon: "server:4567" gives IPAdresa "server" and Port "4567";
    // "a:b:c" gives Port "b:c". Without a colon the INI port stays empty.
    const std::size_t colon = entries.adresa.find(':');
    if (colon == std::string::npos) {
        // An empty address keeps the IPAdresa already in Pripojeni; a port is only defaulted to
        // 4567 when none is set.
        if (!entries.adresa.empty())
            pripojeni_.IPAdresa = entries.adresa;
        if (pripojeni_.Port.empty())
            pripojeni_.Port = "4567";
        ini.IPAdresa = entries.adresa;
    } else {
        pripojeni_.IPAdresa = entries.adresa.substr(0, colon);
        pripojeni_.Port = entries.adresa.substr(colon + 1);
        ini.IPAdresa = pripojeni_.IPAdresa;
        ini.Port = pripojeni_.Port;
    }
    // Empty user name or password keep the current Pripojeni values, while the INI gets the empty
    // ones.
    if (!entries.uzivatel.empty())
        pripojeni_.Uzivatel = entries.uzivatel;
    ini.Uzivatel = entries.uzivatel;
    if (!entries.heslo.empty())
        pripojeni_.Heslo = entries.heslo;
    ini.Heslo = entries.heslo;
    // Written before any connection; an exception here leaves Button1Click before SpustNacitani.
    LocalConfig::ZapsatPripojeni(programDir_, ini);
    return SpustNacitani();
}

// download catches std::exception itself, so the disconnect and the reload run after each of its
// results.
SettingsResult SettingsDownload::SpustNacitani() {
    ProtocolClient client(limits_);
    client.setLimitStahovani(ProtocolClient::limitZMegabajtu(k_.LimitStahovaniMB));
    const SettingsResult result = download(client);
    client.Odpojit();
    resetAndReload();
    return result;
}

SettingsResult SettingsDownload::download(ProtocolClient& client) {
    dialogs_.hourglass(true);
    view_.setStartEnabled(false);
    view_.showStatus("Zahájeno připojování k serveru.");
    dialogs_.repaint();
    try {
        // The client has already reported the failure; after a socket failure the start button
        // stays disabled.
        if (auto failure =
                client.PripojitAPrihlasit(pripojeni_, k_.KodovanyLogin, Transfer::NacteniNastaveni, dialogs_, log_)) {
            if (*failure != ProtocolFailure::Socket)
                view_.setStartEnabled(true);
            return SettingsResult::Failed;
        }
        view_.showStatus("Odeslán požadavek k načtení nastavení.");
        dialogs_.repaint();
        // After any earlier download resetAndReload has set SouborNastaveni to "PDA", making this
        // "GETXMLFILE: PDA.XML".
        client.PoslatText("GETXMLFILE: " + pripojeni_.SouborNastaveni + ".XML");

        const std::int64_t size = client.PrijmoutVelikost();
        // The hourglass stays on here; resetAndReload turns it off.
        if (size <= 0) {
            view_.setStartEnabled(true);
            log_.ZapisDoLogu("Nacteno 0 bytu. (Soubor nenalezen)");
            view_.showStatus("Načteno 0 bytů. (Soubor nenalezen)");
            return SettingsResult::NotFound;
        }
        view_.showStatus("Načítání nastavení.");
        dialogs_.repaint();
        view_.setProgressRange(size);
        view_.setProgressPosition(0);
        view_.showProgress(true);

        // The first callback gets the bytes received so far and the expected size; the second also
        // gets a socket error code. Both only update the label.
        const ReceivedFile file = client.PrijmoutSoubor(
            size,
            [this](std::int64_t total, std::int64_t sz) {
                view_.setProgressPosition(total);
                view_.showStatus("Načteno: " + std::to_string(total) + "/" + std::to_string(sz));
                dialogs_.repaint();
            },
            [this](std::int64_t total, std::int64_t sz, int code) {
                view_.showStatus(std::to_string(total) + "/" + std::to_string(sz) +
                                 " Socket error: " + std::to_string(code));
                dialogs_.repaint();
            });
        SettingsResult result = SettingsResult::Loaded;
        // The file is checked before it is saved: a throw from checkSettingsFile lands in the
        // catch below, so Rozpisky.cfg is not replaced and the result is Error.
        if (file.complete) {
            checkSettingsFile(file.content);
            ConfigReader::UlozitKonfiguraci(programDir_, file.content);
            view_.showStatus(kLoadedText);
        } else {
            view_.setStartEnabled(true);
            log_.ZapisDoLogu("Nastaveni nebylo nacteno cele.");
            result = SettingsResult::Incomplete;
        }
        view_.showProgress(false);
        view_.setProgressPosition(0);
        return result;
    } catch (const std::exception& e) {
        const std::string status = "Při načítání nastavení došlo k chybě.";
        view_.showStatus(status);
        dialogs_.hourglass(false);
        view_.setStartEnabled(true);
        log_.ZapisDoLogu(std::string("Chyba TNactiNastavForm.SpustNacitani: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + status);
        return SettingsResult::Error;
    }
}

// Runs after each download, whatever its result: the reset options are read again from whichever
// Rozpisky.cfg is now in place.
void SettingsDownload::resetAndReload() {
    k_.ObnovitPoStazeniNastaveni();
    pripojeni_.SouborNastaveni = "PDA";
    try {
        // The reader is given the driver's ID from the connection as stored by Button1Click.
        ConfigReader reader(k_, registry_, fs_, pripojeni_.IDRidice);
        reader.NactiKonfiguraci(programDir_);
        // One log line for each value the reader had to bring back into range.
        for (const std::string& note : reader.upraveneHodnoty())
            log_.ZapisDoLogu("Hodnota nastaveni mimo rozsah: " + note + ".");
    } catch (const std::exception& e) {
        // The file in use cannot be read: the device runs on the reset values; the driver is told.
        const std::string status = "Při načítání nastavení došlo k chybě.";
        view_.showStatus(status);
        log_.ZapisDoLogu(std::string("Chyba TNactiNastavForm.SpustNacitani: ") + e.what());
        dialogs_.warning(kTitle, std::string("Chyba: ") + e.what() + " při " + status);
    }
    // Runs even when reading failed, so the grid forms always match the configuration now held.
    if (onGridFormsRecreate)
        onGridFormsRecreate();
    dialogs_.hourglass(false);
}

} // namespace rozpisky
