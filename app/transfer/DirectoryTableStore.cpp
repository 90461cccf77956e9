// The nine tables in one directory: creation, indexes, the insert guard and the file check.
#include "transfer/DirectoryTableStore.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace rozpisky {

DirectoryTableStore::DirectoryTableStore(std::filesystem::path dir, Dialogs& dialogs, LogSink& log, bool indexes)
    : dir_(std::move(dir)), dialogs_(dialogs), log_(log), indexes_(indexes) {
    for (const TableSchema& s : tableSchemas())
        tables_[static_cast<std::size_t>(s.id)] = std::make_unique<dbf::Table>((dir_ / s.fileName).string());
    dbf::Table& vracene = table(TableId::DBVraceneObaly);
    // The guard captures this, so it must not outlive the store. Because vkladaniObalu_ starts
    // false, every insert into DBVraceneObaly is cancelled until setVkladaniObalu(true).
    vracene.afterInsert = [this](dbf::Table& t) {
        if (!vkladaniObalu_)
            t.cancel();
    };
}

DirectoryTableStore::~DirectoryTableStore() {
    // Details unlink from their masters when destroyed; close in reverse so nothing points at a closed table.
    for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
        (*it)->close();
}

dbf::Table& DirectoryTableStore::table(TableId id) {
    return *tables_[static_cast<std::size_t>(id)];
}

// Each table is closed before its file may be recreated and is then opened, whether it was
// recreated or not. znovu true recreates every file; false creates only the missing ones.
void DirectoryTableStore::VytvoritDbfSoubory(bool znovu) {
    bool vraceneCreated = false;
    for (const TableSchema& s : tableSchemas()) {
        dbf::Table& t = table(s.id);
        t.close();
        const auto file = dir_ / s.fileName;
        if (znovu || !std::filesystem::exists(file)) {
            dbf::Table::create(file.string(), s.fields);
            if (s.id == TableId::DBVraceneObaly)
                vraceneCreated = true;
        }
        t.open();
    }
    // Indexes are built here only when DBVraceneObaly's file was just created and indexes_ is on.
    // When every file already existed, the reopened tables get no in-memory index from this call.
    if (vraceneCreated && indexes_)
        VytvoritIndexy();
}

void DirectoryTableStore::otevrit() {
    // A table whose file is missing is skipped and stays closed.
    for (const TableSchema& s : tableSchemas())
        if (std::filesystem::exists(dir_ / s.fileName))
            table(s.id).open();
}

void DirectoryTableStore::VytvoritIndexy() {
    for (TableId id : {TableId::DBDoklad, TableId::DBVraceneObaly, TableId::DBObaly, TableId::DBOperace})
        indexuj(id);
}

void DirectoryTableStore::indexuj(TableId id) {
    dbf::Table& t = table(id);
    // A closed table has nothing to index, so VytvoritIndexy passes over tables that otevrit left
    // closed.
    if (!t.isOpen())
        return;
    // Keys of several fields are joined with ';'. The setIndex after the addIndex calls makes that
    // index the current order.
    switch (id) {
    case TableId::DBDoklad:
        t.addIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)");
        t.addIndex("Poradi", "Poradi");
        t.setIndex("Poradi");
        break;
    case TableId::DBVraceneObaly:
        t.addIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod");
        t.addIndex("Poradi", "Str(Poradi)+';'+Kod");
        t.setIndex("Poradi");
        break;
    case TableId::DBObaly:
        t.addIndex("Kod", "Kod");
        t.setIndex("Kod");
        break;
    case TableId::DBOperace:
        t.addIndex("Doklad", "Str(GUIDDOKLAD)+';'+Str(Poradi)");
        t.setIndex("Doklad");
        break;
    default:
        break;
    }
}

void DirectoryTableStore::KontrolaSouboru(TableId id) {
    dbf::Table& t = table(id);
    const bool wasOpen = t.isOpen();
    // The file is checked with the table closed and, if needed, reopened exclusively; wasOpen
    // restores the earlier state at the end.
    t.close();
    const std::string file = t.path();
    std::ifstream in(file, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        throw std::runtime_error("Soubor " + file + " nelze přečíst.");
    in.close();
    // These are little-endian dBase header fields: record count in bytes 4–7, header length in
    // 8–9, record length in 10–11. The top byte is shifted as uint32, because an int shifted left
    // by 24 could overflow.
    const std::uint32_t count = h[4] | h[5] << 8 | h[6] << 16 | static_cast<std::uint32_t>(h[7]) << 24;
    const std::uint16_t headerLength = static_cast<std::uint16_t>(h[8] | h[9] << 8);
    const std::uint16_t recordLength = static_cast<std::uint16_t>(h[10] | h[11] << 8);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
    // The expected size is header + count × record length + 1 end-of-file byte. For example,
    // header 289, record 100 and 10 records give 1290, and any file of 1289 to 1291 bytes passes.
    const std::int64_t difference = size - (static_cast<std::int64_t>(recordLength) * count + headerLength) - 1;
    if (difference > 1 || difference < -1) {
        log_.ZapisDoLogu("Hlavicka souboru " + file + " a jeho velikost nesouhlasi o " + std::to_string(difference) +
                         "bytu. Soubor je POSKOZEN! Obsahuje " + std::to_string(count) + " zaznamu.");
        dialogs_.error("Kontrola velikosti souboru",
                       "Chybná velikost souboru " + file +
                           ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi o opravu hlavicky.");
        // The table is opened exclusively only for the pack, then closed and set back to shared.
        t.setExclusive(true);
        t.open();
        t.pack();
        t.close();
        t.setExclusive(false);
    } else {
        log_.ZapisDoLogu("Hlavicka souboru " + file + " a jeho velikost souhlasi. Soubor je OK. Obsahuje " +
                         std::to_string(count) + " zaznamu.");
    }
    if (wasOpen) {
        t.open();
        if (indexes_) // indexes live in memory only, so a reopened table gets them again
            indexuj(id);
    }
}

} // namespace rozpisky
