// The table set-up of the data module: one shared table object per table, file creation, indexes, file check.
#include "store/Tabulky.h"

#include "platform/ProgramPaths.h"
#include "store/TableFileRepair.h"
#include "store/TableSetSwap.h"
#include "store/dbf/RollbackJournal.h"
#include "store/dbf/TableFile.h"
#include "store/dbf/TableTransaction.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace rozpisky {

// Each shared table object receives the path of its file in the program folder, but none is opened
// here. The trailing separator on adresar_ lets file names be appended directly.
Tabulky::Tabulky(const std::filesystem::path& programDir, const Konfigurace& konfigurace, LogSink& log,
                 Dialogs& dialogs)
    : adresar_(withTrailingSeparator(programDir)), konfigurace_(konfigurace), log_(log), dialogs_(dialogs) {
    for (const TableSchema& schema : tableSchemas())
        tabulka(schema.id).setPath(cesta(schema.fileName));
}

// The throw is reached only for a value outside the nine enumerators.
dbf::Table& Tabulky::tabulka(TableId id) {
    switch (id) {
    case TableId::DBRozpiska:
        return DBRozpiska;
    case TableId::DBObalKonto:
        return DBObalKonto;
    case TableId::DBAdresy:
        return DBAdresy;
    case TableId::DBDoklad:
        return DBDoklad;
    case TableId::DBDoklDPH:
        return DBDoklDPH;
    case TableId::DBObaly:
        return DBObaly;
    case TableId::DBVraceneObaly:
        return DBVraceneObaly;
    case TableId::DBOperace:
        return DBOperace;
    case TableId::DBFormulare:
        return DBFormulare;
    }
    throw std::logic_error("Tabulky::tabulka: unknown table");
}

// Logs nothing when no journal was found. A journal with an invalid header had made no change to
// the tables and is only reported as deleted. Otherwise the log gives the counts of restored files
// and sections and names each missing file.
void Tabulky::ObnovitPoPreruseni() {
    const dbf::RollbackJournal::Recovery r = dbf::RollbackJournal::recover(cestaZurnalu());
    if (!r.found)
        return;
    std::string line;
    if (!r.headerValid) {
        line = "Nalezen zurnal nedokoncene operace bez zmen v tabulkach, smazan.";
    } else {
        line = "Nedokoncena operace vracena zpet podle zurnalu: obnoveno souboru " + std::to_string(r.files) +
               ", useku " + std::to_string(r.images) + ".";
        for (const std::string& missing : r.missing)
            line += " Chybi soubor " + missing + ".";
    }
    log_.ZapisDoLogu(line);
}

void Tabulky::VytvoritDbfSoubory(bool recreate) {
    // A route-sheet import killed while it wrote or swapped in the new tables left a staging folder: finish
    // or undo that first, so that no missing table is created empty in the middle of a swap.
    switch (TableSetSwap::recover(adresar_)) {
    case TableSetSwap::Recovery::Nothing:
        break;
    case TableSetSwap::Recovery::Discarded:
        log_.ZapisDoLogu("Nalezeno nedokoncene nacteni rozpisky, bylo zahozeno. Tabulky zustavaji beze zmeny.");
        break;
    case TableSetSwap::Recovery::Finished:
        log_.ZapisDoLogu("Nalezena nedokoncena vymena tabulek rozpisky, vymena byla dokoncena.");
        break;
    }
    // The journal is rolled back after the swap recovery and before any table is opened, so the
    // loop below opens the tables in their restored state.
    ObnovitPoPreruseni();
    bool vraceneObalyVytvoreny = false;
    // The tables are handled in schema order. Each is closed, pointed at its file, created when
    // recreate is set or its file is missing, and then opened.
    for (const TableSchema& schema : tableSchemas()) {
        dbf::Table& table = tabulka(schema.id);
        table.close();
        const std::string path = cesta(schema.fileName);
        table.setPath(path);
        if (recreate || !std::filesystem::exists(path)) {
            VytvoritTabulku(schema.fileName, schema.fields);
            if (schema.id == TableId::DBVraceneObaly)
                vraceneObalyVytvoreny = true;
        }
        table.open();
    }
    // The indexes are rebuilt only when DBVraceneObaly was created. Creating any of the other
    // tables does not trigger a rebuild.
    if (vraceneObalyVytvoreny)
        VytvoritIndexy();
}

// The file is made by the static dbf::Table::create. DbX only gets the path and stays closed, and
// the header byte is patched after the file exists.
void Tabulky::VytvoritTabulku(const std::string& fileName, const std::vector<dbf::FieldDef>& fields) {
    const std::string path = cesta(fileName);
    DbX.close();
    DbX.setPath(path);
    dbf::Table::create(path, fields);
    DbX.close();
    dbf::TableFile::patchByte(path, kLanguageDriverOffset, 0);
}

void Tabulky::SmazatIndexovySoubor(const std::string& fileName) {
    const std::string path = cesta(fileName);
    dbf::TableFile::patchByte(path, kProductionIndexFlagOffset, 0);
    // "X.dbf" becomes "X.mdx" by replacing the last three characters. A path shorter than three
    // characters gets "mdx" appended instead.
    std::string indexFile = path.size() >= 3 ? path.substr(0, path.size() - 3) + "mdx" : path + "mdx";
    std::error_code ec;
    // An error from the existence check counts as "no index file", and nothing is removed in that
    // case.
    if (std::filesystem::exists(indexFile, ec))
        std::filesystem::remove(indexFile); // throws when the stale index cannot be deleted
}

// The counter counts every attempt, failed ones included. An error is logged and shown but not
// rethrown, so start-up goes on with whatever indexes were built.
void Tabulky::VytvoritIndexy() {
    ++pocetObnovIndexu_;
    try {
        obnovitIndexy();
    } catch (const std::exception& e) {
        log_.ZapisDoLogu(std::string("Chyba TDataModule.VytvoritIndexy: ") + e.what());
        dialogs_.warning("Obnova indexů", std::string("Při obnově indexů došlo k chybě: ") + e.what() +
                                              "\r\nProgram nebude pracovat správně.\r\nPři novém načtení rozpisky "
                                              "by se chyba měla opravit.");
    }
}

// The index list is chosen by the identity of the table object, not by its name. Any other table,
// such as DBRozpiska, gets the empty list, and pridatIndexy then adds nothing.
const std::vector<Tabulky::IndexDef>& Tabulky::definiceIndexu(const dbf::Table& table) const {
    static const std::vector<IndexDef> doklad = {{"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)"},
                                                 {"Poradi", "Poradi"}};
    static const std::vector<IndexDef> vraceneObaly = {{"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod"},
                                                       {"Poradi", "Str(Poradi)+';'+Kod"}};
    static const std::vector<IndexDef> obaly = {{"Kod", "Kod"}};
    static const std::vector<IndexDef> operace = {{"Doklad", "Str(GUIDDOKLAD)+';'+Str(Poradi)"}};
    static const std::vector<IndexDef> none;
    if (&table == &DBDoklad)
        return doklad;
    if (&table == &DBVraceneObaly)
        return vraceneObaly;
    if (&table == &DBObaly)
        return obaly;
    if (&table == &DBOperace)
        return operace;
    return none;
}

void Tabulky::pridatIndexy(dbf::Table& table) {
    for (const IndexDef& def : definiceIndexu(table))
        table.addIndex(def.name, def.key);
}

// An open table is reopened from memory before its index file is deleted. A closed table loses the
// index file first and is then opened.
void Tabulky::bezIndexu(dbf::Table& table, TableId id) {
    if (table.isOpen()) {
        table.reopenFromMemory();
        SmazatIndexovySoubor(tableSchema(id).fileName);
    } else {
        SmazatIndexovySoubor(tableSchema(id).fileName);
        table.open();
    }
}

void Tabulky::obnovitIndexy() {
    bezIndexu(DBDoklad, TableId::DBDoklad);
    pridatIndexy(DBDoklad);
    DBDoklad.setIndex("Poradi");

    bezIndexu(DBVraceneObaly, TableId::DBVraceneObaly);
    pridatIndexy(DBVraceneObaly);
    // The active index of DBVraceneObaly follows the configuration. The logged name is wrapped in
    // > and < so that an empty name still shows in the log.
    DBVraceneObaly.setIndex(konfigurace_.SouhrnVracenychObaluPodleIDFirmy ? "IDFirmyPoradi" : "Poradi");
    log_.ZapisDoLogu("Vytvareni indexu DBVraceneObaly.IndexName= >" + DBVraceneObaly.indexName() + "<");

    bezIndexu(DBObaly, TableId::DBObaly);
    pridatIndexy(DBObaly);
    DBObaly.setIndex("Kod");
    // Only DBObaly is switched to exclusive, and only when it is open.
    if (DBObaly.isOpen())
        DBObaly.setExclusive(true);

    bezIndexu(DBOperace, TableId::DBOperace);
    pridatIndexy(DBOperace);
    DBOperace.setIndex("Doklad");
}

// An invalid bookmark leaves the current record where it is.
void Tabulky::restorePosition(const dbf::Table::Bookmark& mark) {
    if (mark.valid())
        DBDoklad.gotoBookmark(mark);
}

bool Tabulky::VsechnyDokladyUzavreny() {
    const dbf::Table::Bookmark mark = DBDoklad.bookmark();
    bool vsechny = true;
    try {
        DBDoklad.first();
        // The isEmpty check ends the scan at once on an empty table, so an empty DBDoklad returns
        // true. The scan stops at the first record that is not closed.
        while (!DBDoklad.eof() && !DBDoklad.isEmpty()) {
            if (!DBDoklad.asBoolean("Uzavren")) {
                vsechny = false;
                break;
            }
            if (!DBDoklad.next())
                break;
        }
    } catch (...) {
        restorePosition(mark);
        throw;
    }
    restorePosition(mark);
    return vsechny;
}

void Tabulky::UzavritVsechnyDoklady() {
    const dbf::Table::Bookmark mark = DBDoklad.bookmark();
    try {
        // Every document is closed or none: a failed write rolls the closed ones back, and a kill is rolled back
        // by the next start-up from the journal.
        dbf::TableTransaction tx(cestaZurnalu(), {&DBDoklad});
        DBDoklad.first();
        while (!DBDoklad.eof() && !DBDoklad.isEmpty()) {
            if (!DBDoklad.asBoolean("Uzavren")) {
                DBDoklad.edit();
                DBDoklad.setBoolean("Uzavren", true);
                DBDoklad.post();
            }
            if (!DBDoklad.next())
                break;
        }
        tx.commit();
    } catch (...) {
        // A record left in edit state by a failed post is cancelled before the position is
        // restored and the exception is rethrown.
        if (DBDoklad.state() == dbf::Table::State::Edit)
            DBDoklad.cancel();
        restorePosition(mark);
        throw;
    }
    restorePosition(mark);
}

// Remembers whether the table was open, whether it had indexes and which index was active, then
// closes it so that the probe reads the file alone.
void Tabulky::KontrolaSouboru(dbf::Table& table) {
    const bool wasOpen = table.isOpen();
    const bool indexed = !table.indexNames().empty();
    const std::string indexName = table.indexName();
    if (wasOpen)
        table.close();
    const std::string name = table.path();
    const dbf::FileFacts facts = dbf::TableFile::probe(name);
    const std::int64_t expected = static_cast<std::int64_t>(facts.recordLength) * facts.headerRecordCount +
                                  static_cast<std::int64_t>(facts.headerLength);
    // One more byte is subtracted for the end-of-file byte. With a 97-byte header, 50-byte records
    // and a count of 4, the expected size is 297: a 298-byte file gives 0, 297 gives -1 (both
    // accepted), and 300 gives 2, which marks the file as damaged.
    const std::int64_t difference = static_cast<std::int64_t>(facts.fileSize) - expected - 1;
    const std::string count = std::to_string(facts.headerRecordCount);
    if (difference > 1 || difference < -1) {
        log_.ZapisDoLogu("Hlavicka souboru " + name + " a jeho velikost nesouhlasi o " + std::to_string(difference) +
                         "bytu. Soubor je POSKOZEN! Obsahuje " + count + " zaznamu.");
        dialogs_.error("Kontrola velikosti souboru", "Chybná velikost souboru " + name +
                                                         ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi o opravu "
                                                         "hlavicky.");
        // Nothing is repaired before the file as found is kept aside; then only records that decode stay
        // (trailing garbage never becomes a record), and the pack drops the deleted ones.
        const TableFileRepair::Result repair = TableFileRepair::opravit(name);
        log_.ZapisDoLogu("Kopie poskozeneho souboru: " + repair.backup.string() + ". Zachovano " +
                         std::to_string(repair.kept) + " zaznamu, vynechano " + std::to_string(repair.dropped) +
                         " necitelnych.");
        // The table is opened exclusively only for the pack, then closed and set back to
        // non-exclusive whatever its earlier setting was.
        table.setExclusive(true);
        table.open();
        table.pack();
        table.close();
        table.setExclusive(false);
    } else {
        log_.ZapisDoLogu("Hlavicka souboru " + name + " a jeho velikost souhlasi. Soubor je OK. Obsahuje " + count +
                         " zaznamu.");
    }
    // The table is reopened only if it was open on entry. Indexes are rebuilt from the definitions
    // only if it had indexes, and the same index is made active again.
    if (wasOpen) {
        table.open();
        if (indexed) { // the engine's indexes live with the open table: build them again
            pridatIndexy(table);
            table.setIndex(indexName);
        }
    }
}

} // namespace rozpisky
