// The table set-up of the data module: one shared table object per table, file creation, indexes, file check.
#pragma once

#include "platform/Dialogs.h"
#include "platform/LogSink.h"
#include "store/TableSchemas.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace rozpisky {

// Owns the nine shared tables (pointed at their files from construction on, closed until VytvoritDbfSoubory) (each with
// its position, filter and index, seen by every user) and the scratch table DbX through which table files are created.
// Every table file is AdresarProgramu + its file name.
//
// Indexes: the engine keeps indexes in memory and writes no .mdx file. The production-index flag (byte 28)
// is kept 0, and an .mdx file found beside a table (left by an earlier program) is deleted before every
// rebuild, so no stale index file ever describes a table.
//
// The options (SouhrnVracenychObaluPodleIDFirmy), the log and the dialogs are the data module's and must
// outlive this object. Errors throw (DbfError, ExpressionError, std::runtime_error) unless said otherwise.
class Tabulky {
public:
    static constexpr std::uint64_t kProductionIndexFlagOffset = 28;
    static constexpr std::uint64_t kLanguageDriverOffset = 29;

    Tabulky(const std::filesystem::path& programDir, const Konfigurace& konfigurace, LogSink& log, Dialogs& dialogs);
    Tabulky(const Tabulky&) = delete;
    Tabulky& operator=(const Tabulky&) = delete;

    dbf::Table DBRozpiska;
    dbf::Table DBObalKonto;
    dbf::Table DBAdresy;
    dbf::Table DBDoklad;
    dbf::Table DBDoklDPH;
    dbf::Table DBObaly;
    dbf::Table DBVraceneObaly;
    dbf::Table DBOperace;
    dbf::Table DBFormulare;
    dbf::Table DbX; // scratch: only creates files, left closed

    dbf::Table& tabulka(TableId id);
    // AdresarProgramu: the program directory with a trailing separator.
    const std::string& adresar() const { return adresar_; }
    // AdresarProgramu + file name.
    std::string cesta(const std::string& fileName) const { return adresar_ + fileName; }

    // The rollback journal of the operations that change several tables together (dbf::TableTransaction).
    static constexpr const char* kZurnal = "Rozpisky.jnl";
    std::string cestaZurnalu() const { return cesta(kZurnal); }
    // Finishes an operation that a kill or a failed rollback left unfinished: when the journal is present, the
    // tables get back what they held before that operation, with one event-log line; nothing happens when there
    // is no journal. Throws DbfError when a restore write fails (the journal stays for the next attempt).
    void ObnovitPoPreruseni();

    // First finishes or undoes a route-sheet swap that a kill interrupted (TableSetSwap::recover, one log line
    // when there was one), then runs ObnovitPoPreruseni. Then for each table in creation order: close, point at
    // its file, create the file when `recreate` is set or the file is missing, open. When DBVraceneObaly.dbf was
    // created, VytvoritIndexy runs once at the end. No error handler: the caller reports.
    void VytvoritDbfSoubory(bool recreate);
    // Creates (or empties) one table file through DbX, then writes 0 at byte 29 of the new file.
    void VytvoritTabulku(const std::string& fileName, const std::vector<dbf::FieldDef>& fields);
    // Rebuilds the indexes of DBDoklad, DBVraceneObaly, DBObaly (then exclusive) and DBOperace and logs the
    // current index of DBVraceneObaly. Each table is left as reopening it would leave it (first record, no edit in
    // progress); an open one is not read from its file again. Any error ends the rebuild, is logged as
    // "Chyba TDataModule.VytvoritIndexy: " + text and shown in a warning box "Obnova indexů"; not passed on.
    void VytvoritIndexy();
    // Writes 0 at byte 28 of AdresarProgramu + fileName and deletes the .mdx file of the same base name.
    void SmazatIndexovySoubor(const std::string& fileName);

    // True when no visible DBDoklad record has Uzavren false. The position is restored in every case.
    bool VsechnyDokladyUzavreny();
    // Sets Uzavren on every visible DBDoklad record where it is false, all in one transaction (a failure throws
    // with nothing closed). The position is restored in every case.
    void UzavritVsechnyDoklady();

    // Compares the table file's header with its size and logs the outcome; a damaged file is shown in an error
    // box and repaired: first copied aside (TableFileRepair: "<file>.bak", one log line naming the copy and the
    // records kept and dropped), then rewritten with only the records that decode, then packed. A table open before is
    // open afterwards (not after an error), with the indexes of the rebuild and the current index it had (reopening
    // drops the engine's indexes). Throws when the file is missing or shorter than 12 bytes, or the repair fails.
    void KontrolaSouboru(dbf::Table& table);

    // How many times VytvoritIndexy has started (for the start-up's callers and tests).
    int pocetObnovIndexu() const { return pocetObnovIndexu_; }

private:
    struct IndexDef {
        const char* name;
        const char* key;
    };
    // The indexes VytvoritIndexy gives a table (none for the tables without an index).
    const std::vector<IndexDef>& definiceIndexu(const dbf::Table& table) const;
    void pridatIndexy(dbf::Table& table);
    // Leaves one indexed table open without indexes and its stale index file gone. A table already open holds what
    // its file holds (every change went through it): it is not read again, only left as reopening would leave it
    // (Table::reopenFromMemory). A closed one is opened.
    void bezIndexu(dbf::Table& table, TableId id);
    void obnovitIndexy();
    void restorePosition(const dbf::Table::Bookmark& mark);

    std::string adresar_;
    const Konfigurace& konfigurace_;
    LogSink& log_;
    Dialogs& dialogs_;
    int pocetObnovIndexu_ = 0;
};

} // namespace rozpisky
