// The settings download of the form "Načtení nastavení": stores the company, driver and (behind the service
// lock) server entries in Rozpisky.ini, downloads the settings file as Rozpisky.cfg and reloads it.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FileRegistry.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "platform/Registry.h"
#include "store/TConnectInfo.h"
#include "store/config/Konfigurace.h"
#include "store/config/Predvolby.h"
#include "transfer/ProtocolClient.h"
#include "transfer/TransferView.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rozpisky {

class TDataModule1;

// The five entry fields of the form.
struct SettingsEntries {
    std::string firma;    // Edit1 "Firma:"
    std::string idRidice; // Edit2 "ID řidiče:"
    std::string adresa;   // Edit3 "Adresa PC:", optionally ":" and the port
    std::string uzivatel; // Edit4 "Uživatelské jméno:"
    std::string heslo;    // Edit5 "Heslo:"
};

// How a download ended.
enum class SettingsResult {
    Loaded,     // Rozpisky.cfg replaced by the complete file
    Failed,     // no socket, connection or login (reported by the protocol client)
    NotFound,   // the server has no such settings file (size <= 0)
    Incomplete, // the file did not arrive whole; the previous Rozpisky.cfg stays
    Error,      // an error during the download (reported); the previous Rozpisky.cfg stays
};

// Everything is borrowed for the object's lifetime. pripojeni is the connection in use (Pripojeni) and is
// changed by Button1Click; konfigurace is reset and read again after every download.
class SettingsDownload {
public:
    static constexpr const char* kTitle = "Načtení dat";
    static constexpr const char* kLoadedText =
        "Nastavení bylo načteno.\r\nZměna nastavení se projeví až\r\npo opětovném spuštění programu.";

    SettingsDownload(const std::filesystem::path& programDir, Konfigurace& konfigurace, TConnectInfo& pripojeni,
                     const TPredvolby& predvolby, ServiceLock lock, Registry& registry, const FormatSettings& fs,
                     Dialogs& dialogs, LogSink& log, TransferView& view, TransferLimits limits = {});

    // The download for the data module's configuration, connection, presets, regional settings, dialogs and
    // event log; the service lock and the registry of its program directory.
    SettingsDownload(TDataModule1& dm, TransferView& view, TransferLimits limits = {});

    // Runs after the settings download reloaded the configuration, so that the document list, the
    // returned-packaging form and the packaging-account form are created anew with the new column layouts.
    std::function<void()> onGridFormsRecreate;

    // The entries the transfers menu fills in before it shows the form: section "Connect" of Rozpisky.ini,
    // the address followed by ":" and the port when "Port" is not empty, the password opened when stored
    // protected. A missing file gives empty entries; a password that cannot be opened is given empty.
    static SettingsEntries entriesFromIni(const std::filesystem::path& programDir);

    // The service lock (Edit1Change, Edit2Change, FormShow): true when the connection fields are open for
    // these entries; the view's connection fields follow.
    bool applyServiceLock(const std::string& firma, const std::string& idRidice);

    // Button1Click: stores the entries in Rozpisky.ini (Heslo protected) and in Pripojeni, then runs
    // SpustNacitani. With the lock closed the three connection entries are emptied first (entries is
    // changed as the form's fields would be) and the server comes from the company's preset. Throws when
    // Rozpisky.ini cannot be read or written; nothing has been downloaded then.
    SettingsResult Button1Click(SettingsEntries& entries);
    // SpustNacitani: downloads Pripojeni.SouborNastaveni + ".XML" into Rozpisky.cfg; in every case then
    // disconnects, resets the options the file sets, reads Rozpisky.cfg again and has the grid forms
    // re-created.
    SettingsResult SpustNacitani();

    // FormShow: applies the service lock to the entries the form shows.
    void FormShow(const SettingsEntries& entries) { applyServiceLock(entries.firma, entries.idRidice); }
    // Edit1Enter .. Edit5Enter: the soft keyboard when ZobrazitSWKBD is on.
    void EditEnter();
    // Button2Click: normal cursor, soft keyboard hidden when ZobrazitSWKBD is on (the form then closes).
    void Button2Click();
    // FormClose: "Nacitani ukonceno." logged.
    void FormClose() { log_.ZapisDoLogu("Nacitani ukonceno."); }

private:
    SettingsResult download(ProtocolClient& client);
    void resetAndReload();

    std::filesystem::path programDir_;
    Konfigurace& k_;
    TConnectInfo& pripojeni_;
    const TPredvolby& predvolby_;
    ServiceLock lock_;
    std::optional<FileRegistry> ownRegistry_; // the registry when the object made its own
    Registry& registry_;
    const FormatSettings& fs_;
    Dialogs& dialogs_;
    LogSink& log_;
    TransferView& view_;
    TransferLimits limits_;
};

} // namespace rozpisky
